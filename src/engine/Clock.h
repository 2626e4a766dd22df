#pragma once
// Wall-clock sources. Steady milliseconds drive timers and never jump when the device clock moves;
// UTC milliseconds give the calendar (before network time corrects it).

#include <cstdint>

namespace eng {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::int64_t SteadyMs() const = 0;
  virtual std::int64_t UtcMs() const = 0;
};

class SystemClock final : public Clock {
 public:
  std::int64_t SteadyMs() const override;
  std::int64_t UtcMs() const override;
};

// A clock that moves only when told: tests, and headless runs where every frame is one fixed step.
class ManualClock final : public Clock {
 public:
  explicit ManualClock(std::int64_t steadyMs = 0, std::int64_t utcMs = 1767225600000)  // 2026-01-01
      : steady_(steadyMs), utc_(utcMs) {}
  std::int64_t SteadyMs() const override { return steady_; }
  std::int64_t UtcMs() const override { return utc_; }

  void AdvanceMs(std::int64_t ms) {
    steady_ += ms;
    utc_ += ms;
  }
  // Keeps the fraction of a millisecond, so sixty steps of 1/60 s make exactly one second.
  void AdvanceSeconds(double seconds);
  // Moves the calendar only, as when the user changes the device clock.
  void SetUtcMs(std::int64_t ms) { utc_ = ms; }

 private:
  std::int64_t steady_;
  std::int64_t utc_;
  double fraction_ = 0;
};

}  // namespace eng
