#pragma once
// The battle form for now: the round, the battle coins with the refresh price, the hero's health and
// the battle level as plain labels, the backpack with its refresh and start buttons. It takes what
// the battle tells it; the bar of placed items and the other controls come with the full form.

#include <cstdint>
#include <optional>

#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/Ref.h"
#include "game/backpack/GameKnapsackSeam.h"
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

  GameKnapsack* HostedKnapsack() const { return _seam.Get(); }
  void OnRefreshButtonClick();
  void OnStartButtonClick();

  // Wall-clock milliseconds from the chest's opening to its coins' flight: shorter at a higher battle
  // speed; a stopped game (speed 0) waits as at speed 1.
  static std::int64_t ChestCoinDelayMs(float gameSpeed);

  bool InBackpackPhase() const { return _inBackpack; }
  bool Paused() const { return _paused; }

  // "roundText", "coinText", "healthText", "expText": paths of labels of the template;
  // "knapsackRoot" where the backpack goes, "refreshButton", "startButton".
  void Load(const nlohmann::json& props, const eng::TemplateContext& ctx) override;

 protected:
  void OnInit(void* userData) override;
  void OnOpen(void* userData) override;
  void OnClose(bool isShutdown, void* userData) override;

 private:
  void HostKnapsack(Int2 initialSize);

  static void SetText(const eng::Ref<eng::Label>& label, const std::string& text);

  eng::Ref<eng::Label> _roundText;
  eng::Ref<eng::Label> _coinText;
  eng::Ref<eng::Label> _healthText;
  eng::Ref<eng::Label> _expText;
  eng::Ref<eng::GameObject> _knapsackRoot;
  eng::Ref<eng::Button> _refreshButton;
  eng::Ref<eng::Button> _startButton;
  GameKnapsackSeam _seam;
  std::optional<int> _chestCoinTimer;
  IKnapsack* _knapsack = nullptr;
  StandInKnapsack _standInKnapsack;
  bool _inBackpack = false;
  bool _paused = false;
};

}  // namespace ashgrave
