#pragma once
// A loadout place without an item: empty when its slot is unlocked, else with the level that opens it.

#include "engine/Component.h"
#include "engine/Label.h"
#include "engine/Ref.h"

namespace ashgrave {

class LockedItemCardSlot final : public eng::Behaviour {
 public:
  bool IsActive = false;

  void Show(bool slotUnlocked, int unlockLevel);
  void Hide();
  eng::Label* UnlockText() const { return unlockText.Get(); }

  // "unlockText".
  void Load(const nlohmann::json& props, const eng::TemplateContext& ctx) override;

 private:
  eng::Ref<eng::Label> unlockText;
};

}  // namespace ashgrave
