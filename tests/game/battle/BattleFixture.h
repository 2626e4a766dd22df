#pragma once
// A booted framework with the shipped tables (ProgressFixture), the game's procedures, frames that
// move the wall clock, and stand-in revive and battle-end forms that keep their open records.

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "engine/ClassRegistry.h"
#include "framework/ProcedureComponent.h"
#include "game/battle/BattleSeams.h"
#include "game/battle/BattleStandIns.h"
#include "game/battle/ComebackFormParam.h"
#include "game/battle/GameBase.h"
#include "game/battle/GameEndFormParam.h"
#include "game/progress/GameProgressData.h"
#include "game/progress/LevelRecordData.h"
#include "game/progress/ProgressFixture.h"
#include "game/shell/procedures/ProcedureGame.h"
#include "game/shell/procedures/ProcedureMain.h"
#include "game/shell/procedures/Procedures.h"
#include "game/ui_base/UIExtension.h"
#include "game/ui_base/VGuiForm.h"

namespace ashgrave::testing_battle {

// The open records the stand-in forms were given, newest last.
struct OpenedRecords {
  std::vector<std::shared_ptr<const ComebackFormParam>> comeback;
  std::vector<GameEndFormParam> gameEnd;
  // Counts a level-up form opened with, and (negative) counts added to it while open.
  std::vector<int> levelUps;
  static OpenedRecords& Get() {
    static OpenedRecords records;
    return records;
  }
};

class BattleFixture : public testing_progress::ProgressFixture {
 protected:
  BattleFixture() {
    OpenedRecords::Get() = {};
    const std::filesystem::path forms = dir_ / "Assets/GameMain/UI/UIForms";
    std::filesystem::create_directories(forms);
    std::ofstream(forms / "ComebackForm.prefab")
        << R"({"name": "ComebackForm", "rect": {}, "components": [{"type": "AshgraveTest.ComebackStandIn"}]})";
    std::ofstream(forms / "UpgradeForm.prefab")
        << R"({"name": "UpgradeForm", "rect": {}, "components": [{"type": "AshgraveTest.UpgradeStandIn"}]})";
    std::ofstream(forms / "GameEndForm.prefab")
        << R"({"name": "GameEndForm", "rect": {}, "components": [{"type": "AshgraveTest.GameEndStandIn"}]})";
  }
  ~BattleFixture() override {
    if (framework_) framework_->Procedure().Shutdown();
  }

  void StartProcedures() {
    ASSERT_TRUE(framework_->Procedure().Initialize(MakeProcedures(), typeid(ProcedureMain)));
    // The booted scene has a level field, but this tree has none of its pictures or templates.
    Battle().SetSeams({&standInScene_, nullptr, nullptr, nullptr});
    ASSERT_TRUE(framework_->Procedure().StartProcedure());
  }
  StandInLevelScene standInScene_;
  ProcedureGame& Battle() { return *framework_->Procedure().GetProcedure<ProcedureGame>(); }
  ProcedureMain& Menu() { return *framework_->Procedure().GetProcedure<ProcedureMain>(); }
  template <class T>
  bool IsCurrent() const {
    return dynamic_cast<T*>(framework_->Procedure().CurrentProcedure()) != nullptr;
  }
  GameBase* Game() const { return ProcedureGame::CurrentGame(); }

  // One frame of 1/60 s, game time and wall clock alike.
  void Frame(std::int64_t ms = 17) {
    clock_.AdvanceMs(ms);
    engine_.Tick(static_cast<float>(ms) / 1000.0f);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // Wall-clock time passes in frames.
  void Wait(std::int64_t ms) {
    for (std::int64_t t = 0; t < ms; t += 17) Frame();
  }
  LevelRecordData& Record() { return *Save().GetData<LevelRecordData>(); }
  GameProgressData& Progress() { return *Save().GetData<GameProgressData>(); }
};

}  // namespace ashgrave::testing_battle
