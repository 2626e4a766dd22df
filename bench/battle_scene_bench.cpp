// A heavy wave, headless: 300 enemies walking down and 400 shots flying up, all of them entities from
// templates with colliders, moved by their entity logic, stepped by the physics and met by triggers.
// One repetition is one frame of the engine; the figure that counts is the 99th percentile over them.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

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

constexpr float kFieldHalfHeight = 9;

// Moves along y at its speed and wraps around the field keeping its phase, so the wave looks the
// same on every frame; counts what it meets.
class BenchMover : public fw::EntityLogic, public eng::ContactListener2D {
 public:
  static inline long long hits = 0;
  float speed = 0;

 protected:
  void OnShow(const std::any& userData) override {
    if (const auto* s = std::any_cast<float>(&userData)) speed = *s;
  }
  void OnUpdate(float elapseSeconds, float) override {
    eng::Vector3 p = transform()->position();
    p.y += speed * elapseSeconds;
    if (p.y > kFieldHalfHeight) p.y -= 2 * kFieldHalfHeight;
    if (p.y < -kFieldHalfHeight) p.y += 2 * kFieldHalfHeight;
    transform()->set_position(p);
  }
  void OnTriggerEnter2D(eng::Collider2D&) override { ++hits; }
};
ENG_REGISTER_CLASS(eng::Component, "AshgraveBench.Mover", BenchMover);

// The wave lives across the repetitions: built on the first, gone after the last.
class Wave {
 public:
  Wave(int enemies, int shots) {
    std::string pattern = (fs::temp_directory_path() / "ashgrave-bench-wave-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return;
    dir_ = pattern;
    fs::create_directories(dir_ / "Assets/GameMain/Entities");
    std::ofstream(dir_ / "Assets/GameMain/Entities/Enemy.prefab")
        << R"({"name": "Enemy", "components": [{"type": "AshgraveBench.Mover"},
               {"type": "Rigidbody2D", "bodyType": "Kinematic"}, {"type": "BoxCollider2D", "size": [0.6, 0.6]}]})";
    std::ofstream(dir_ / "Assets/GameMain/Entities/Shot.prefab")
        << R"({"name": "Shot", "components": [{"type": "AshgraveBench.Mover"},
               {"type": "Rigidbody2D", "bodyType": "Kinematic"}, {"type": "CircleCollider2D", "radius": 0.15,
                "isTrigger": true}]})";
    engine_ = std::make_unique<eng::Engine>(&clock_);
    resources_.SetContentRoot(dir_);
    entities_ = std::make_unique<fw::EntityComponent>(engine_->GetScene(), events_, resources_);
    engine_->AddService(eng::FramePhase::Services, fw::ServiceOrder::Resource, &resources_);
    engine_->AddService(eng::FramePhase::Services, fw::ServiceOrder::Entity, entities_.get());
    engine_->AddService(eng::FramePhase::Services, fw::ServiceOrder::Event, &events_);
    entities_->AddEntityGroup("Enemy", 512);
    entities_->AddEntityGroup("Projectile", 512);
    int id = 1;
    for (int i = 0; i < enemies; ++i)
      entities_->ShowEntity(id++, "", "Assets/GameMain/Entities/Enemy.prefab", "Enemy", 0, std::any(-1.0f));
    for (int i = 0; i < shots; ++i)
      entities_->ShowEntity(id++, "", "Assets/GameMain/Entities/Shot.prefab", "Projectile", 0, std::any(6.0f));
    for (int frame = 0; frame < 10 && entities_->EntityCount() < enemies + shots; ++frame) Frame();
    // Spread them at random over the field (a fixed seed; a grid or a low-discrepancy sequence lines
    // enemies and shots up so that hundreds of them meet on the same frame), then let the wave settle.
    std::uint64_t seed = 0x5eed;
    auto unit = [&seed] {
      // splitmix64: the same numbers on every library.
      std::uint64_t z = (seed += 0x9e3779b97f4a7c15ull);
      z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
      z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
      return static_cast<double>((z ^ (z >> 31)) >> 11) / 9007199254740992.0;
    };
    int n = 0;
    for (fw::EntityLogic* entity : entities_->GetAllLoadedEntities()) {
      const double x = -4.5 + 9 * unit();
      const double y = kFieldHalfHeight * (2 * unit() - 1);
      entity->transform()->set_position({static_cast<float>(x), static_cast<float>(y), 0});
      ++n;
    }
    ready_ = n == enemies + shots;
    for (int frame = 0; frame < 120; ++frame) Frame();
    BenchMover::hits = 0;
  }
  ~Wave() {
    if (engine_) {
      engine_->RemoveService(entities_.get());
      entities_->Shutdown();
      engine_->RemoveService(&resources_);
      engine_->RemoveService(&events_);
      entities_.reset();
      engine_.reset();
    }
    if (!dir_.empty()) fs::remove_all(dir_);
  }
  bool ready() const { return ready_; }

  void Frame() {
    clock_.AdvanceSeconds(1.0 / 60);
    engine_->Tick(1.0f / 60);
  }

 private:
  fs::path dir_;
  eng::ManualClock clock_{0};
  std::unique_ptr<eng::Engine> engine_;
  fw::ResourceComponent resources_;
  fw::EventComponent events_;
  std::unique_ptr<fw::EntityComponent> entities_;
  bool ready_ = false;
};

constexpr int kMeasuredFrames = 2000;

double Percentile99(const std::vector<double>& v) {
  if (v.empty()) return 0;
  std::vector<double> sorted = v;
  std::sort(sorted.begin(), sorted.end());
  const auto at = static_cast<size_t>(std::ceil(0.99 * static_cast<double>(sorted.size()))) - 1;
  return sorted[std::min(at, sorted.size() - 1)];
}

void BM_HeavyWaveFrame(benchmark::State& state) {
  static std::unique_ptr<Wave> wave;
  static int framesRun = 0;
  if (!wave) {
    wave = std::make_unique<Wave>(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    framesRun = 0;
  }
  if (!wave->ready()) state.SkipWithError("the entities did not all show");
  const long long hitsBefore = BenchMover::hits;
  for (auto _ : state) wave->Frame();
  state.counters["hits/frame"] = benchmark::Counter(static_cast<double>(BenchMover::hits - hitsBefore));
  if (++framesRun == kMeasuredFrames) wave.reset();
}
// Iterations(1): every repetition is exactly one frame, so the statistics are over frames.
BENCHMARK(BM_HeavyWaveFrame)
    ->Args({300, 400})
    ->Iterations(1)
    ->Repetitions(kMeasuredFrames)
    ->ComputeStatistics("p99", Percentile99)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
