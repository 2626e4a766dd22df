// The timer sweep: an update with nothing due, and one where a batch of timers fires and re-arms.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>

#include "engine/Clock.h"
#include "game/shell/TimerComponent.h"

namespace {

void BM_TimerUpdateNothingDue(benchmark::State& state) {
  eng::ManualClock clock(0);
  ashgrave::TimerComponent timers(clock);
  // Far enough out that no run of the benchmark ever reaches them: nothing may become due midway.
  constexpr std::int64_t kFarMs = std::int64_t{1} << 50;
  int fired = 0;
  for (int i = 0; i < state.range(0); ++i) timers.AddOnceTimer(kFarMs + i, [&] { ++fired; });
  for (auto _ : state) {
    clock.AdvanceMs(16);
    timers.Update();
  }
  if (fired != 0) state.SkipWithError("a timer became due");
}
BENCHMARK(BM_TimerUpdateNothingDue)->Arg(100)->Arg(10000);

void BM_TimerSweepFiring(benchmark::State& state) {
  eng::ManualClock clock(0);
  ashgrave::TimerComponent timers(clock);
  long long fired = 0;
  // Every timer re-arms one frame ahead and the clock moves one frame an update: all are due on every update.
  for (int i = 0; i < state.range(0); ++i) timers.AddRepeatedTimer(16, 0, [&] { ++fired; });
  for (auto _ : state) {
    clock.AdvanceMs(16);
    timers.Update();
  }
  if (fired != static_cast<long long>(state.iterations()) * state.range(0))
    state.SkipWithError("not every timer fired on every update");
  state.counters["fired/update"] = benchmark::Counter(
      static_cast<double>(fired) / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1)));
  state.SetItemsProcessed(fired);
}
BENCHMARK(BM_TimerSweepFiring)->Arg(100)->Arg(1000);

}  // namespace
