#pragma once
// One acquired ability in the pause form: its quality frame and icon; a tap shows its description
// in the form's bubble above the item.

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace ashgrave {

class DRAbility;

class AbilityItem final : public eng::Behaviour {
 public:
  using Callback = std::function<void(eng::Vector3 position, const std::string& text)>;

  bool Activity = false;

  void Init(const DRAbility& row, Callback callback);
  void Hide();
  void OnButtonClick();

  int AbilityId() const { return _abilityId.value_or(0); }
  eng::Button* ItemButton() const { return itemButton.Get(); }

  // The bubble's text: "Ability.Des." + Function for a Common ability, + Name otherwise, formatted
  // with the row's values.
  static std::string Description(const DRAbility& row);

  // "abilityBackgroundIcon", "abilityIcon", "itemButton".
  void Load(const nlohmann::json& props, const eng::TemplateContext& ctx) override;

 private:
  eng::Ref<eng::Image> abilityBackgroundIcon;
  eng::Ref<eng::Image> abilityIcon;
  eng::Ref<eng::Button> itemButton;
  // The row is looked up again by id: a copy of a table row is not kept.
  std::optional<int> _abilityId;
  Callback _callback;
};

}  // namespace ashgrave
