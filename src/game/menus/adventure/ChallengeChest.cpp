/*
 * Draws one chest from a state and a score that the caller works out; it keeps the state for
 * reading back but decides nothing itself.
 */
#include "game/menus/adventure/ChallengeChest.h"

#include "engine/ClassRegistry.h"
#include "engine/GameObject.h"
#include "engine/Template.h"
#include "game/menus/MenuWidgets.h"

namespace ashgrave {

ENG_REGISTER_CLASS(eng::Component, "Ashgrave.ChallengeChest", ChallengeChest);

void ChallengeChest::Load(const nlohmann::json& props, const eng::TemplateContext& ctx) {
  eng::Behaviour::Load(props, ctx);
  ctx.Bind(props, "chestIcon", chestIcon);
  ctx.Bind(props, "scoreText", scoreText);
  ctx.Require(props, "rewardButton", rewardButton);
  ctx.Bind(props, "redDot", redDot);
  eng::ReadProperty(props, "closeChest", closeChest);
  eng::ReadProperty(props, "openChest", openChest);
}

// State 0 is not reached, 1 ready to claim and 2 claimed. Only 1 shows the dot, and only 2 the
// open sprite.
void ChallengeChest::RefreshDisplay(int state, int score) {
  _state = state;
  menus::SetActive(redDot, state == 1);
  menus::LoadSprite(chestIcon.Get(), state == 2 ? openChest : closeChest);
  if (eng::Label* label = scoreText.Get()) label->set_text(std::to_string(score));
}

}  // namespace ashgrave
