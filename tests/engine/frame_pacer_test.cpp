#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "engine/FramePacer.h"

namespace eng {
namespace {

using namespace std::chrono_literals;
using Clock = FramePacer::Clock;

constexpr Clock::duration kPeriod = 16667us;

// A frame loop on a fake clock: each frame does `work` (drawing and presenting included), then the
// next frame begins.
class PacedLoop {
 public:
  explicit PacedLoop(bool vsync)
      : pacer_(
            kPeriod, vsync, [this] { return now_; },
            [this](Clock::time_point until) {
              sleeps_.push_back(until - now_);
              if (until > now_) now_ = until;
            }) {}

  // Runs one frame: answers the dt the game is given.
  float Frame(Clock::duration work) {
    const float dt = pacer_.BeginFrame();
    begins_.push_back(now_);
    now_ += work;
    return dt;
  }
  std::vector<Clock::duration> sleeps_;
  std::vector<Clock::time_point> begins_;
  FramePacer pacer_;

 private:
  Clock::time_point now_{1h};
};

float Seconds(Clock::duration d) { return std::chrono::duration<float>(d).count(); }

TEST(FramePacerTest, TheDeadlineWaitIsShortenedByTheFramesWork) {
  struct Case {
    const char* what;
    Clock::duration work;
  };
  for (const Case& c : {Case{"an idle menu", 1ms}, Case{"a busy frame", 9ms}, Case{"nearly a period", 16ms}}) {
    SCOPED_TRACE(c.what);
    PacedLoop loop(false);
    for (int i = 0; i < 20; ++i) {
      const float dt = loop.Frame(c.work);
      if (i > 0) {
        EXPECT_NEAR(dt, Seconds(kPeriod), 1e-5f);
      }
    }
    for (size_t i = 1; i < loop.begins_.size(); ++i) EXPECT_EQ(loop.begins_[i] - loop.begins_[i - 1], kPeriod);
    for (Clock::duration sleep : loop.sleeps_) EXPECT_EQ(sleep, kPeriod - c.work) << "never a fixed sleep on top";
  }
}

TEST(FramePacerTest, SlowFramesRunUnpacedAndDoNotRushAfterwards) {
  PacedLoop loop(false);
  loop.Frame(1ms);
  EXPECT_NEAR(loop.Frame(25ms), Seconds(kPeriod), 1e-5f);
  // The frame of 25 ms: no sleep, and its real length is what the game hears.
  EXPECT_NEAR(loop.Frame(1ms), 0.025f, 1e-5f);
  // A stall of a second: the game hears of a tenth at most, and the frames after it keep the period.
  loop.Frame(1s);
  EXPECT_EQ(loop.Frame(1ms), FramePacer::kMaxFrameSeconds);
  const size_t sleepsBefore = loop.sleeps_.size();
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(loop.Frame(1ms), Seconds(kPeriod), 1e-5f);
  EXPECT_EQ(loop.sleeps_.size(), sleepsBefore + 5) << "every frame after the stall waits its turn";
}

TEST(FramePacerTest, WithVsyncThePresentAloneWaits) {
  PacedLoop loop(true);
  // The present blocks until the refresh: the frame lasts a period whatever its work.
  for (int i = 0; i < 30; ++i) {
    const float dt = loop.Frame(kPeriod + (i % 2 ? 300us : -300us));
    if (i > 1) {
      EXPECT_NEAR(dt, Seconds(kPeriod), 0.0004f);
    }
  }
  EXPECT_TRUE(loop.sleeps_.empty());
  EXPECT_TRUE(loop.pacer_.pacedByDisplay());

  // A driver that ignores vsync: frames come back at once, and the pacer takes over the waiting.
  for (int i = 0; i < FramePacer::kTooFastFrames + 5; ++i) loop.Frame(1ms);
  EXPECT_FALSE(loop.pacer_.pacedByDisplay());
  EXPECT_FALSE(loop.sleeps_.empty());
  EXPECT_NEAR(loop.Frame(1ms), Seconds(kPeriod), 1e-5f);
}

}  // namespace
}  // namespace eng
