/*
 * Fills a label with a buff's description and leaves placing, growing and hiding to ScaleInPopup,
 * whose ShowAt must run at each opening so that the opening tap does not close it.
 */
#include "game/menus/adventure/ChallengeBuffDetailPanel.h"

#include "engine/ClassRegistry.h"
#include "engine/Template.h"

namespace ashgrave {

ENG_REGISTER_CLASS(eng::Component, "Ashgrave.ChallengeBuffDetailPanel", ChallengeBuffDetailPanel);

void ChallengeBuffDetailPanel::Load(const nlohmann::json& props, const eng::TemplateContext& ctx) {
  ScaleInPopup::Load(props, ctx);
  ctx.Require(props, "text", text);
}

void ChallengeBuffDetailPanel::Show(float x, float y, const std::string& content) {
  ShowAt(x, y);
  if (eng::Label* label = text.Get()) label->set_text(content);
}

}  // namespace ashgrave
