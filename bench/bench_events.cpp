// The event bus under a busy frame: many pooled events, a few listeners each.

#include <benchmark/benchmark.h>

#include "framework/EventComponent.h"
#include "framework/ReferencePool.h"

namespace {

// Measures pooled events in batches: each iteration acquires and fires a batch of them, then a
// single Dispatch runs the three listeners, which add up the damage.
struct HitEventArgs final : fw::GameEventArgs {
  FW_EVENT_ID(HitEventArgs)
  int damage = 0;
  // Puts the payload back to its default, so a reused instance carries no old damage.
  void Clear() override { damage = 0; }
};

void BM_FireAndDispatchPooledEvents(benchmark::State& state) {
  const int events = static_cast<int>(state.range(0));
  fw::EventComponent bus;
  long long total = 0;
  for (int i = 0; i < 3; ++i)
    bus.Subscribe<HitEventArgs>([&total](const void*, const HitEventArgs& e) { total += e.damage; });

  for (auto _ : state) {
    for (int i = 0; i < events; ++i) {
      auto args = fw::ReferencePool::Acquire<HitEventArgs>();
      args->damage = i;
      bus.Fire(nullptr, std::move(args));
    }
    bus.Dispatch();
  }
  benchmark::DoNotOptimize(total);
  // Items are events fired; listener calls are not counted.
  state.SetItemsProcessed(state.iterations() * events);
}
BENCHMARK(BM_FireAndDispatchPooledEvents)->Arg(1000);

}  // namespace
