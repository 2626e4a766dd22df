#pragma once
// One offered ability of the level-up form: its quality frame, icon and description; a tap hands
// the card and its ability to the form.

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/Ref.h"

namespace ashgrave {

class DRAbility;

class AbilityFrame final : public eng::Behaviour {
 public:
  using Callback = std::function<void(AbilityFrame& frame, int abilityId)>;

  void Init(int abilityId, Callback callback);
  void RefreshDisplay();
  void OnButtonClick();

  int AbilityId() const { return _abilityId; }
  eng::Button* AbilityButton() const { return abilityButton.Get(); }
  std::string Text() const;

  // The card's text: "Ability.Des." + Name for an Item ability, + Function otherwise, formatted
  // with the row's values.
  static std::string Description(const DRAbility& row);

  // "background", "abilityButton", "abilityIconBackground", "abilityIcon", "abilityText".
  void Load(const nlohmann::json& props, const eng::TemplateContext& ctx) override;

 private:
  eng::Ref<eng::Image> background;
  eng::Ref<eng::Button> abilityButton;
  eng::Ref<eng::Image> abilityIconBackground;
  eng::Ref<eng::Image> abilityIcon;
  eng::Ref<eng::Label> abilityText;
  int _abilityId = 0;
  Callback _onClickCallback;
};

}  // namespace ashgrave
