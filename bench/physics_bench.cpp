// One physics step of a heavy wave: hundreds of trigger shots moved by their transforms through a
// field of monsters, with the trigger contacts found and dispatched.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/Engine.h"
#include "engine/Physics2D.h"
#include "engine/Scene.h"

namespace {

class HitCounter : public eng::Behaviour, public eng::ContactListener2D {
 public:
  int* hits = nullptr;
  void OnTriggerEnter2D(eng::Collider2D&) override { ++*hits; }
};

void BM_PhysicsStepTriggerShots(benchmark::State& state) {
  eng::Engine engine;
  eng::Scene& scene = engine.GetScene();
  eng::PhysicsWorld2D& world = engine.GetPhysics2D();
  int hits = 0;
  // Monsters: solid boxes spread over the upper field.
  for (int i = 0; i < 60; ++i) {
    eng::GameObject* enemy = scene.CreateObject("Enemy");
    enemy->transform()->set_position({-4.5f + static_cast<float>(i % 10), 2.0f + static_cast<float>(i / 10), 0});
    enemy->AddComponent<eng::BoxCollider2D>()->set_size({0.8f, 0.8f});
    enemy->AddComponent<HitCounter>()->hits = &hits;
  }
  // Shots: kinematic triggers that fly up and wrap around.
  std::vector<eng::Transform*> shots;
  for (int i = 0; i < state.range(0); ++i) {
    eng::GameObject* shot = scene.CreateObject("Shot");
    shot->transform()->set_position({-5.0f + 10.0f * static_cast<float>(i) / static_cast<float>(state.range(0)),
                                     -6.0f + static_cast<float>(i % 12), 0});
    shot->AddComponent<eng::Rigidbody2D>()->set_bodyType(eng::RigidbodyType2D::Kinematic);
    auto* circle = shot->AddComponent<eng::CircleCollider2D>();
    circle->set_radius(0.2f);
    circle->set_isTrigger(true);
    shots.push_back(shot->transform());
  }
  for (auto _ : state) {
    for (eng::Transform* t : shots) {
      eng::Vector3 p = t->position();
      p.y = p.y > 8 ? -6 : p.y + 0.2f;
      t->set_position(p);
    }
    world.Step();
  }
  benchmark::DoNotOptimize(hits);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PhysicsStepTriggerShots)->Arg(300)->Unit(benchmark::kMicrosecond);

}  // namespace
