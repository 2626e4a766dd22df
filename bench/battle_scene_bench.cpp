// A heavy wave, headless: 300 enemies walking down and 400 shots flying up, all of them entities from
// templates with colliders, moved by their entity logic, stepped by the physics and met by triggers.
// One iteration is one whole frame of the engine; the battle is measured against it.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/ClassRegistry.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Physics2D.h"
#include "framework/EntityComponent.h"
#include "framework/EntityLogic.h"
#include "framework/EventComponent.h"
#include "framework/ResourceComponent.h"
#include "framework/ServiceOrder.h"

namespace {

namespace fs = std::filesystem;

// Moves along y at its speed and wraps around the field; counts what it meets.
class BenchMover : public fw::EntityLogic, public eng::ContactListener2D {
 public:
  static inline int hits = 0;
  float speed = 0;

 protected:
  void OnShow(const std::any& userData) override {
    if (const auto* s = std::any_cast<float>(&userData)) speed = *s;
  }
  void OnUpdate(float elapseSeconds, float) override {
    eng::Vector3 p = transform()->position();
    p.y += speed * elapseSeconds;
    if (p.y > 9) p.y = -9;
    if (p.y < -9) p.y = 9;
    transform()->set_position(p);
  }
  void OnTriggerEnter2D(eng::Collider2D&) override { ++hits; }
};
ENG_REGISTER_CLASS(eng::Component, "AshgraveBench.Mover", BenchMover);

void BM_HeavyWaveFrame(benchmark::State& state) {
  std::string pattern = (fs::temp_directory_path() / "ashgrave-bench-wave-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const fs::path dir = pattern;
  fs::create_directories(dir / "Assets/GameMain/Entities");
  std::ofstream(dir / "Assets/GameMain/Entities/Enemy.prefab")
      << R"({"name": "Enemy", "components": [{"type": "AshgraveBench.Mover"},
             {"type": "Rigidbody2D", "bodyType": "Kinematic"}, {"type": "BoxCollider2D", "size": [0.6, 0.6]}]})";
  std::ofstream(dir / "Assets/GameMain/Entities/Shot.prefab")
      << R"({"name": "Shot", "components": [{"type": "AshgraveBench.Mover"},
             {"type": "Rigidbody2D", "bodyType": "Kinematic"}, {"type": "CircleCollider2D", "radius": 0.15,
              "isTrigger": true}]})";
  {
    eng::ManualClock clock{0};
    eng::Engine engine(&clock);
    fw::ResourceComponent resources;
    resources.SetContentRoot(dir);
    fw::EventComponent events;
    fw::EntityComponent entities(engine.GetScene(), events, resources);
    engine.AddService(eng::FramePhase::Services, fw::ServiceOrder::Resource, &resources);
    engine.AddService(eng::FramePhase::Services, fw::ServiceOrder::Entity, &entities);
    engine.AddService(eng::FramePhase::Services, fw::ServiceOrder::Event, &events);
    entities.AddEntityGroup("Enemy", 512);
    entities.AddEntityGroup("Projectile", 512);
    const int enemies = static_cast<int>(state.range(0));
    const int shots = static_cast<int>(state.range(1));
    int id = 1;
    for (int i = 0; i < enemies; ++i)
      entities.ShowEntity(id++, "", "Assets/GameMain/Entities/Enemy.prefab", "Enemy", 0, std::any(-1.0f));
    for (int i = 0; i < shots; ++i)
      entities.ShowEntity(id++, "", "Assets/GameMain/Entities/Shot.prefab", "Projectile", 0, std::any(6.0f));
    for (int frame = 0; frame < 4; ++frame) engine.Tick(1.0f / 60);
    // Spread them over the field once they exist.
    int n = 0;
    for (fw::EntityLogic* entity : entities.GetAllLoadedEntities()) {
      const float x = -4.5f + 9.0f * static_cast<float>(n % 30) / 29.0f;
      const float y = -9.0f + 18.0f * static_cast<float>((n * 7) % 97) / 97.0f;
      entity->transform()->set_position({x, y, 0});
      ++n;
    }
    if (n != enemies + shots) state.SkipWithError("the entities did not all show");
    BenchMover::hits = 0;
    for (auto _ : state) {
      clock.AdvanceSeconds(1.0 / 60);
      engine.Tick(1.0f / 60);
    }
    state.counters["hits/frame"] =
        benchmark::Counter(static_cast<double>(BenchMover::hits) / static_cast<double>(state.iterations()));
    engine.RemoveService(&entities);
    entities.Shutdown();
    engine.RemoveService(&resources);
    engine.RemoveService(&events);
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_HeavyWaveFrame)->Args({300, 400})->Unit(benchmark::kMillisecond);

}  // namespace
