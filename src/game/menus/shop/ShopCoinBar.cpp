/*
 * Fills the coin bar's product widgets from one free Money offer and a fixed table of Gem-priced
 * ones. RefreshDisplay gives each widget its offer by position and then sets the notification dot;
 * buying is left to the widgets.
 */
#include "game/menus/shop/ShopCoinBar.h"

#include <nlohmann/json.hpp>

#include "engine/ClassRegistry.h"
#include "engine/Template.h"
#include "game/data/ConfigHelper.h"
#include "game/menus/MenuWidgets.h"
#include "game/progress/PersistentDataComponent.h"
#include "game/progress/PersistentDataExtension.h"
#include "game/shell/GameEntry.h"

namespace ashgrave {

ENG_REGISTER_CLASS(eng::Component, "Ashgrave.ShopCoinBar", ShopCoinBar);

// Entry n is shown by widget n + 1, because widget 0 holds the free offer. A new entry needs the
// array size changed here and in the class, and another widget in the template.
const std::array<ShopProductInfo, 2> ShopCoinBar::_coinProductInfo = {
    ShopProductInfo{{CurrencyTypes::Money, 0, 2500}, PriceTypes::Gem, 500, 10, false},
    ShopProductInfo{{CurrencyTypes::Money, 0, 10000}, PriceTypes::Gem, 1500, 10, false}};

void ShopCoinBar::Load(const nlohmann::json& props, const eng::TemplateContext& ctx) {
  eng::Behaviour::Load(props, ctx);
  ctx.Require(props, "shopProducts", shopProducts);
  ctx.Bind(props, "notify", notify);
}

bool ShopCoinBar::NotifyShown() const {
  const eng::GameObject* dot = notify.Get();
  return dot && dot->activeSelf();
}

void ShopCoinBar::RefreshDisplay() {
  // Built on the first refresh and then kept, so the configured quantity is read once per bar.
  // Only Product is set; the other fields keep their defaults.
  if (!_freeMoneyProductInfo) {
    ShopProductInfo info;
    info.Product = {CurrencyTypes::Money, 0, ConfigHelper::getAdMoneyRewardQuantity()};
    _freeMoneyProductInfo = info;
  }
  for (size_t i = 0; i < shopProducts.size(); ++i) {
    ShopProduct* widget = shopProducts[i].Get();
    if (!widget) continue;
    // The test for i == 0 comes first because i - 1 on an unsigned 0 would wrap to a huge index.
    // With two entries, widgets 0 to 2 are shown and widget 3 onwards is hidden.
    const bool hasEntry = i == 0 || i - 1 < _coinProductInfo.size();
    widget->gameObject()->SetActive(hasEntry);
    if (!hasEntry) continue;
    widget->Show(i == 0 ? *_freeMoneyProductInfo : _coinProductInfo[i - 1]);
  }
  RefreshNotify();
}

void ShopCoinBar::RefreshNotify() {
  PersistentDataComponent* data = GameEntry::PersistentData();
  // Without persistent data the dot is switched off rather than left in its last state.
  menus::SetActive(notify, data && PersistentDataExtension::HasFreeMoney(*data));
}

}  // namespace ashgrave
