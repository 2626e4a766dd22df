#pragma once
// One ability linked to an advanced form in the advance choice: its quality frame and icon, and a
// lock with the base level that unlocks it while the player's base level is below it.

#include <nlohmann/json_fwd.hpp>
#include <optional>

#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/Ref.h"

namespace ashgrave {

class ItemAdvanceAbilityItem final : public eng::Behaviour {
 public:
  // A linked ability without an unlock level (no pair of the item names it) shows locked, with no level.
  void RefreshDisplay(int abilityId, bool unlocked, std::optional<int> unlockLevel);

  int AbilityId() const { return _abilityId; }
  bool LockShown() const;
  eng::Label* UnlockDescription() const { return unlockDescription.Get(); }
  eng::Button* AbilityButton() const { return abilityButton.Get(); }

  // "abilityBackgroundIcon", "abilityIcon", "lockRoot", "unlockDescription", "abilityButton".
  void Load(const nlohmann::json& props, const eng::TemplateContext& ctx) override;

 private:
  eng::Ref<eng::Image> abilityBackgroundIcon;
  eng::Ref<eng::Image> abilityIcon;
  eng::Ref<eng::GameObject> lockRoot;
  eng::Ref<eng::Label> unlockDescription;
  eng::Ref<eng::Button> abilityButton;
  int _abilityId = 0;
};

}  // namespace ashgrave
