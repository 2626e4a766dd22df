/*
 * Closes the rules page when its button is tapped, after playing the close sound.
 */
#include "game/menus/adventure/ChallengeInfoForm.h"

#include <nlohmann/json.hpp>

#include "engine/ClassRegistry.h"
#include "engine/Template.h"
#include "game/menus/MenuWidgets.h"

namespace ashgrave {

ENG_REGISTER_CLASS(eng::Component, "Ashgrave.ChallengeInfoForm", ChallengeInfoForm);

void ChallengeInfoForm::Load(const nlohmann::json& props, const eng::TemplateContext& ctx) {
  VGuiForm::Load(props, ctx);
  ctx.Require(props, "closeButton", closeButton);
}

void ChallengeInfoForm::OnInit(void* userData) {
  VGuiForm::OnInit(userData);
  // The listener is added in OnInit, not at each opening, so that one tap does not run it several
  // times.
  if (eng::Button* b = closeButton.Get())
    b->onClick.AddListener(this, [this] {
      menus::PlayClick(10002);
      ImmediatelyClose();
    });
}

}  // namespace ashgrave
