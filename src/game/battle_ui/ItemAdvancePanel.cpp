/*
 * Fills one side of the choice between two advanced forms. RefreshDisplay looks up the advanced
 * row by id, sets the picture, the name and the form's own ability, then pairs the linked
 * abilities with the layout's ability items. LinkedLines works out those pairs as plain data and
 * asks UnlockLevelOf for the level each ability needs. RefreshDisplay also remembers the form it
 * was given, so a tap on an ability item travels through OnAbilityButtonClick back to that form,
 * which shows the description.
 */
#include "game/battle_ui/ItemAdvancePanel.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/ClassRegistry.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Template.h"
#include "framework/DataTableComponent.h"
#include "game/battle_ui/ItemAdvanceForm.h"
#include "game/battle_ui/PopupSupport.h"
#include "game/data/DRAbility.h"
#include "game/data/DRAdvancedItem.h"
#include "game/data/DRItem.h"
#include "game/menus/MenuWidgets.h"
#include "game/progress/PersistentDataComponent.h"
#include "game/progress/PersistentDataExtension.h"
#include "game/shell/GameEntry.h"
#include "game/ui_base/AssetUtility.h"
#include "game/util/LocalizationUtility.h"

namespace ashgrave {

ENG_REGISTER_CLASS(eng::Component, "Ashgrave.ItemAdvancePanel", ItemAdvancePanel);

namespace {
// The description bubble shows this far above the tapped ability.
constexpr float kDescriptionOffset = 50;
}  // namespace

// A linear scan, so if two pairs name the same ability the earlier one decides; an ability that no
// pair names gives nullopt, not level 0.
std::optional<int> ItemAdvancePanel::UnlockLevelOf(std::span<const Int2> abilities, int abilityId) {
  for (const Int2& pair : abilities)
    if (pair.y == abilityId) return pair.x;
  return std::nullopt;
}

std::vector<ItemAdvancePanel::LinkedLine> ItemAdvancePanel::LinkedLines(std::span<const Int2> abilities,
                                                                        std::span<const int> linked, int baseLevel,
                                                                        size_t slots) {
  std::vector<LinkedLine> lines;
  for (int id : linked) {
    if (lines.size() >= slots) break;
    LinkedLine line;
    line.abilityId = id;
    line.unlockLevel = UnlockLevelOf(abilities, id);
    line.unlocked = line.unlockLevel && baseLevel >= *line.unlockLevel;
    lines.push_back(line);
  }
  return lines;
}

void ItemAdvancePanel::Load(const nlohmann::json& props, const eng::TemplateContext& ctx) {
  eng::Behaviour::Load(props, ctx);
  ctx.Bind(props, "equipmentIcon", equipmentIcon);
  ctx.Bind(props, "equipmentName", equipmentName);
  ctx.Bind(props, "abilityBackgroundIcon", abilityBackgroundIcon);
  ctx.Bind(props, "abilityIcon", abilityIcon);
  ctx.Bind(props, "abilityDescription", abilityDescription);
  ctx.Bind(props, "abilityItems", abilityItems);
}

void ItemAdvancePanel::RefreshDisplay(ItemAdvanceForm& form, const DRItem& item, int advancedId) {
  _itemAdvanceForm = &form;
  _advancedId = advancedId;
  const fw::DataTableComponent* tables = GameEntry::DataTable();
  const auto* advancedTable = tables ? tables->GetDataTable<DRAdvancedItem>() : nullptr;
  const DRAdvancedItem* advanced = advancedTable ? advancedTable->GetDataRow(advancedId) : nullptr;
  if (!advanced) {
    eng::log::Error("Item {0} names advanced form {1}, which has no row.", item.Id(), advancedId);
    return;
  }
  // The native size comes from the sprite, so the resize sits in the load callback and not after
  // this call.
  menus::LoadSprite(equipmentIcon.Get(), AssetUtility::GetItemDisplayAsset(advanced->Name()),
                    [](eng::Image& image) { image.SetNativeSize(); });
  if (eng::Label* label = equipmentName.Get())
    label->set_text(menus::Localized(LocalizationUtility::GetItemNameKey(advanced->Name())));
  if (const DRAbility* ability = PopupSupport::AbilityRow(advanced->Ability())) {
    menus::LoadSprite(abilityBackgroundIcon.Get(), AssetUtility::GetEquippedItemFrameAsset(ability->Quality()));
    PopupSupport::LoadIcon(abilityIcon.Get(), AssetUtility::GetAbilityIconAsset(std::to_string(ability->Id())));
    if (eng::Label* label = abilityDescription.Get()) label->set_text(ItemAdvanceForm::AbilityDescription(*ability));
  }
  PersistentDataComponent* data = GameEntry::PersistentData();
  // Without persistent data the panel counts the item as base level 1, so only abilities that
  // unlock at level 1 or lower show as unlocked.
  const int baseLevel = data ? PersistentDataExtension::GetItemBaseLevel(*data, item.Id()) : 1;
  const std::vector<LinkedLine> lines =
      LinkedLines(item.Abilities(), advanced->LinkedAbility(), baseLevel, abilityItems.size());
  for (size_t i = 0; i < abilityItems.size(); ++i) {
    ItemAdvanceAbilityItem* abilityItem = abilityItems[i].Get();
    if (!abilityItem) continue;
    // More items in the layout than linked abilities: the surplus hides rather than showing stale data.
    abilityItem->gameObject()->SetActive(i < lines.size());
    if (i >= lines.size()) continue;
    const LinkedLine& line = lines[i];
    abilityItem->RefreshDisplay(line.abilityId, line.unlocked, line.unlockLevel);
    if (eng::Button* button = abilityItem->AbilityButton()) {
      // A refresh can run again on the same items; without this, a tap would also fire the
      // listener of the ability shown before.
      button->onClick.RemoveAllListeners();
      // The listener holds a Ref and checks it at the tap, so it does nothing once the item is
      // gone. The id is copied because `line` refers into a vector local to this call.
      eng::Ref<ItemAdvanceAbilityItem> target(abilityItem);
      const int id = line.abilityId;
      button->onClick.AddListener(this, [this, target, id] {
        if (ItemAdvanceAbilityItem* t = target.Get()) OnAbilityButtonClick(*t, id);
      });
    }
  }
}

void ItemAdvancePanel::OnAbilityButtonClick(ItemAdvanceAbilityItem& abilityItem, int abilityId) {
  ItemAdvanceForm* form = _itemAdvanceForm.Get();
  if (!form) return;
  const eng::Vector3 p = abilityItem.transform()->position();
  // An ability item at (200, 300) asks for the bubble at (200, 350).
  form->ShowAbilityDescription(p.x, p.y + kDescriptionOffset, abilityId);
}

}  // namespace ashgrave
