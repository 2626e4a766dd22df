#include "game/battle_ui/GameForm.h"

#include <nlohmann/json.hpp>

#include "engine/ClassRegistry.h"
#include "engine/Format.h"
#include "engine/Log.h"
#include "engine/Numbers.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "framework/BaseComponent.h"
#include "framework/ResourceComponent.h"
#include "game/backpack/BackpackHooks.h"
#include "game/backpack/GameKnapsack.h"
#include "game/battle/GameBase.h"
#include "game/battle/GameFormParam.h"
#include "game/services/TrackHelper.h"
#include "game/shell/GameEntry.h"
#include "game/shell/TimerComponent.h"
#include "game/shell/procedures/ProcedureGame.h"
#include "game/ui_base/AssetUtility.h"
#include "game/ui_base/MessageExtension.h"
#include "game/ui_base/UIFormUserData.h"

namespace ashgrave {

ENG_REGISTER_CLASS(eng::Component, "Ashgrave.GameForm", GameForm);

void GameForm::Load(const nlohmann::json& props, const eng::TemplateContext& ctx) {
  VGuiForm::Load(props, ctx);
  ctx.Bind(props, "roundText", _roundText);
  ctx.Bind(props, "coinText", _coinText);
  ctx.Bind(props, "healthText", _healthText);
  ctx.Bind(props, "expText", _expText);
  ctx.Bind(props, "knapsackRoot", _knapsackRoot);
  ctx.Bind(props, "refreshButton", _refreshButton);
  ctx.Bind(props, "startButton", _startButton);
}

void GameForm::OnInit(void* userData) {
  VGuiForm::OnInit(userData);
  // The backpack saves and adds abilities through the battle it is part of.
  if (!BackpackHooks::SaveLevelRecord)
    BackpackHooks::SaveLevelRecord = [] {
      if (GameBase* game = ProcedureGame::CurrentGame()) game->SaveLevelRecord();
    };
  if (!BackpackHooks::AddAbility)
    BackpackHooks::AddAbility = [](int abilityId) {
      if (GameBase* game = ProcedureGame::CurrentGame()) game->GetAbilityCenter().AddAbility(abilityId, false, false);
    };
  if (eng::Button* b = _refreshButton.Get()) b->onClick.AddListener(this, [this] { OnRefreshButtonClick(); });
  if (eng::Button* b = _startButton.Get()) b->onClick.AddListener(this, [this] { OnStartButtonClick(); });
}

void GameForm::OnOpen(void* userData) {
  VGuiForm::OnOpen(userData);
  const GameFormParam* param = UserDataAs<GameFormParam>(userData);
  HostKnapsack(param ? param->KnapsackInitialSize : Int2{3, 3});
}

void GameForm::HostKnapsack(Int2 initialSize) {
  GameKnapsack* knapsack = _seam.Get();
  if (!knapsack) {
    fw::ResourceComponent* resources = GameEntry::Resource();
    const fw::AssetPtr asset =
        resources ? resources->LoadAssetNow(AssetUtility::GetTemplateAsset("GameKnapsack")) : nullptr;
    eng::GameObject* parent = _knapsackRoot ? _knapsackRoot.Get() : gameObject();
    eng::GameObject* object =
        asset && asset->JsonShared() ? eng::Instantiate(gameObject()->scene(), asset->JsonShared(), parent) : nullptr;
    knapsack = object ? object->GetComponent<GameKnapsack>() : nullptr;
    if (!knapsack) {
      eng::log::Warning("The backpack can not be made; the battle form goes on without it.");
      if (object) gameObject()->scene().Destroy(object);
      return;
    }
    _seam.Bind(knapsack);
    _knapsack = &_seam;
    ReplaceTextToLocalization();  // the backpack's own labels came after the form's
  }
  knapsack->InitKnapsack(initialSize, GameFormRectInfo{});
  knapsack->Hide();
}

void GameForm::OnRefreshButtonClick() {
  GameBase* game = ProcedureGame::CurrentGame();
  GameKnapsack* knapsack = _seam.Get();
  if (!game || !knapsack || !_inBackpack) return;
  if (!game->ConsumeSliverCoinByRefresh()) {
    MessageExtension::ShowTitleMessage("Common.CurrencyNotEnough", true);
    return;
  }
  knapsack->RefreshItems(false, false, false);
  TrackHelper::levelActionRefresh();
}

void GameForm::OnStartButtonClick() {
  GameBase* game = ProcedureGame::CurrentGame();
  if (!game || !_inBackpack) return;
  // Pending expansion pieces count as placed.
  if (Knapsack()->PlacedItems().empty()) {
    MessageExtension::ShowTitleMessage("Message.CarryEquipment", true);
    return;
  }
  game->StartBattle();
}

void GameForm::SetText(const eng::Ref<eng::Label>& label, const std::string& text) {
  if (eng::Label* l = label.Get()) l->set_text(text);
}

void GameForm::RefreshExpLevel(int currentExp, int nextLevelExpNeed, int currentLevel) {
  SetText(_expText, eng::Format("Lv.{0}  {1}/{2}", currentLevel, currentExp, nextLevelExpNeed));
}

void GameForm::RefreshSliverCoin(int coins, int refreshPrice) {
  SetText(_coinText, eng::Format("{0}  ({1})", coins, refreshPrice));
}

void GameForm::RefreshPlayerHealth(int health, int healthMax, int armor) {
  SetText(_healthText, armor > 0 ? eng::Format("{0}/{1} +{2}", health, healthMax, armor)
                                 : eng::Format("{0}/{1}", health, healthMax));
}

void GameForm::RefreshRound(int round, int roundMax) { SetText(_roundText, eng::Format("{0}/{1}", round, roundMax)); }

void GameForm::StartBackpack(bool /*immediately*/, bool comeback) {
  _inBackpack = true;
  _paused = false;
  if (GameKnapsack* knapsack = _seam.Get()) knapsack->Show(comeback);
}

void GameForm::StartBattle() {
  _inBackpack = false;
  if (GameKnapsack* knapsack = _seam.Get()) knapsack->Hide();
}

void GameForm::Pause() { _paused = true; }

std::int64_t GameForm::ChestCoinDelayMs(float gameSpeed) {
  return eng::num::TruncToInt64(1000.0 / static_cast<double>(gameSpeed > 0 ? gameSpeed : 1.0f));
}

void GameForm::PlayChestAnimation(eng::Vector2 worldPosition) {
  TimerComponent* timer = GameEntry::Timer();
  if (!timer) return;
  if (_chestCoinTimer) timer->CancelTimer(*_chestCoinTimer);
  const fw::BaseComponent* base = GameEntry::Base();
  _chestCoinTimer = timer->AddOnceTimer(ChestCoinDelayMs(base ? base->GameSpeed() : 1.0f), [this, worldPosition] {
    _chestCoinTimer.reset();
    if (GameBase* game = ProcedureGame::CurrentGame())
      if (IEffects* effects = game->Seams().effects) effects->PlayGoldenCoin(worldPosition, 7, 0.5f);
  });
}

void GameForm::OnClose(bool isShutdown, void* userData) {
  if (_chestCoinTimer)
    if (TimerComponent* timer = GameEntry::Timer()) timer->CancelTimer(*_chestCoinTimer);
  _chestCoinTimer.reset();
  VGuiForm::OnClose(isShutdown, userData);
}

void GameForm::ShowBossTitle() {}

}  // namespace ashgrave
