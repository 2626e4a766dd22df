#pragma once
// A booted framework and GameEntry over the built content tree (tables, templates, art), with a
// procedure current so that phase loads work, a scripted random source (empty: every draw answers its
// minimum), a stand-in battle, and the level scene loaded with a background, the hero and the
// monster template.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/Physics2D.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "engine/Transform.h"
#include "framework/ConfigComponent.h"
#include "framework/DataTableComponent.h"
#include "framework/Framework.h"
#include "framework/ProcedureComponent.h"
#include "game/battle/BattleHooks.h"
#include "game/battle/Enemy.h"
#include "game/battle/EnemySpawner.h"
#include "game/battle/GameBase.h"
#include "game/battle/LevelSceneManager.h"
#include "game/battle/Player.h"
#include "game/data/ConfigFileReader.h"
#include "game/data/DRMonster.h"
#include "game/data/DataRows.h"
#include "game/data/DataTableReader.h"
#include "game/progress/ProgressFixture.h"
#include "game/shell/GameEntry.h"
#include "game/shell/procedures/ProcedureBase.h"

namespace ashgrave::testing_field {

namespace fs = std::filesystem;
using testing_progress::DataFilesDir;
using testing_progress::ReadText;

// The battle the hero and the enemies report to: it remembers what they said.
class RecordingGame : public GameBase {
 public:
  void SetInBattle(bool inBattle) { _inBattle = inBattle; }
  // A battle reacts to its hero's death only while it runs.
  void SetRunning() { state_ = GameStates::Running; }
};

class IdleProcedure : public ProcedureBase {};

class FieldFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  FieldFixture() {
    fw::FrameworkOptions options;
    options.dataDir = dir_ / "data";
    options.contentDir = DataFilesDir().parent_path().parent_path().parent_path();
    framework_ = std::make_unique<fw::Framework>(engine_, options);
    // The shipped layer table, as the app applies it: only what can hit each other meets.
    std::string layerError;
    auto layers = eng::LayerTable::FromJson(ReadText(options.contentDir / "Builtin" / "Layers.json"), layerError);
    EXPECT_TRUE(layers) << layerError;
    if (layers) layers->ApplyTo(engine_.GetPhysics2D());
    GameEntry::Start(engine_, *framework_);
    EXPECT_TRUE(ConfigFileReader::Parse(framework_->Config(), ReadText(DataFilesDir() / "DefaultConfig.txt")));
    ForEachDataRowType([&]<class Row>() { LoadTable<Row>(); });
    std::vector<std::unique_ptr<fw::ProcedureBase>> procedures;
    procedures.push_back(std::make_unique<IdleProcedure>());
    framework_->Procedure().Initialize(std::move(procedures), typeid(IdleProcedure));
    framework_->Procedure().StartProcedure();
    BattleHooks::SetCurrentGameOverride(&game_);
  }
  ~FieldFixture() override {
    BattleHooks::SetCurrentGameOverride(nullptr);
    GameEntry::Shutdown();
    framework_.reset();
    fs::remove_all(dir_);
  }

  template <class Row>
  void LoadTable() {
    fw::DataTableBase* table = framework_->DataTable().CreateDataTable("DR" + std::string(Row::kTableName));
    ASSERT_NE(table, nullptr);
    const fs::path path = DataFilesDir() / (std::string(Row::kTableName) + ".bytes");
    const std::string text = ReadText(path);
    const fw::Asset asset(path.string(), std::vector<std::uint8_t>(text.begin(), text.end()));
    ASSERT_TRUE(SplitDataTableAsset(asset, [&](fw::DataTableComponent::RowInput row) {
      return std::visit([&](auto input) { return table->AddDataRow(input); }, row);
    })) << path;
  }

  // Frames of the engine at `dt` seconds of wall clock each (game time is that times the speed).
  void Step(int frames = 1, float dt = kFrame) {
    for (int i = 0; i < frames; ++i) {
      clock_.AdvanceSeconds(dt);
      engine_.Tick(dt);
    }
  }
  // Steps until `done` or the frame budget runs out; answers `done()`.
  bool StepUntil(const std::function<bool()>& done, int maxFrames = 600) {
    for (int i = 0; i < maxFrames && !done(); ++i) Step();
    return done();
  }

  LevelSceneManager& Scene() { return *LevelSceneManager::I(); }
  EnemySpawner& Spawner() { return *Scene().GetEnemySpawner(); }
  Player* Hero() { return Scene().GetPlayer(); }

  // Loads the field as a battle's start does and waits for it.
  bool LoadField(const std::string& background = "grassland") {
    bool loaded = false;
    Scene().LoadLevelScene(background, [&loaded] { loaded = true; });
    return StepUntil([&] { return loaded; });
  }
  // A loaded field with the hero at 100 HP, shown for a wave.
  void StartWave() {
    ASSERT_TRUE(LoadField());
    Hero()->InitStatus(100, 100, 0);
    Hero()->StartBattle({});
    game_.SetInBattle(true);
  }

  const DRMonster& Monster(int id) {
    const DRMonster* row = framework_->DataTable().GetDataTable<DRMonster>()->GetDataRow(id);
    EXPECT_NE(row, nullptr) << id;
    return *row;
  }
  // A monster built from the shipped template under the spawner, initialised from its row at a
  // place (no abilities attached, difficulty factor 1).
  Enemy& Place(int monsterId, eng::Vector2 at, eng::Vector2 difficulty = {1, 1}) {
    eng::GameObject* object = eng::Instantiate(engine_.GetScene(), Spawner().enemyTemplate, Spawner().gameObject());
    Enemy* enemy = object ? object->GetComponent<Enemy>() : nullptr;
    EXPECT_NE(enemy, nullptr);
    enemy->Init(Monster(monsterId), at, difficulty, {1, 1}, 1, true, 0, 0);
    return *enemy;
  }
  // The hero's position as a 2D point.
  eng::Vector2 HeroAt() {
    const eng::Vector3 p = Hero()->transform()->position();
    return {p.x, p.y};
  }

  static fs::path MakeTempDir() {
    std::string pattern = (fs::temp_directory_path() / "ashgrave-battle-XXXXXX").string();
    return mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
  }

  fs::path dir_ = MakeTempDir();
  eng::ManualClock clock_{0};
  eng::ScriptedRandom random_;
  eng::Engine engine_{&clock_, &random_};
  std::unique_ptr<fw::Framework> framework_;
  RecordingGame game_;
};

}  // namespace ashgrave::testing_field
