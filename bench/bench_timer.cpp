// The timer sweep: an update with nothing due, and one where a batch of timers fires and re-arms.

#include <benchmark/benchmark.h>

#include "engine/Clock.h"
#include "game/shell/TimerComponent.h"

namespace {

void BM_TimerUpdateNothingDue(benchmark::State& state) {
  eng::ManualClock clock(0);
  ashgrave::TimerComponent timers(clock);
  for (int i = 0; i < state.range(0); ++i) timers.AddOnceTimer(1000000 + i, [] {});
  for (auto _ : state) {
    clock.AdvanceMs(16);
    timers.Update();
  }
}
BENCHMARK(BM_TimerUpdateNothingDue)->Arg(100)->Arg(10000);

void BM_TimerSweepFiring(benchmark::State& state) {
  eng::ManualClock clock(0);
  ashgrave::TimerComponent timers(clock);
  int fired = 0;
  for (int i = 0; i < state.range(0); ++i) timers.AddRepeatedTimer(16, 0, [&] { ++fired; });
  for (auto _ : state) {
    clock.AdvanceMs(16);
    timers.Update();
  }
  benchmark::DoNotOptimize(fired);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TimerSweepFiring)->Arg(100)->Arg(1000);

}  // namespace
