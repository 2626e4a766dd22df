// A heavy battle's effects: many particle systems updating and filling their meshes each frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/ParticleSystem.h"
#include "engine/Random.h"
#include "engine/Scene.h"

namespace {

// Builds the systems once, before the timed loop, in one scene and with one seeded random source
// that they all share. Each timed pass then steps every system by a sixtieth of a second and
// collects its mesh batches. The throughput counts particles at the cap, not systems.
void BM_ParticleSystemsUpdate(benchmark::State& state) {
  const int systems = static_cast<int>(state.range(0));
  const int perSystem = static_cast<int>(state.range(1));
  eng::Scene scene;
  eng::SeededRandom random(7);
  std::vector<eng::ParticleSystem*> all;
  for (int i = 0; i < systems; ++i) {
    auto* ps = scene.CreateObject("Fx")->AddComponent<eng::ParticleSystem>();
    ps->SetRandom(&random);
    ps->startLifetime = {1, 2};
    ps->startSpeed = {1, 3};
    ps->startSize = {0.1f, 0.3f};
    ps->gravity = {0, -2};
    ps->colorOverLifetime = {{0, eng::Color::White()}, {1, eng::Color::Clear()}};
    ps->sizeOverLifetime = {{0, 1}, {1, 0.2f}};
    ps->maxParticles = perSystem;
    // Enough emission to keep every system at its cap.
    ps->rateOverTime = static_cast<float>(perSystem);
    ps->Emit(perSystem);
    all.push_back(ps);
  }
  std::vector<eng::MeshBatch> batches;
  for (auto _ : state) {
    for (eng::ParticleSystem* ps : all) {
      ps->Simulate(1.0f / 60);
      // Drops the previous system's batches but keeps the vector's capacity for the next.
      batches.clear();
      ps->PopulateBatches(batches);
      benchmark::DoNotOptimize(batches.data());
    }
  }
  // With arguments 20 and 200, one iteration counts 20 * 200 = 4000 items.
  state.SetItemsProcessed(state.iterations() * systems * perSystem);
}
BENCHMARK(BM_ParticleSystemsUpdate)->Args({20, 200})->Args({50, 500});

}  // namespace
