/*
 * Declares a form whose only control is a close button.
 */
#pragma once
// The daily challenge's rules.

#include "engine/Button.h"
#include "engine/Ref.h"
#include "game/ui_base/VGuiForm.h"

namespace ashgrave {

class ChallengeInfoForm final : public VGuiForm {
 public:
  // Replaces the base form's choice of animation with a pop-up combined with a fade.
  UIAnimationTypes AnimationType() const override { return UIAnimationTypes::PopupAndFade; }

  // "closeButton".
  void Load(const nlohmann::json& props, const eng::TemplateContext& ctx) override;

 protected:
  void OnInit(void* userData) override;

 private:
  eng::Ref<eng::Button> closeButton;
};

}  // namespace ashgrave
