/*
 * Binds one chest button's widgets from its template and repaints them from a state and round the
 * caller supplies; whether the chest can be claimed is not worked out here.
 */
#include "game/menus/battle/PassLevelChest.h"

#include "engine/ClassRegistry.h"
#include "engine/GameObject.h"
#include "engine/Template.h"
#include "game/menus/MenuWidgets.h"

namespace ashgrave {

ENG_REGISTER_CLASS(eng::Component, "Ashgrave.PassLevelChest", PassLevelChest);

void PassLevelChest::Load(const nlohmann::json& props, const eng::TemplateContext& ctx) {
  eng::Behaviour::Load(props, ctx);
  ctx.Bind(props, "chestIcon", chestIcon);
  ctx.Bind(props, "roundText", roundText);
  ctx.Require(props, "rewardButton", rewardButton);
  ctx.Bind(props, "redDot", redDot);
  eng::ReadProperty(props, "closeChest", closeChest);
  eng::ReadProperty(props, "openChest", openChest);
}

void PassLevelChest::RefreshDisplay(int state, int round) {
  _state = state;
  menus::SetActive(redDot, state == Claimable);
  // Locked and Claimable share the closed sprite, so only the red dot tells them apart: state 1 is
  // closed with a dot, state 2 open without one.
  menus::LoadSprite(chestIcon.Get(), state == Claimed ? openChest : closeChest);
  if (eng::Label* label = roundText.Get()) label->set_text(menus::LocalizedFormat("Main.RoundNumber", round));
}

bool PassLevelChest::RedDotShown() const {
  const eng::GameObject* dot = redDot.Get();
  return dot && dot->activeSelf();
}

}  // namespace ashgrave
