// A whole chapter level simulated headless at fixed steps of 1/60 s: level 1's ten rounds, each
// spawned by the real spawner from the round table, walked down by real monsters and fought by five
// placed items firing their own projectile classes through physics contacts, until the round is
// cleared (or the hero falls). One iteration is one whole level from a fresh hero. The figure that
// counts is "speedup": game seconds simulated per second of wall-clock time (goal: at least 1000).

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/Physics2D.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "framework/ConfigComponent.h"
#include "framework/DataTableComponent.h"
#include "framework/EntityComponent.h"
#include "framework/Framework.h"
#include "framework/ProcedureComponent.h"
#include "game/backpack/CommonItem.h"
#include "game/battle/BattleHooks.h"
#include "game/battle/EnemySpawner.h"
#include "game/battle/GameBase.h"
#include "game/battle/LevelSceneManager.h"
#include "game/battle/Player.h"
#include "game/battle_ui/EquippedItem.h"
#include "game/data/ConfigFileReader.h"
#include "game/data/DRItem.h"
#include "game/data/DRLevel.h"
#include "game/data/DRRound.h"
#include "game/data/DataRows.h"
#include "game/data/DataTableReader.h"
#include "game/shell/GameEntry.h"
#include "game/shell/procedures/ProcedureBase.h"

namespace {

namespace fs = std::filesystem;

// Builds one game world and plays the same level in it again and again, timing only the play. The
// LevelSimulation constructor loads the layers, config, tables, scene and items, and ready() turns
// true only at its very end, so it must be checked before PlayLevel. PlayLevel starts the rounds
// on the spawner one after another and steps Frame until each is over. The world and the count of
// cleared rounds carry over between iterations, while the hero's status is set anew for each.
const fs::path kContent = ASHGRAVE_CONTENT_DIR;
constexpr float kStep = 1.0f / 60;
constexpr int kLevelId = 10001;
// A round that is not cleared in this much game time ends the iteration's round anyway.
constexpr int kRoundFrameLimit = 60 * 300;

// The only procedure handed to the framework, so none of the game's own start-up flow runs beside
// the simulation.
class IdleProcedure : public ashgrave::ProcedureBase {};

// Takes the place of the current game through BattleHooks, with its in-battle flag set by hand
// once the hero has started the battle.
class BenchGame : public ashgrave::GameBase {
 public:
  void SetInBattle(bool inBattle) { _inBattle = inBattle; }
};

// A file that cannot be opened gives an empty vector, not an error; callers notice only when they
// parse the bytes.
std::vector<std::uint8_t> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class LevelSimulation {
 public:
  // Every early return leaves ready_ false, and the destructor copes with a world built only part
  // of the way.
  LevelSimulation() {
    std::string pattern = (fs::temp_directory_path() / "ashgrave-bench-level-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return;
    dir_ = pattern;
    fw::FrameworkOptions options;
    options.dataDir = dir_;
    options.contentDir = kContent;
    framework_ = std::make_unique<fw::Framework>(engine_, options);
    const std::vector<std::uint8_t> layerText = ReadFile(kContent / "Builtin" / "Layers.json");
    std::string layerError;
    if (auto layers = eng::LayerTable::FromJson(std::string(layerText.begin(), layerText.end()), layerError))
      layers->ApplyTo(engine_.GetPhysics2D());
    else
      return;
    ashgrave::GameEntry::Start(engine_, *framework_);
    const std::vector<std::uint8_t> config = ReadFile(kContent / "Assets/GameMain/DataFiles/DefaultConfig.txt");
    if (!ashgrave::ConfigFileReader::Parse(framework_->Config(), std::string(config.begin(), config.end()))) return;
    ashgrave::ForEachDataRowType([&]<class Row>() { LoadTable<Row>(); });
    std::vector<std::unique_ptr<fw::ProcedureBase>> procedures;
    procedures.push_back(std::make_unique<IdleProcedure>());
    framework_->Procedure().Initialize(std::move(procedures), typeid(IdleProcedure));
    framework_->Procedure().StartProcedure();
    ashgrave::BattleHooks::SetCurrentGameOverride(&game_);

    ashgrave::LevelSceneManager* scene = ashgrave::LevelSceneManager::I();
    bool loaded = false;
    scene->LoadLevelScene("grassland", [&loaded] { loaded = true; });
    // Loading reports back through the callback while frames run, so the engine has to be stepped
    // here; 120 frames allow it two seconds of game time.
    for (int frame = 0; frame < 120 && !loaded; ++frame) Frame();
    if (!loaded) return;
    hero_ = scene->GetPlayer();
    spawner_ = scene->GetEnemySpawner();
    hero_->StartBattle({});
    game_.SetInBattle(true);

    const auto* items = framework_->DataTable().GetDataTable<ashgrave::DRItem>();
    for (int id : {1001, 1002, 1003, 1004, 1011}) {
      const ashgrave::DRItem* row = items->GetDataRow(id);
      auto* item = engine_.GetScene().CreateObject("Item", nullptr, true)->AddComponent<ashgrave::CommonItem>();
      // The row is tested before Init uses it; a missing row ends the setup with ready_ still
      // false.
      if (!row || !item->Init(row, nullptr, 2, nullptr, false)) return;
      auto* cell = engine_.GetScene().CreateObject("Cell", nullptr, true)->AddComponent<ashgrave::EquippedItem>();
      cell->Init(item, 1, {0, 0});
    }
    level_ = framework_->DataTable().GetDataTable<ashgrave::DRLevel>()->GetDataRow(kLevelId);
    ready_ = level_ != nullptr;
  }
  ~LevelSimulation() {
    // The hook holds the address of game_, a member of this object, so it is cleared before
    // anything is torn down.
    ashgrave::BattleHooks::SetCurrentGameOverride(nullptr);
    if (framework_) {
      framework_->Procedure().Shutdown();
      ashgrave::GameEntry::Shutdown();
      framework_.reset();
    }
    if (!dir_.empty()) fs::remove_all(dir_);
  }
  bool ready() const { return ready_; }

  // Plays the whole level once; answers the frames stepped.
  long long PlayLevel() {
    // The hero is the same object in every iteration, so its status is set again before the first
    // round.
    hero_->InitStatus(100, 100, 0);
    long long frames = 0;
    const auto* rounds = framework_->DataTable().GetDataTable<ashgrave::DRRound>();
    for (int round = 1; round <= level_->Round() && !hero_->IsDeath(); ++round) {
      // Round rows are keyed by level and round together: level 10001, round 3 is row 1000103. A
      // missing row ends the level early.
      const ashgrave::DRRound* row = rounds->GetDataRow(kLevelId * 100 + round);
      if (!row) break;
      spawner_->StartSpawn(row->Monster(), row->MonsterNumber(), {1, 1});
      // Three things end a round: the spawner is complete, the hero is dead, or 18000 frames (300
      // game seconds) have passed. The frame count runs on across the rounds.
      for (int f = 0; f < kRoundFrameLimit && !spawner_->Complete() && !hero_->IsDeath(); ++f, ++frames) Frame();
      // Asks the spawner again, because the loop may also have ended by the frame limit or the
      // hero's death; such a round counts only if the spawner is complete as well.
      cleared_ += spawner_->Complete() ? 1 : 0;
    }
    // Runs however the level ended, so spawning is stopped and the hero brought back before the
    // next iteration.
    spawner_->StopSpawn();
    hero_->Comeback();
    return frames;
  }
  // A total over all levels played, never reset; the benchmark divides it by the iterations.
  long long Cleared() const { return cleared_; }

 private:
  void Frame() {
    // The clock moves first and by the same step, so code that reads it during the tick already
    // sees the new frame's time.
    clock_.AdvanceSeconds(kStep);
    engine_.Tick(kStep);
  }
  template <class Row>
  void LoadTable() {
    fw::DataTableBase* table = framework_->DataTable().CreateDataTable("DR" + std::string(Row::kTableName));
    const std::string path = "Assets/GameMain/DataFiles/" + std::string(Row::kTableName) + ".bytes";
    const fw::Asset asset(path, ReadFile(kContent / path));
    // The splitter passes each row as a variant; visit picks the AddDataRow overload for the form
    // it holds and returns that call's result to the splitter.
    ashgrave::SplitDataTableAsset(asset, [&](fw::DataTableComponent::RowInput row) {
      return std::visit([&](auto input) { return table->AddDataRow(input); }, row);
    });
  }

  fs::path dir_;
  // The clock and the random source come before engine_, which is given their addresses, and so
  // outlive it. The fixed seed starts every run from the same random sequence.
  eng::ManualClock clock_{0};
  eng::SeededRandom random_{11};
  eng::Engine engine_{&clock_, &random_};
  std::unique_ptr<fw::Framework> framework_;
  BenchGame game_;
  ashgrave::Player* hero_ = nullptr;
  ashgrave::EnemySpawner* spawner_ = nullptr;
  const ashgrave::DRLevel* level_ = nullptr;
  long long cleared_ = 0;
  bool ready_ = false;
};

void BM_ChapterLevelHeadless(benchmark::State& state) {
  // Built outside the timed loop, so loading the content does not count towards the speedup.
  LevelSimulation simulation;
  if (!simulation.ready()) {
    state.SkipWithError("the level could not be set up");
    return;
  }
  long long frames = 0;
  for (auto _ : state) frames += simulation.PlayLevel();
  // Frames become game time by the fixed step: 18000 frames are 300 seconds. As a rate counter,
  // the total is then divided by the measured time.
  const double gameSeconds = static_cast<double>(frames) * kStep;
  // Game seconds per wall-clock second: how many times faster than real time.
  state.counters["speedup"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
  state.counters["game_s/level"] = benchmark::Counter(gameSeconds / static_cast<double>(state.iterations()));
  state.counters["rounds_cleared/level"] =
      benchmark::Counter(static_cast<double>(simulation.Cleared()) / static_cast<double>(state.iterations()));
}
// UseRealTime makes that measured time wall-clock time instead of CPU time, which the speedup
// figure depends on.
BENCHMARK(BM_ChapterLevelHeadless)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
