// A heavy wave, headless: 300 real monsters from the shipped "Enemy" template walking down the field
// with their state machines, buffs and rigs, 300 hero shots flying up through them (stand-ins until
// the weapons' own projectiles exist: trigger circles on the weapon-shot layer) and 100 real monster
// missiles from their shipped templates flying at the hero. Physics steps them and the layer matrix
// pairs only what can hit. One repetition is one frame of the engine (logic and physics, no drawing);
// the figure that counts is the 99th percentile over them.
//
// To keep the wave the same on every frame, monsters that reach the bottom of the field and shots
// that leave its top go back to the other end, and every missile that ends is fired again.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <variant>
#include <vector>

#include "engine/ClassRegistry.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/Physics2D.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "engine/Transform.h"
#include "framework/DataTableComponent.h"
#include "framework/EntityComponent.h"
#include "framework/Framework.h"
#include "framework/ProcedureComponent.h"
#include "game/battle/BattleLayers.h"
#include "game/battle/Enemy.h"
#include "game/battle/EnemySpawner.h"
#include "game/battle/LevelSceneManager.h"
#include "game/battle/Player.h"
#include "game/battle/entities/EntityData.h"
#include "game/battle/entities/EntityExtension.h"
#include "game/data/DRMonster.h"
#include "game/data/DataRows.h"
#include "game/data/DataTableReader.h"
#include "game/shell/GameEntry.h"
#include "game/shell/procedures/ProcedureBase.h"

namespace {

namespace fs = std::filesystem;

const fs::path kContent = ASHGRAVE_CONTENT_DIR;
constexpr float kTop = 9.0f;
constexpr float kBottom = -9.0f;
constexpr int kMissilesPerFrame = 2;

// A hero shot: flies up and counts what it meets.
class BenchShot : public eng::Behaviour, public eng::ContactListener2D {
 public:
  static inline long long hits = 0;
  void Update(const eng::Time& time) override {
    eng::Vector3 p = transform()->position();
    p.y += 6 * time.deltaTime;
    if (p.y > kTop) p.y -= kTop - kBottom;
    transform()->set_position(p);
  }
  void OnTriggerEnter2D(eng::Collider2D&) override { ++hits; }
};

class IdleProcedure : public ashgrave::ProcedureBase {};

std::vector<std::uint8_t> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// splitmix64: the same numbers on every library.
struct Unit {
  std::uint64_t seed = 0x5eed;
  double operator()() {
    std::uint64_t z = (seed += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return static_cast<double>((z ^ (z >> 31)) >> 11) / 9007199254740992.0;
  }
};

// The wave lives across the repetitions: built on the first, gone after the last.
class Wave {
 public:
  Wave(int enemies, int shots, int missiles) : missiles_(missiles) {
    std::string pattern = (fs::temp_directory_path() / "ashgrave-bench-wave-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return;
    dir_ = pattern;
    fw::FrameworkOptions options;
    options.dataDir = dir_;
    options.contentDir = kContent;
    framework_ = std::make_unique<fw::Framework>(engine_, options);
    // The shipped layer table, as the app applies it: only what can hit each other meets.
    const std::vector<std::uint8_t> layerText = ReadFile(kContent / "Builtin" / "Layers.json");
    std::string layerError;
    if (auto layers = eng::LayerTable::FromJson(std::string(layerText.begin(), layerText.end()), layerError))
      layers->ApplyTo(engine_.GetPhysics2D());
    else
      return;
    ashgrave::GameEntry::Start(engine_, *framework_);
    ashgrave::ForEachDataRowType([&]<class Row>() { LoadTable<Row>(); });
    std::vector<std::unique_ptr<fw::ProcedureBase>> procedures;
    procedures.push_back(std::make_unique<IdleProcedure>());
    framework_->Procedure().Initialize(std::move(procedures), typeid(IdleProcedure));
    framework_->Procedure().StartProcedure();

    ashgrave::LevelSceneManager* scene = ashgrave::LevelSceneManager::I();
    bool loaded = false;
    scene->LoadLevelScene("grassland", [&loaded] { loaded = true; });
    for (int frame = 0; frame < 120 && !loaded; ++frame) Frame();
    if (!loaded) return;
    hero_ = scene->GetPlayer();
    // Below the field, out of every monster's reach: they walk, and missiles fly to where it stands.
    hero_->InitStatus(1 << 30, 1 << 30, 0);
    hero_->StartBattle({});
    hero_->transform()->set_position({0, -1000, 0});

    // Monsters of every kind, at random over the field, as the spawner makes them.
    const auto* table = framework_->DataTable().GetDataTable<ashgrave::DRMonster>();
    std::vector<const ashgrave::DRMonster*> rows = table->GetAllDataRows();
    ashgrave::EnemySpawner* spawner = scene->GetEnemySpawner();
    Unit unit;
    for (int i = 0; i < enemies; ++i) {
      eng::GameObject* object = eng::Instantiate(engine_.GetScene(), spawner->enemyTemplate, spawner->gameObject());
      auto* enemy = object ? object->GetComponent<ashgrave::Enemy>() : nullptr;
      if (!enemy) return;
      const auto* row = rows[static_cast<size_t>(i) % rows.size()];
      const float x = static_cast<float>(-4.5 + 9 * unit());
      const float y = static_cast<float>(kBottom + (kTop - kBottom) * unit());
      enemy->Init(*row, {x, y}, {1, 1}, {1, 1}, 1, true, 0, 0);
      enemies_.emplace_back(enemy);
    }
    const nlohmann::json shot = {
        {"name", "Shot"},
        {"layer", ashgrave::BattleLayers::Projectile},
        {"components",
         {{{"type", "AshgraveBench.Shot"}}, {{"type", "CircleCollider2D"}, {"radius", 0.15}, {"isTrigger", true}}}}};
    for (int i = 0; i < shots; ++i) {
      eng::GameObject* object = eng::Instantiate(engine_.GetScene(), shot);
      object->transform()->set_position(
          {static_cast<float>(-4.5 + 9 * unit()), static_cast<float>(kBottom + (kTop - kBottom) * unit()), 0});
    }
    // The missiles come from the monsters that fire them.
    for (const auto& e : enemies_)
      if (e->Config()->AttackType() != ashgrave::Enemy::MeleeAttackType) archers_.push_back(e);
    for (int frame = 0; frame < 360; ++frame) Frame();
    ready_ = framework_->Entity().EntityCount() >= missiles_ * 9 / 10;
    BenchShot::hits = 0;
  }
  ~Wave() {
    if (framework_) {
      framework_->Procedure().Shutdown();
      ashgrave::GameEntry::Shutdown();
      framework_.reset();
    }
    if (!dir_.empty()) fs::remove_all(dir_);
  }
  bool ready() const { return ready_; }

  void Frame() {
    // The field as a treadmill: monsters at the bottom start again at the top.
    for (const auto& e : enemies_) {
      eng::Transform* t = e->transform();
      if (eng::Vector3 p = t->position(); p.y < kBottom) t->set_position({p.x, p.y + (kTop - kBottom), 0});
    }
    // Missiles that hit or flew their 10 units are fired again by the next archer.
    // Those still loading count: a shown missile appears a frame or two later.
    int shown =
        framework_->Entity().EntityCount() + static_cast<int>(framework_->Entity().GetAllLoadingEntityIds().size());
    // A few a frame, as archers' blows come spread out, never all in the same frame.
    for (int fired = 0; shown < missiles_ && !archers_.empty() && fired < kMissilesPerFrame; ++shown, ++fired) {
      ashgrave::Enemy* archer = archers_[next_++ % archers_.size()].Get();
      if (!archer) continue;
      auto data = ashgrave::EnemyProjectileData::Create(*archer);
      const eng::Vector2 at = archer->Position2D();
      data->Position = {at.x, at.y, 0};
      data->Rotation = 180;
      ashgrave::EntityExtension::ShowEnemyProjectile(&framework_->Entity(), archer->Config()->Id(), data);
    }
    clock_.AdvanceSeconds(1.0 / 60);
    engine_.Tick(1.0f / 60);
  }

 private:
  template <class Row>
  void LoadTable() {
    fw::DataTableBase* table = framework_->DataTable().CreateDataTable("DR" + std::string(Row::kTableName));
    const std::string path = "Assets/GameMain/DataFiles/" + std::string(Row::kTableName) + ".bytes";
    const fw::Asset asset(path, ReadFile(kContent / path));
    ashgrave::SplitDataTableAsset(asset, [&](fw::DataTableComponent::RowInput row) {
      return std::visit([&](auto input) { return table->AddDataRow(input); }, row);
    });
  }

  fs::path dir_;
  int missiles_;
  eng::ManualClock clock_{0};
  eng::SeededRandom random_{7};
  eng::Engine engine_{&clock_, &random_};
  std::unique_ptr<fw::Framework> framework_;
  ashgrave::Player* hero_ = nullptr;
  std::vector<eng::Ref<ashgrave::Enemy>> enemies_;
  std::vector<eng::Ref<ashgrave::Enemy>> archers_;
  size_t next_ = 0;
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
    wave = std::make_unique<Wave>(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                                  static_cast<int>(state.range(2)));
    framesRun = 0;
  }
  if (!wave->ready()) state.SkipWithError("the wave could not be built");
  const long long hitsBefore = BenchShot::hits;
  for (auto _ : state) wave->Frame();
  state.counters["hits/frame"] = benchmark::Counter(static_cast<double>(BenchShot::hits - hitsBefore));
  if (++framesRun == kMeasuredFrames) wave.reset();
}
// Iterations(1): every repetition is exactly one frame, so the statistics are over frames.
// Args: monsters, hero shots, monster missiles (400 projectiles in all).
BENCHMARK(BM_HeavyWaveFrame)
    ->Args({300, 300, 100})
    ->Iterations(1)
    ->Repetitions(kMeasuredFrames)
    ->ComputeStatistics("p99", Percentile99)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

ENG_REGISTER_CLASS(eng::Component, "AshgraveBench.Shot", BenchShot);
