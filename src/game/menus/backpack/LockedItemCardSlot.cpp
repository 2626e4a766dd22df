/*
 * Shows a loadout place that holds no item, with the level text visible only while the slot is
 * still locked. Show and Hide change IsActive together with the game object, and the backpack
 * panel takes a slot for reuse only when that flag is false.
 */
#include "game/menus/backpack/LockedItemCardSlot.h"

#include <nlohmann/json.hpp>

#include "engine/ClassRegistry.h"
#include "engine/GameObject.h"
#include "engine/Template.h"
#include "game/menus/MenuWidgets.h"

namespace ashgrave {

ENG_REGISTER_CLASS(eng::Component, "Ashgrave.LockedItemCardSlot", LockedItemCardSlot);

void LockedItemCardSlot::Load(const nlohmann::json& props, const eng::TemplateContext& ctx) {
  eng::Behaviour::Load(props, ctx);
  ctx.Bind(props, "unlockText", unlockText);
}

void LockedItemCardSlot::Show(bool slotUnlocked, int unlockLevel) {
  IsActive = true;
  gameObject()->SetActive(true);
  if (eng::Label* text = unlockText.Get()) {
    text->gameObject()->SetActive(!slotUnlocked);
    text->set_text(menus::LocalizedFormat("Common.PassLevelUnlock", unlockLevel));
  }
}

void LockedItemCardSlot::Hide() {
  IsActive = false;
  gameObject()->SetActive(false);
}

}  // namespace ashgrave
