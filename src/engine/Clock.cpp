/*
 * Reads the standard clocks in whole milliseconds, and cuts fractional seconds into
 * whole-millisecond steps for ManualClock.
 */
#include "engine/Clock.h"

#include <chrono>
#include <cmath>

namespace eng {

std::int64_t SystemClock::SteadyMs() const {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::int64_t SystemClock::UtcMs() const {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void ManualClock::AdvanceSeconds(double seconds) {
  fraction_ += seconds * 1000.0;
  // The 1e-9 lets a sum that rounding left at 16.9999999999 count as 17; the tiny negative
  // remainder is then reset to 0.
  double whole = std::floor(fraction_ + 1e-9);
  fraction_ -= whole;
  if (fraction_ < 0) fraction_ = 0;
  AdvanceMs(static_cast<std::int64_t>(whole));
}

}  // namespace eng
