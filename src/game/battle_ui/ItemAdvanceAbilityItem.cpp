/*
 * Shows one ability in the advance choice: the refresh stores the id and sets the lock and its
 * text first, then uses the ability's table row to choose the pictures.
 */
#include "game/battle_ui/ItemAdvanceAbilityItem.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/ClassRegistry.h"
#include "engine/GameObject.h"
#include "engine/Template.h"
#include "game/battle_ui/PopupSupport.h"
#include "game/data/DRAbility.h"
#include "game/menus/MenuWidgets.h"
#include "game/ui_base/AssetUtility.h"

namespace ashgrave {

ENG_REGISTER_CLASS(eng::Component, "Ashgrave.ItemAdvanceAbilityItem", ItemAdvanceAbilityItem);

void ItemAdvanceAbilityItem::Load(const nlohmann::json& props, const eng::TemplateContext& ctx) {
  eng::Behaviour::Load(props, ctx);
  ctx.Bind(props, "abilityBackgroundIcon", abilityBackgroundIcon);
  ctx.Bind(props, "abilityIcon", abilityIcon);
  ctx.Bind(props, "lockRoot", lockRoot);
  ctx.Bind(props, "unlockDescription", unlockDescription);
  ctx.Require(props, "abilityButton", abilityButton);
}

void ItemAdvanceAbilityItem::RefreshDisplay(int abilityId, bool unlocked, std::optional<int> unlockLevel) {
  _abilityId = abilityId;
  menus::SetActive(lockRoot, !unlocked);
  // The text is written on each refresh, so a reused widget drops its old one: locked with level 5
  // formats 5, while unlocked or without a level gives an empty text.
  if (eng::Label* text = unlockDescription.Get())
    text->set_text(!unlocked && unlockLevel ? menus::LocalizedFormat("ItemAdvance.LevelUnlock", *unlockLevel) : "");
  const DRAbility* row = PopupSupport::AbilityRow(abilityId);
  // An id without a row leaves both pictures as they were, though the id, lock and text have
  // already changed.
  if (!row) return;
  menus::LoadSprite(abilityBackgroundIcon.Get(), AssetUtility::GetEquippedItemFrameAsset(row->Quality()));
  PopupSupport::LoadIcon(abilityIcon.Get(), AssetUtility::GetAbilityIconAsset(std::to_string(abilityId)));
}

// Reads the lock object's own active flag, so a hidden parent does not matter; without a bound
// lock it is false.
bool ItemAdvanceAbilityItem::LockShown() const {
  const eng::GameObject* lock = lockRoot.Get();
  return lock && lock->activeSelf();
}

}  // namespace ashgrave
