/*
 * Holds each frame until its turn and measures the time between frame starts, switching for good
 * from the display's pacing to clock deadlines once the display proves not to wait.
 */
#include "engine/FramePacer.h"

#include <algorithm>
#include <thread>

#include "engine/Log.h"

namespace eng {

FramePacer::FramePacer(Clock::duration period, bool vsync, std::function<Clock::time_point()> now,
                       std::function<void(Clock::time_point)> sleepUntil)
    : period_(period), vsync_(vsync), now_(std::move(now)), sleepUntil_(std::move(sleepUntil)) {
  if (!now_) now_ = [] { return Clock::now(); };
  if (!sleepUntil_) sleepUntil_ = [](Clock::time_point t) { std::this_thread::sleep_until(t); };
}

float FramePacer::BeginFrame() {
  Clock::time_point now = now_();
  if (!started_) {
    started_ = true;
    deadline_ = now;
    lastBegin_ = now;
    return std::chrono::duration<float>(period_).count();
  }
  if (vsync_) {
    // With a period of 16 ms, a frame under 8 ms counts as too fast; one slower frame resets the
    // run.
    if (now - lastBegin_ < std::chrono::duration_cast<Clock::duration>(period_ * kTooFastShare)) {
      if (++tooFast_ >= kTooFastFrames) {
        vsync_ = false;
        deadline_ = now;
        log::Info("The display does not hold frames back; frames are paced by the clock.");
      }
    } else {
      tooFast_ = 0;
    }
  }
  if (!vsync_) {
    // Counted from the old deadline, not from now, so small oversleeps do not add up.
    deadline_ += period_;
    // A frame that overran by more than a whole period starts the count afresh rather than
    // rushing the next frames to catch up.
    if (now > deadline_ + period_) deadline_ = now;
    if (now < deadline_) {
      sleepUntil_(deadline_);
      // Read again so that the measured time includes the sleep.
      now = now_();
    }
  }
  const float seconds = std::chrono::duration<float>(now - lastBegin_).count();
  lastBegin_ = now;
  return std::clamp(seconds, 0.0f, kMaxFrameSeconds);
}

}  // namespace eng
