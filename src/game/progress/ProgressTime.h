#pragma once
// The clocks of the progress rules: day-based limits and energy run on the network-synchronised local
// stamp, the free normal chest on the UTC stamp. Both are whole seconds.

#include <cstdint>

namespace ashgrave::ProgressTime {

// Whether the network clock knows the time. Before it does, its stamps count from the year 1, so the
// rules that compare stamps (regeneration, day changes) wait for it.
bool HasTime();

// 0, logged, while the network clock is not bound.
std::int64_t LocalTimeStamp();
std::int64_t UtcTimeStamp();

// Whether the local day of `lastLocalStamp` began before the current local day; false while the time is
// not known.
bool IsNewDay(std::int64_t lastLocalStamp);

}  // namespace ashgrave::ProgressTime
