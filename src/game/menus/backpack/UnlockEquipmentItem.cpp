/*
 * Draws one item as a line with frame, picture and name, all looked up from the item's table row.
 * Show activates the object and Hide deactivates it, and the owning form reads that state to tell
 * used lines from free ones.
 */
#include "game/menus/backpack/UnlockEquipmentItem.h"

#include <nlohmann/json.hpp>

#include "engine/ClassRegistry.h"
#include "engine/GameObject.h"
#include "engine/Template.h"
#include "framework/DataTableComponent.h"
#include "game/data/DRItem.h"
#include "game/menus/MenuWidgets.h"
#include "game/shell/GameEntry.h"
#include "game/ui_base/AssetUtility.h"
#include "game/util/LocalizationUtility.h"

namespace ashgrave {

ENG_REGISTER_CLASS(eng::Component, "Ashgrave.UnlockEquipmentItem", UnlockEquipmentItem);

void UnlockEquipmentItem::Load(const nlohmann::json& props, const eng::TemplateContext& ctx) {
  eng::Behaviour::Load(props, ctx);
  ctx.Bind(props, "background", background);
  ctx.Bind(props, "icon", icon);
  ctx.Bind(props, "itemName", itemName);
}

void UnlockEquipmentItem::Show(int itemId) {
  _itemId = itemId;
  // Activated before the row lookup, so the line counts as taken even when the id has no row.
  gameObject()->SetActive(true);
  const fw::DataTableComponent* tables = GameEntry::DataTable();
  const auto* items = tables ? tables->GetDataTable<DRItem>() : nullptr;
  const DRItem* row = items ? items->GetDataRow(itemId) : nullptr;
  if (!row) return;
  if (eng::Label* label = itemName.Get())
    label->set_text(menus::Localized(LocalizationUtility::GetItemNameKey(row->Name())));
  // Copied into the callback by value, so applying the scale needs neither the row nor this call's
  // locals.
  const eng::Vector3 scale{row->IconScale().x, row->IconScale().y, 0};
  menus::LoadSprite(icon.Get(), AssetUtility::GetItemDisplayAsset(row->Name(), 1),
                    [scale](eng::Image& image) { image.gameObject()->transform()->set_localScale(scale); });
  menus::LoadSprite(background.Get(), AssetUtility::GetEquippedItemFrameAsset(row->Quality()));
}

void UnlockEquipmentItem::Hide() { gameObject()->SetActive(false); }

}  // namespace ashgrave
