#include "game/battle_ui/GameForm.h"

#include <nlohmann/json.hpp>

#include "engine/ClassRegistry.h"
#include "engine/Format.h"
#include "engine/Template.h"

namespace ashgrave {

ENG_REGISTER_CLASS(eng::Component, "Ashgrave.GameForm", GameForm);

void GameForm::Load(const nlohmann::json& props, const eng::TemplateContext& ctx) {
  VGuiForm::Load(props, ctx);
  ctx.Bind(props, "roundText", _roundText);
  ctx.Bind(props, "coinText", _coinText);
  ctx.Bind(props, "healthText", _healthText);
  ctx.Bind(props, "expText", _expText);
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

void GameForm::StartBackpack(bool, bool) {
  _inBackpack = true;
  _paused = false;
}

void GameForm::StartBattle() { _inBackpack = false; }

void GameForm::Pause() { _paused = true; }

void GameForm::PlayChestAnimation(eng::Vector2) {}

void GameForm::ShowBossTitle() {}

}  // namespace ashgrave
