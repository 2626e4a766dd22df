/*
 * Drives TimerComponent directly, without an engine, on a clock that the tests move by hand. Run
 * advances it one millisecond at a time with an Update after each step, so a callback can be
 * pinned to an exact millisecond. Timers are known by the id their Add call returns, and callbacks
 * write to a list or a variable that is compared afterwards. Deadlines are checked only inside
 * Update, so moving the clock alone fires nothing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "game/shell/TimerComponent.h"

namespace ashgrave {
namespace {

class TimerTest : public ::testing::Test {
 protected:
  // Moves the clock in 1 ms steps with an update each, as frames would.
  void Run(std::int64_t ms) {
    for (std::int64_t i = 0; i < ms; ++i) {
      clock.AdvanceMs(1);
      timers.Update();
    }
  }
  std::int64_t Elapsed() const { return clock.SteadyMs() - start; }

  // The clock starts away from zero, so code that confused a delay with an absolute time would
  // show up. Elapsed subtracts the start again, and the clock must be declared before both members
  // that use it.
  eng::ManualClock clock{100000};
  std::int64_t start = clock.SteadyMs();
  TimerComponent timers{clock};
  std::vector<std::string> fired;
};

// All three kinds of timer draw from one sequence, and cancelling id 0 does not free it.
TEST_F(TimerTest, IdsStartAtZeroAndAreNeverReused) {
  int a = timers.AddOnceTimer(10, [] {});
  int b = timers.AddFrameTimer([] {});
  timers.CancelTimer(a);
  int c = timers.AddRepeatedTimer(10, 2, [] {});
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(c, 2);
}

TEST_F(TimerTest, SameDeadlineFiresInAddingOrderAndACallbackCanCancelTheNext) {
  // Captured by reference, because the first callback needs an id that is handed out only after
  // that callback was made.
  int second = -1;
  timers.AddOnceTimer(100, [&] {
    fired.push_back("first");
    timers.CancelTimer(second);
  });
  second = timers.AddOnceTimer(100, [&] { fired.push_back("second"); });
  timers.AddOnceTimer(100, [&] { fired.push_back("third"); });
  Run(100);
  EXPECT_EQ(fired, (std::vector<std::string>{"first", "third"}));
}

TEST_F(TimerTest, OnceTimerFiresOnceAtItsDeadline) {
  std::vector<std::int64_t> at;
  int id = timers.AddOnceTimer(500, [&] { at.push_back(Elapsed()); });
  Run(499);
  EXPECT_TRUE(at.empty());
  EXPECT_TRUE(timers.IsExistTimer(id));
  Run(1000);
  EXPECT_EQ(at, (std::vector<std::int64_t>{500}));
  EXPECT_FALSE(timers.IsExistTimer(id));
}

TEST_F(TimerTest, RepeatedTimerCountsEachPeriodFromItsFiring) {
  std::vector<std::int64_t> at;
  int id = timers.AddRepeatedTimer(100, 3, [&] { at.push_back(Elapsed()); });
  // Updates only every 30 ms: a firing late by 20 ms pushes the next period back as well.
  for (int i = 0; i < 30; ++i) {
    clock.AdvanceMs(30);
    timers.Update();
  }
  // Updates come at multiples of 30. The 100 ms deadline is met at 120, the next is 120 + 100 =
  // 220 and met at 240, and the last is 340 and met at 360.
  EXPECT_EQ(at, (std::vector<std::int64_t>{120, 240, 360}));
  EXPECT_FALSE(timers.IsExistTimer(id));
}

TEST_F(TimerTest, RepeatedTimerWithCountZeroRunsUntilCancelled) {
  int count = 0;
  int id = timers.AddRepeatedTimer(10, 0, [&] { ++count; });
  Run(105);
  // The firings fall at 10, 20 and so on up to 100; the one due at 110 lies beyond the 105 ms run.
  EXPECT_EQ(count, 10);
  timers.CancelTimer(id);
  Run(100);
  EXPECT_EQ(count, 10);
  EXPECT_FALSE(timers.IsExistTimer(id));
}

TEST_F(TimerTest, PausedTimerResumesWithItsRemainingTime) {
  std::vector<std::int64_t> remaining;
  std::int64_t firedAt = -1;
  int id = timers.AddOnceTimer(
      1000, [&] { firedAt = Elapsed(); }, [&](std::int64_t ms) { remaining.push_back(ms); });
  Run(400);
  timers.PauseTimer(id);
  EXPECT_TRUE(timers.IsExistTimer(id));
  remaining.clear();
  Run(5000);
  EXPECT_TRUE(remaining.empty()) << "no update callbacks while paused";
  EXPECT_EQ(firedAt, -1);
  timers.ResumeTimer(id);
  Run(1);
  ASSERT_FALSE(remaining.empty());
  // 400 of 1000 ms had passed at the pause, so 600 remain. One millisecond after resuming, the
  // update callback reports 599.
  EXPECT_EQ(remaining.front(), 599);
  Run(700);
  EXPECT_EQ(firedAt, 5400 + 600);
}

TEST_F(TimerTest, ChangeTimeOfRepeatedTimer) {
  struct Case {
    bool isChangeRepeat;
    std::vector<std::int64_t> expected;
  };
  // The 500 is added to the pending deadline, 100 + 500 = 600. Without isChangeRepeat the period
  // stays 100, giving 700 and 800; with it the period becomes 600, giving 1200 and 1800.
  for (const Case& c : {Case{false, {600, 700, 800}}, Case{true, {600, 1200, 1800}}}) {
    eng::ManualClock local{0};
    TimerComponent t{local};
    std::vector<std::int64_t> at;
    int id = t.AddRepeatedTimer(100, 3, [&] { at.push_back(local.SteadyMs()); });
    t.ChangeTime(id, 500, c.isChangeRepeat);
    for (int i = 0; i < 2000; ++i) {
      local.AdvanceMs(1);
      t.Update();
    }
    EXPECT_EQ(at, c.expected) << "isChangeRepeat=" << c.isChangeRepeat;
  }
}

TEST_F(TimerTest, ChangeTimeToAnEarlierDeadlineIsNotMissed) {
  // The first update learns that the earliest deadline is 1000 ms away; moving the timer to 100 ms must
  // still fire it then, not at 1000.
  std::int64_t firedAt = -1;
  int id = timers.AddOnceTimer(1000, [&] { firedAt = Elapsed(); });
  Run(10);
  // A negative change brings the deadline forward: 1000 - 900 = 100, which is still ahead at 10
  // ms.
  timers.ChangeTime(id, -900, false);
  Run(200);
  EXPECT_EQ(firedAt, 100);
}

TEST_F(TimerTest, ResumeToAnEarlierDeadlineIsNotMissed) {
  std::int64_t shortAt = -1;
  int shortId = timers.AddOnceTimer(100, [&] { shortAt = Elapsed(); });
  timers.AddOnceTimer(5000, [] {});
  Run(50);
  timers.PauseTimer(shortId);
  Run(100);  // past the old deadline: the updates now know only the 5000 ms one
  timers.ResumeTimer(shortId);
  Run(100);
  // Paused at 50 with 50 ms left and resumed at 150, so it is due at 200.
  EXPECT_EQ(shortAt, 200);
}

TEST_F(TimerTest, CancelledTimerLeavesItsDeadlineWhichIsSkippedSilently) {
  int id = timers.AddOnceTimer(100, [&] { fired.push_back("cancelled"); });
  timers.CancelTimer(id);
  eng::LogCapture log;
  Run(200);
  EXPECT_TRUE(fired.empty());
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(TimerTest, UnknownIdsAreLoggedAndChangeNothing) {
  int id = timers.AddOnceTimer(100, [&] { fired.push_back("kept"); });
  timers.PauseTimer(id);
  eng::LogCapture log;
  // The timer is already paused, and a second pause counts as an unknown id. With the two calls
  // for 99 that makes three such errors; cancelling has a message of its own.
  timers.PauseTimer(id);
  timers.ResumeTimer(99);
  timers.ChangeTime(99, 10, true);
  timers.CancelTimer(99);
  EXPECT_EQ(log.Count(eng::LogLevel::Error, "Timer不存在 ID:"), 3);
  EXPECT_TRUE(log.Has(eng::LogLevel::Error, "删除了不存在的Timer ID:99"));
  timers.ResumeTimer(id);
  Run(200);
  EXPECT_EQ(fired, (std::vector<std::string>{"kept"}));
}

TEST_F(TimerTest, NegativeTimeIsLoggedAndFiresOnTheNextUpdate) {
  eng::LogCapture log;
  bool done = false;
  timers.AddOnceTimer(-5, [&] { done = true; });
  EXPECT_TRUE(log.Has(eng::LogLevel::Error, "new once time too small: -5"));
  // The clock has not moved since the timer was added, so its deadline must already have been
  // reached.
  timers.Update();
  EXPECT_TRUE(done);
}

TEST_F(TimerTest, FrameTimerFiresOnTheFirstUpdateAtLeastOneMillisecondLater) {
  bool done = false;
  timers.AddFrameTimer([&] { done = true; });
  // An update in the same millisecond must not fire it, unlike the once timer with a negative time
  // above.
  timers.Update();
  EXPECT_FALSE(done);
  Run(1);
  EXPECT_TRUE(done);
}

TEST_F(TimerTest, CallbacksMayAddAndCancelDuringTheSweep) {
  int later = -1;
  timers.AddOnceTimer(10, [&] {
    fired.push_back("a");
    // Added while sweeping: due already, but it waits for the next update.
    timers.AddOnceTimer(0, [&] { fired.push_back("added"); });
    // The timer is due in this very sweep and would come next, so cancelling has to work on
    // entries already found due.
    timers.CancelTimer(later);
  });
  later = timers.AddOnceTimer(10, [&] { fired.push_back("cancelled"); });
  Run(10);
  EXPECT_EQ(fired, (std::vector<std::string>{"a"}));
  Run(1);
  EXPECT_EQ(fired, (std::vector<std::string>{"a", "added"}));
}

TEST_F(TimerTest, OnceCallbackThatReusesThePooledRecordStillRuns) {
  // The fired timer's record goes back to the pool before its callback runs; a new timer made in the
  // callback takes that record and must not disturb the running callback.
  std::vector<std::string> order;
  timers.AddOnceTimer(10, [&] {
    timers.AddOnceTimer(10, [&] { order.push_back("inner"); });
    order.push_back("outer");
  });
  // The outer callback runs at 10 ms and the inner one is due 10 ms later, at 20.
  Run(30);
  EXPECT_EQ(order, (std::vector<std::string>{"outer", "inner"}));
}

TEST_F(TimerTest, AThrowingCallbackDoesNotLoseTheOthersDueWithIt) {
  eng::LogCapture log;
  timers.AddOnceTimer(10, [] { throw std::runtime_error("boom"); });
  timers.AddOnceTimer(10, [&] { fired.push_back("after"); });
  Run(10);
  EXPECT_EQ(fired, (std::vector<std::string>{"after"}));
  // The exception is caught inside Update and its text is logged, so it does not reach the caller.
  EXPECT_TRUE(log.Has(eng::LogLevel::Error, "boom"));
}

TEST_F(TimerTest, DeviceClockChangesDoNotMoveTimers) {
  bool done = false;
  timers.AddOnceTimer(2000, [&] { done = true; });
  // Sets the wall clock back one hour. Timers count on the steady clock, so the 2000 ms stay 2000
  // ms.
  clock.SetUtcMs(clock.UtcMs() - 3600 * 1000);
  Run(2000);
  EXPECT_TRUE(done);
}

}  // namespace
}  // namespace ashgrave
