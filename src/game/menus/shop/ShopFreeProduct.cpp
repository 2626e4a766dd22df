/*
 * Runs a shop offer that hands out Gem or Money, first as the free claim and then in exchange for
 * videos. A click picks the route from the progress data: a free claim goes straight to Pay,
 * otherwise a video is requested and its callback calls Pay later. Pay credits the currency, opens
 * the reward form, uses up the matching allowance and redraws price and red dot. Availability is
 * not cached here, so clicks and redraws ask the progress data again.
 */
#include "game/menus/shop/ShopFreeProduct.h"

#include <nlohmann/json.hpp>

#include "engine/ClassRegistry.h"
#include "engine/Template.h"
#include "framework/EventComponent.h"
#include "game/menus/MenuWidgets.h"
#include "game/menus/shop/MainFormShopPanel.h"
#include "game/progress/MainFormNotifyChangeEventArgs.h"
#include "game/progress/PersistentDataComponent.h"
#include "game/progress/PersistentDataExtension.h"
#include "game/services/AdHelper.h"
#include "game/services/TrackHelper.h"
#include "game/shell/GameEntry.h"
#include "game/ui_base/MessageExtension.h"

namespace ashgrave {

ENG_REGISTER_CLASS(eng::Component, "Ashgrave.ShopFreeProduct", ShopFreeProduct);

namespace {

bool HasFree(PersistentDataComponent& data, CurrencyTypes c) {
  return c == CurrencyTypes::Money ? PersistentDataExtension::HasFreeMoney(data)
                                   : PersistentDataExtension::HasFreeGem(data);
}

int AdRemain(PersistentDataComponent& data, CurrencyTypes c) {
  return c == CurrencyTypes::Money ? PersistentDataExtension::GetAdMoneyRemainTimes(data)
                                   : PersistentDataExtension::GetAdGemRemainTimes(data);
}

}  // namespace

void ShopFreeProduct::Load(const nlohmann::json& props, const eng::TemplateContext& ctx) {
  ShopProduct::Load(props, ctx);
  int type = 0;
  // Without the property the default Gem stays. A number other than 1 also ends up as Gem, because
  // Currency() tests only for Money.
  if (eng::ReadProperty(props, "freeCurrencyType", type)) freeCurrencyType = static_cast<FreeCurrencyType>(type);
  ctx.Bind(props, "redDot", redDot);
}

void ShopFreeProduct::Show(const ShopProductInfo& info) {
  ShopProduct::Show(info);
  if (eng::Label* text = quantityText.Get()) text->set_text("X" + std::to_string(info.Product.Quantity));
  RefreshPriceDisplay();
  RefreshRedDotDisplay();
}

bool ShopFreeProduct::RedDotShown() const {
  const eng::GameObject* dot = redDot.Get();
  return dot && dot->activeSelf();
}

void ShopFreeProduct::RefreshRedDotDisplay() {
  PersistentDataComponent* data = GameEntry::PersistentData();
  menus::SetActive(redDot, data && HasFree(*data, Currency()));
}

void ShopFreeProduct::RefreshPriceDisplay() {
  PersistentDataComponent* data = GameEntry::PersistentData();
  if (!data) return;
  const bool free = HasFree(*data, Currency());
  const int remain = AdRemain(*data, Currency());
  // While the free claim is open the label is the bare "Common.Free" text and the icon is hidden.
  // Once it is used, with 3 videos left, the label gets "(3)" appended and the icon shows.
  if (eng::Label* text = priceText.Get())
    text->set_text(free ? menus::Localized("Common.Free")
                        : menus::Localized("Common.Free") + eng::Format("({0})", remain));
  menus::SetActive(priceIcon, !free);
}

void ShopFreeProduct::Pay(bool fromVideo) {
  PersistentDataComponent* data = GameEntry::PersistentData();
  if (!data) return;
  const CurrencyTypes c = Currency();
  // The amount comes from the offer stored by the last Show, for a video as for the free claim.
  const int quantity = _shopProductInfo.Product.Quantity;
  PersistentDataExtension::AddCurrency(*data, c, quantity);
  ShowSingleReward({c, 0, quantity});
  if (fromVideo) {
    if (c == CurrencyTypes::Money)
      PersistentDataExtension::ConsumeAdMoneyRemainTimes(*data);
    else
      PersistentDataExtension::ConsumeAdGemRemainTimes(*data);
  } else if (c == CurrencyTypes::Money) {
    PersistentDataExtension::ConsumeFreeMoney(*data);
  } else {
    PersistentDataExtension::ConsumeFreeGem(*data);
  }
  RefreshPriceDisplay();
  RefreshRedDotDisplay();
  // The click handler reaches a video only after the free claim is used, so a video payout has no
  // free claim to take off the dots refreshed below.
  if (fromVideo) return;
  // The bars' dots follow today's free offers.
  if (auto* shop = GetComponentInParent<MainFormShopPanel>()) shop->RefreshNotify();
  if (fw::EventComponent* events = GameEntry::Event())
    events->Fire(this, MainFormNotifyChangeEventArgs::Create(MenuOptionTypes::Shop));
}

void ShopFreeProduct::OnProductButtonClick() {
  PersistentDataComponent* data = GameEntry::PersistentData();
  if (!data) return;
  const CurrencyTypes c = Currency();
  if (HasFree(*data, c)) {
    Pay(false);
    return;
  }
  if (AdRemain(*data, c) <= 0) {
    MessageExtension::ShowTitleMessage("Common.RemainTimeNotEnough", true);
    return;
  }
  const bool money = c == CurrencyTypes::Money;
  // The callback can run long after the click, so it holds a Ref and skips Pay when Get() returns
  // null.
  AdHelper::ShowVideoAd(
      money ? "GetShopMoney" : "GetShopGem",
      [self = eng::Ref<ShopFreeProduct>(this)] {
        if (ShopFreeProduct* product = self.Get()) product->Pay(true);
      },
      nullptr);
  // Sits outside the callback, so the request is recorded whether or not a payout follows.
  TrackHelper::shopActionAd(money ? "ad_dollar" : "ad_diamond");
}

}  // namespace ashgrave
