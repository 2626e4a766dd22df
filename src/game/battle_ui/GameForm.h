#pragma once
// The battle form for now: the round, the battle coins with the refresh price, the hero's health and
// the battle level as plain labels. It takes what the battle tells it; the backpack, the bar of
// placed items and the controls come with the full form.

#include "engine/Label.h"
#include "engine/Ref.h"
#include "game/battle/BattleSeams.h"
#include "game/battle/BattleStandIns.h"
#include "game/ui_base/VGuiForm.h"

namespace ashgrave {

class GameForm final : public VGuiForm, public IGameForm {
 public:
  void RefreshExpLevel(int currentExp, int nextLevelExpNeed, int currentLevel) override;
  void RefreshSliverCoin(int coins, int refreshPrice) override;
  void RefreshPlayerHealth(int health, int healthMax, int armor) override;
  void RefreshRound(int round, int roundMax) override;
  void StartBackpack(bool immediately, bool comeback) override;
  void StartBattle() override;
  void Pause() override;
  void PlayChestAnimation(eng::Vector2 worldPosition) override;
  void ShowBossTitle() override;
  // Until a backpack is given, one with nothing placed.
  IKnapsack* Knapsack() override { return _knapsack ? _knapsack : &_standInKnapsack; }
  void SetKnapsack(IKnapsack* knapsack) { _knapsack = knapsack; }

  bool InBackpackPhase() const { return _inBackpack; }
  bool Paused() const { return _paused; }

  // "roundText", "coinText", "healthText", "expText": paths of labels of the template.
  void Load(const nlohmann::json& props, const eng::TemplateContext& ctx) override;

 private:
  static void SetText(const eng::Ref<eng::Label>& label, const std::string& text);

  eng::Ref<eng::Label> _roundText;
  eng::Ref<eng::Label> _coinText;
  eng::Ref<eng::Label> _healthText;
  eng::Ref<eng::Label> _expText;
  IKnapsack* _knapsack = nullptr;
  StandInKnapsack _standInKnapsack;
  bool _inBackpack = false;
  bool _paused = false;
};

}  // namespace ashgrave
