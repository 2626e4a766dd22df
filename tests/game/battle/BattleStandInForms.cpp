// The stand-in revive, battle-end and level-up forms of the battle tests: they keep the records
// they were opened with (OpenedRecords).

#include <memory>

#include "engine/ClassRegistry.h"
#include "game/battle/BattleFixture.h"

namespace ashgrave::testing_battle {
namespace {

class ComebackStandIn : public VGuiForm {
 protected:
  void OnOpen(void* userData) override {
    VGuiForm::OnOpen(userData);
    const auto* param = UserDataAs<ComebackFormParam>(userData);
    if (param) OpenedRecords::Get().comeback.push_back(std::make_shared<ComebackFormParam>(*param));
  }
};
ENG_REGISTER_CLASS(eng::Component, "AshgraveTest.ComebackStandIn", ComebackStandIn);

class GameEndStandIn : public VGuiForm {
 protected:
  void OnOpen(void* userData) override {
    VGuiForm::OnOpen(userData);
    if (const auto* param = UserDataAs<GameEndFormParam>(userData)) OpenedRecords::Get().gameEnd.push_back(*param);
  }
};
ENG_REGISTER_CLASS(eng::Component, "AshgraveTest.GameEndStandIn", GameEndStandIn);

// The level-up form: the levels it was opened with and those added while it is open.
class UpgradeStandIn : public VGuiForm, public IUpgradeForm {
 public:
  void AddPendingCount(int count) override { OpenedRecords::Get().levelUps.push_back(-count); }

 protected:
  void OnOpen(void* userData) override {
    VGuiForm::OnOpen(userData);
    if (const auto* param = UserDataAs<UpgradeFormParam>(userData))
      OpenedRecords::Get().levelUps.push_back(param->Count);
  }
};
ENG_REGISTER_CLASS(eng::Component, "AshgraveTest.UpgradeStandIn", UpgradeStandIn);

}  // namespace
}  // namespace ashgrave::testing_battle
