// A balance check, not a test: every weapon alone in the bar, at every merge level, plays the first
// chapter levels headless on the real field (real spawner, monsters, projectiles and physics) with a
// fresh 100 HP hero and no abilities. HP carries from round to round; the first death revives the
// hero once at full HP to play the round again, as the revive offer does; the second loses. Prints
// one line per weapon and level: W or L and the round reached, for merge levels 1 to the highest.
//
//   ashgrave-weapon-balance [--content-dir DIR] [--levels N] [--seed N]

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/Canvas.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/Numbers.h"
#include "engine/Physics2D.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "framework/ConfigComponent.h"
#include "framework/DataTableComponent.h"
#include "framework/EntityComponent.h"
#include "framework/Framework.h"
#include "framework/Log.h"
#include "framework/ProcedureComponent.h"
#include "game/backpack/CommonItem.h"
#include "game/battle/BattleHooks.h"
#include "game/battle/EnemySpawner.h"
#include "game/battle/GameBase.h"
#include "game/battle/LevelSceneManager.h"
#include "game/battle/Player.h"
#include "game/battle_ui/EquippedItem.h"
#include "game/data/ConfigFileReader.h"
#include "game/data/ConfigHelper.h"
#include "game/data/DRItem.h"
#include "game/data/DRLevel.h"
#include "game/data/DRRound.h"
#include "game/data/DataRows.h"
#include "game/data/DataTableReader.h"
#include "game/shell/GameEntry.h"
#include "game/shell/procedures/ProcedureBase.h"

namespace {

namespace fs = std::filesystem;

// Every frame advances by this same amount whatever the real time taken, so the simulation runs as
// fast as the machine allows.
constexpr float kStep = 1.0f / 60;
// A round not cleared in this much game time counts as lost (the monsters would win in the end).
constexpr int kRoundFrameLimit = 60 * 240;

// Gives the procedure component a state to start in without running any of the game's own flow.
class IdleProcedure : public ashgrave::ProcedureBase {};

// Opens the inherited battle flag to Play, which has no real game mode to set it.
class SimGame : public ashgrave::GameBase {
 public:
  void SetInBattle(bool inBattle) { _inBattle = inBattle; }
};

// A file that can not be opened gives an empty vector, not an error.
std::vector<std::uint8_t> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A round of 0 means none was started, because the level row was not found or the item refused to
// initialise; it prints as "L 0".
struct Outcome {
  bool won = false;
  int round = 0;  // the last round played (the level's count when won)
};

// One engine, framework and loaded level scene that serve every play of the run. Callers check
// ready() before they use Items or Play.
class Field {
 public:
  // Each failed step returns early and leaves ready_ false. The order is binding: the framework
  // before GameEntry, config and tables before the scene that is loaded on top of them.
  Field(const fs::path& content, std::uint64_t seed) : random_(seed) {
    std::string pattern = (fs::temp_directory_path() / "ashgrave-balance-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return;
    dir_ = pattern;
    fw::FrameworkOptions options;
    options.dataDir = dir_;
    options.contentDir = content;
    framework_ = std::make_unique<fw::Framework>(engine_, options);
    const std::vector<std::uint8_t> layerText = ReadFile(content / "Builtin" / "Layers.json");
    std::string layerError;
    auto layers = eng::LayerTable::FromJson(std::string(layerText.begin(), layerText.end()), layerError);
    if (!layers) return;
    layers->ApplyTo(engine_.GetPhysics2D());
    ashgrave::GameEntry::Start(engine_, *framework_);
    const std::vector<std::uint8_t> config = ReadFile(content / "Assets/GameMain/DataFiles/DefaultConfig.txt");
    if (!ashgrave::ConfigFileReader::Parse(framework_->Config(), std::string(config.begin(), config.end()))) return;
    bool tables = true;
    // LoadTable stands left of the &&, so the remaining tables are still loaded after one has
    // failed.
    ashgrave::ForEachDataRowType([&]<class Row>() { tables = LoadTable<Row>(content) && tables; });
    if (!tables) return;
    std::vector<std::unique_ptr<fw::ProcedureBase>> procedures;
    procedures.push_back(std::make_unique<IdleProcedure>());
    framework_->Procedure().Initialize(std::move(procedures), typeid(IdleProcedure));
    framework_->Procedure().StartProcedure();
    // The hook keeps a pointer to a member of this object, so the destructor has to clear it.
    ashgrave::BattleHooks::SetCurrentGameOverride(&game_);
    ashgrave::LevelSceneManager* scene = ashgrave::LevelSceneManager::I();
    if (!scene) return;
    bool loaded = false;
    scene->LoadLevelScene("grassland", [&loaded] { loaded = true; });
    // Loading finishes through the callback while frames run; it gets at most 240 frames, 4 s of
    // game time.
    for (int frame = 0; frame < 240 && !loaded; ++frame) Frame();
    hero_ = scene->GetPlayer();
    spawner_ = scene->GetEnemySpawner();
    ready_ = loaded && hero_ && spawner_;
  }
  // Takes things down in reverse: the hook, the procedures, GameEntry, then the framework. The
  // data directory goes last because the framework was given it to work in.
  ~Field() {
    ashgrave::BattleHooks::SetCurrentGameOverride(nullptr);
    if (framework_) {
      framework_->Procedure().Shutdown();
      ashgrave::GameEntry::Shutdown();
      framework_.reset();
    }
    if (!dir_.empty()) fs::remove_all(dir_);
  }
  bool ready() const { return ready_; }
  const fw::DataTable<ashgrave::DRItem>* Items() { return framework_->DataTable().GetDataTable<ashgrave::DRItem>(); }

  // Plays one level with one weapon. The hero, item and cell are reused from call to call, so
  // their state is set again at the start and the hero is brought back at the end.
  Outcome Play(const ashgrave::DRItem& weapon, int mergeLevel, int levelIndex) {
    Outcome outcome;
    // Level 1 has id 10001, and its round 3 is row 10001 * 100 + 3 = 1000103.
    const int levelId = 10000 + levelIndex;
    const ashgrave::DRLevel* level = framework_->DataTable().GetDataTable<ashgrave::DRLevel>()->GetDataRow(levelId);
    if (!level) return outcome;
    if (!item_) item_ = engine_.GetScene().CreateObject("Item", nullptr, true)->AddComponent<ashgrave::CommonItem>();
    if (!cell_) cell_ = engine_.GetScene().CreateObject("Cell", nullptr, true)->AddComponent<ashgrave::EquippedItem>();
    if (!item_->Init(&weapon, nullptr, mergeLevel, nullptr, false)) return outcome;
    // Whatever HP the item itself grants comes on top of the base 100.
    const int hpMax = 100 + item_->GetCurrentHp();
    hero_->InitStatus(hpMax, hpMax, 0);
    hero_->StartBattle({});
    game_.SetInBattle(true);
    bool revived = false;
    const auto* rounds = framework_->DataTable().GetDataTable<ashgrave::DRRound>();
    // The header does not advance the round; only a cleared round does, so a revived hero meets
    // the same one again.
    for (int round = 1; round <= level->Round();) {
      const ashgrave::DRRound* row = rounds->GetDataRow(levelId * 100 + round);
      if (!row) break;
      outcome.round = round;
      // The cell was paused at the end of the round before, so it is set up afresh each time.
      cell_->Init(item_, 1, {0, 0});
      spawner_->StartSpawn(row->Monster(), row->MonsterNumber(),
                           ashgrave::ConfigHelper::getLevelDifficultyRange(*level, round));
      int frame = 0;
      for (; frame < kRoundFrameLimit && !spawner_->Complete() && !hero_->IsDeath(); ++frame) Frame();
      // Both are asked because they can come true in the same frame: a hero who dies with the last
      // monster has not cleared the round.
      const bool cleared = spawner_->Complete() && !hero_->IsDeath();
      // The pause comes before ClearField, which itself ticks one more frame.
      cell_->PauseAction();
      ClearField();
      if (cleared) {
        if (round == level->Round()) outcome.won = true;
        ++round;
        continue;
      }
      // Running out of frames loses at once, even with the revive unspent.
      if (revived || frame >= kRoundFrameLimit) break;
      revived = true;
      hero_->Comeback();
    }
    hero_->StopBattle();
    // A hero who died in the last round must not enter the next play dead.
    hero_->Comeback();
    return outcome;
  }

 private:
  // The engine was built on clock_, so the clock and the tick must move by the same step.
  void Frame() {
    clock_.AdvanceSeconds(kStep);
    engine_.Tick(kStep);
  }
  // Monsters of a lost round and shots still flying leave the field before the next one.
  void ClearField() {
    // Spawning stops before the entities are hidden, so that none is added behind the clearing;
    // the frame lets the change run through before the next round.
    spawner_->StopSpawn();
    framework_->Entity().HideAllLoadedEntities();
    Frame();
  }
  // The splitter hands over each row as a variant, and visit picks the AddDataRow overload for the
  // form it holds. A null table fails before any row is read.
  template <class Row>
  bool LoadTable(const fs::path& content) {
    fw::DataTableBase* table = framework_->DataTable().CreateDataTable("DR" + std::string(Row::kTableName));
    const std::string path = "Assets/GameMain/DataFiles/" + std::string(Row::kTableName) + ".bytes";
    const fw::Asset asset(path, ReadFile(content / path));
    return table && ashgrave::SplitDataTableAsset(asset, [&](fw::DataTableComponent::RowInput row) {
             return std::visit([&](auto input) { return table->AddDataRow(input); }, row);
           });
  }

  fs::path dir_;
  // The clock and random source come before engine_, which takes their addresses, and the engine
  // before the framework that refers to it.
  eng::ManualClock clock_{0};
  eng::SeededRandom random_;
  eng::Engine engine_{&clock_, &random_};
  std::unique_ptr<fw::Framework> framework_;
  SimGame game_;
  ashgrave::Player* hero_ = nullptr;
  ashgrave::EnemySpawner* spawner_ = nullptr;
  ashgrave::CommonItem* item_ = nullptr;
  ashgrave::EquippedItem* cell_ = nullptr;
  bool ready_ = false;
};

}  // namespace

// Returns 2 for an unknown option, 1 when the field can not be set up, and 0 otherwise, whether or
// not the weapons win.
int main(int argc, char** argv) {
  fs::path content = ASHGRAVE_CONTENT_DIR;
  int levels = 3;
  std::uint64_t seed = 7;
  // Options come as pairs of flag and value; the bound keeps argv[i + 1] a real argument.
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--content-dir") {
      content = argv[i + 1];
    } else if (flag == "--levels") {
      // Text that does not parse leaves the default in place.
      levels = eng::num::ParseInt(argv[i + 1]).value_or(levels);
    } else if (flag == "--seed") {
      seed = static_cast<std::uint64_t>(eng::num::ParseInt64(argv[i + 1]).value_or(7));
    } else {
      std::fprintf(stderr, "unknown option %s\n", argv[i]);
      return 2;
    }
  }
  // The widget classes the field's templates name, and only the field's errors on the console.
  eng::RegisterWidgets();
  fw::LogSetup::Init({}, eng::LogLevel::Error);
  // Seeded once for the whole run: each play carries on the random sequence where the last one
  // stopped, so a result can depend on the plays before it. Compare runs only with the same seed
  // and the same number of levels.
  Field field(content, seed);
  if (!field.ready()) {
    std::fprintf(stderr, "the field could not be set up from %s\n", content.string().c_str());
    return 1;
  }
  const int topLevel = ashgrave::CommonItem::MergeLevelMax();
  std::printf("%-12s %-6s", "weapon", "level");
  for (int merge = 1; merge <= topLevel; ++merge) std::printf("  merge %d", merge);
  std::printf("\n");
  for (const ashgrave::DRItem* weapon : field.Items()->GetAllDataRows()) {
    const auto type = weapon->EquipmentType();
    if (type != ashgrave::EquipmentTypes::Weapon && type != ashgrave::EquipmentTypes::Mixed) continue;
    for (int level = 1; level <= levels; ++level) {
      std::printf("%-12s %-6d", weapon->Name().c_str(), level);
      for (int merge = 1; merge <= topLevel; ++merge) {
        const Outcome o = field.Play(*weapon, merge, level);
        std::printf("  %s %5d", o.won ? "W" : "L", o.round);
        // A line fills slowly, one simulated level at a time, so each result is shown as soon as
        // it is known.
        std::fflush(stdout);
      }
      std::printf("\n");
    }
  }
  return 0;
}
