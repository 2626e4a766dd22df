/*
 * Fills one pooled line of a chest's contents, turning the numeric item type into an icon name and
 * the quantity into text. A line is switched on by Show and off by Hide, so the same cell can be
 * filled again later.
 */
#include "game/menus/battle/PassLevelChestDetailCell.h"

#include "engine/ClassRegistry.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/Template.h"
#include "game/data/Enums.h"
#include "game/menus/MenuWidgets.h"
#include "game/ui_base/AssetUtility.h"

namespace ashgrave {

ENG_REGISTER_CLASS(eng::Component, "Ashgrave.PassLevelChestDetailCell", PassLevelChestDetailCell);

void PassLevelChestDetailCell::Load(const nlohmann::json& props, const eng::TemplateContext& ctx) {
  eng::Behaviour::Load(props, ctx);
  ctx.Require(props, "itemIcon", itemIcon);
  ctx.Require(props, "quantityText", quantityText);
}

std::string PassLevelChestDetailCell::IconName(int itemType) {
  // The two enums share one number range, split at 4: type 2 is cast straight to a currency, while
  // type 5 becomes Quality 2, shown as "Fragment_B".
  if (itemType < 4) return EnumToString(static_cast<CurrencyTypes>(itemType));
  return "Fragment_" + EnumToString(static_cast<Quality>(itemType - 3));
}

void PassLevelChestDetailCell::Show(int itemType, int quantity) {
  _itemType = itemType;
  gameObject()->SetActive(true);
  menus::LoadSprite(itemIcon.Get(), AssetUtility::GetCurrencyIconAsset(IconName(itemType)),
                    [](eng::Image& image) { menus::SetSizeWithSprite(image, 70); });
  if (eng::Label* label = quantityText.Get()) label->set_text(eng::Format("x{0}", quantity));
}

void PassLevelChestDetailCell::Hide() { gameObject()->SetActive(false); }

}  // namespace ashgrave
