/*
 * Shows a currency offer and sells it for a video or for currency. A click either requests a video
 * whose callback calls Grant, or checks the balance, takes the price and calls Grant directly.
 */
#include "game/menus/shop/ShopCurrencyProduct.h"

#include "engine/ClassRegistry.h"
#include "engine/GameObject.h"
#include "game/menus/MenuWidgets.h"
#include "game/progress/PersistentDataComponent.h"
#include "game/progress/PersistentDataExtension.h"
#include "game/services/AdHelper.h"
#include "game/shell/GameEntry.h"
#include "game/ui_base/AssetUtility.h"
#include "game/ui_base/MessageExtension.h"

namespace ashgrave {

ENG_REGISTER_CLASS(eng::Component, "Ashgrave.ShopCurrencyProduct", ShopCurrencyProduct);

void ShopCurrencyProduct::Show(const ShopProductInfo& info) {
  ShopProduct::Show(info);
  if (eng::Label* text = quantityText.Get()) text->set_text("X" + std::to_string(info.Product.Quantity));
  if (eng::Image* image = priceIcon.Get()) {
    // The icon's object is hidden for a sold-out offer, yet its sprite is still loaded, so it is
    // right when shown again.
    image->gameObject()->SetActive(!info.SoldOut);
    menus::LoadSprite(image, AssetUtility::GetCurrencyIconAsset(EnumToString(info.PriceType)));
  }
  if (eng::Label* text = priceText.Get())
    text->set_text(info.PriceType == PriceTypes::Ad ? menus::Localized("Common.Free") : std::to_string(info.Price));
}

// Adds the reward and shows it without checking any payment, so it must be called only after the
// price is taken or the video answered. It fetches the data itself because the video path may
// reach it long after the click.
void ShopCurrencyProduct::Grant() {
  PersistentDataComponent* data = GameEntry::PersistentData();
  if (!data) return;
  PersistentDataExtension::AddReward(*data, _shopProductInfo.Product);
  ShowSingleReward(_shopProductInfo.Product);
}

void ShopCurrencyProduct::OnProductButtonClick() {
  PersistentDataComponent* data = GameEntry::PersistentData();
  if (!data) return;
  if (_shopProductInfo.PriceType == PriceTypes::Ad) {
    // An advertisement price is paid by watching: nothing without the video.
    AdHelper::ShowVideoAd(
        _shopProductInfo.Product.RewardType == CurrencyTypes::Money ? "GetShopMoney" : "GetShopGem",
        [self = eng::Ref<ShopCurrencyProduct>(this)] {
          if (ShopCurrencyProduct* product = self.Get()) product->Grant();
        },
        nullptr);
    return;
  }
  // Ad has been handled above, so every price type other than Gem is charged in Money here.
  const CurrencyTypes currency =
      _shopProductInfo.PriceType == PriceTypes::Gem ? CurrencyTypes::Gem : CurrencyTypes::Money;
  // A balance equal to the price passes, and leaves 0 after the purchase.
  if (PersistentDataExtension::GetCurrency(*data, currency) < _shopProductInfo.Price) {
    MessageExtension::ShowTitleMessage("Common.CurrencyNotEnough", true);
    return;
  }
  PersistentDataExtension::MinusCurrency(*data, currency, _shopProductInfo.Price);
  Grant();
}

}  // namespace ashgrave
