#pragma once
// Paces the windowed frame loop. With vsync the present of each frame already waits for the
// display's refresh, so the pacer does not sleep at all; otherwise it sleeps until a steady-clock
// deadline one period after the previous one, so the frame's own work shortens the wait instead of
// adding to it. Either way it answers the real time a frame took, clamped so that a stall (a dragged
// window, a debugger) does not leap the game ahead.

#include <chrono>
#include <functional>

namespace eng {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;
  // The longest frame the game is told of.
  static constexpr float kMaxFrameSeconds = 0.1f;
  // Frames this much shorter than the period, this many times in a row, mean the present does not
  // wait after all (some drivers ignore vsync); the pacer then keeps the deadline itself.
  static constexpr double kTooFastShare = 0.5;
  static constexpr int kTooFastFrames = 10;

  // `now` and `sleepUntil` default to the steady clock and the thread's sleep; tests pass fakes.
  FramePacer(Clock::duration period, bool vsync, std::function<Clock::time_point()> now = {},
             std::function<void(Clock::time_point)> sleepUntil = {});

  // Called at the top of each frame: waits for the frame's turn and answers the seconds since the
  // previous frame began (the period on the first frame).
  float BeginFrame();

  // Whether the pacer relies on the present's wait.
  bool pacedByDisplay() const { return vsync_; }

 private:
  Clock::duration period_;
  bool vsync_;
  std::function<Clock::time_point()> now_;
  std::function<void(Clock::time_point)> sleepUntil_;
  bool started_ = false;
  Clock::time_point deadline_{};
  Clock::time_point lastBegin_{};
  int tooFast_ = 0;
};

}  // namespace eng
