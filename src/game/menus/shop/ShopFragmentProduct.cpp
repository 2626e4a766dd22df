/*
 * Shows one fragment offer from the saved product list and sells it for Gem, Money or a video. The
 * widget keeps a copy of the offer it shows plus an index into the saved list, and Live ties the
 * two together by returning the saved entry while it still matches the copy. The daily bar binds
 * the index before Show, and both the click and BuyProduct go through Live, so a purchase marks
 * the saved entry itself. SoldOut is set in the saved entry and the copy alike.
 */
#include "game/menus/shop/ShopFragmentProduct.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/ClassRegistry.h"
#include "engine/Numbers.h"
#include "engine/Template.h"
#include "framework/DataTableComponent.h"
#include "framework/LocalizationComponent.h"
#include "game/data/ConfigHelper.h"
#include "game/data/DRItem.h"
#include "game/menus/MenuWidgets.h"
#include "game/progress/GameProgressData.h"
#include "game/progress/PersistentDataComponent.h"
#include "game/progress/PersistentDataExtension.h"
#include "game/services/AdHelper.h"
#include "game/services/TrackHelper.h"
#include "game/shell/GameEntry.h"
#include "game/ui_base/AssetUtility.h"
#include "game/ui_base/MessageExtension.h"
#include "game/util/LocalizationUtility.h"

namespace ashgrave {

ENG_REGISTER_CLASS(eng::Component, "Ashgrave.ShopFragmentProduct", ShopFragmentProduct);

// Discount counts tenths of the price still to pay, rounded up: price 25 at discount 7 gives 175,
// then 17.5, then 18. A discount of 10 is the full price. The product is formed in int and must
// fit there.
int ShopFragmentProduct::PricePaid(int price, int discount) {
  const float f = static_cast<float>(price * discount);
  // Rounding to float before the ceiling matters: 1200 * 0.1f is exactly 120 as a float, but about
  // 120.0000018 in double, which would round up to 121.
  const float tenth = f * 0.1f;
  return eng::num::CeilToInt(tenth);
}

std::string ShopFragmentProduct::DiscountText(int discount, bool chinese) {
  // Chinese text takes the tenths as they are, other languages a percentage of the price: discount
  // 8 gives "8" or "80".
  return menus::LocalizedFormat("Shop.Discount", std::to_string(chinese ? discount : discount * 10));
}

void ShopFragmentProduct::Load(const nlohmann::json& props, const eng::TemplateContext& ctx) {
  ShopProduct::Load(props, ctx);
  ctx.Bind(props, "productBackground", productBackground);
  ctx.Bind(props, "fragmentFlag", fragmentFlag);
  ctx.Bind(props, "discountRoot", discountRoot);
  ctx.Bind(props, "discountText", discountText);
}

bool ShopFragmentProduct::DiscountShown() const {
  const eng::GameObject* root = discountRoot.Get();
  return root && root->activeSelf();
}

void ShopFragmentProduct::Show(const ShopProductInfo& info) {
  ShopProduct::Show(info);
  // Other rewards keep what the base class has drawn; the item lookup and discount below apply to
  // fragments.
  if (info.Product.RewardType != CurrencyTypes::Fragment) return;
  const fw::DataTableComponent* tables = GameEntry::DataTable();
  const auto* items = tables ? tables->GetDataTable<DRItem>() : nullptr;
  _drItem = items ? items->GetDataRow(info.Product.RewardId) : nullptr;
  menus::SetActive(productBackground, true);
  menus::SetActive(fragmentFlag, true);
  // A discount of 10 takes nothing off, so its badge is hidden.
  menus::SetActive(discountRoot, info.Discount < 10);
  const fw::LocalizationComponent* localization = GameEntry::Localization();
  const bool chinese = localization && localization->GetLanguage() == fw::Language::ChineseSimplified;
  if (eng::Label* text = discountText.Get()) text->set_text(DiscountText(info.Discount, chinese));
  if (_drItem) {
    if (eng::Label* text = nameText.Get())
      text->set_text(menus::Localized(LocalizationUtility::GetItemNameKey(_drItem->Name())));
    PersistentDataComponent* data = GameEntry::PersistentData();
    const int level = data ? PersistentDataExtension::GetItemBaseLevel(*data, _drItem->Id()) : 1;
    // Integer division moves the picture on every three levels: levels 1 and 2 give 1, levels 3 to
    // 5 give 2, level 6 gives 3, up to the configured maximum.
    const int displayLevel = std::min(level / 3 + 1, ConfigHelper::getMergeLevelMax());
    const eng::Vector3 scale{_drItem->IconScale().x, _drItem->IconScale().y, 0};
    menus::LoadSprite(icon.Get(), AssetUtility::GetItemDisplayAsset(_drItem->Name(), displayLevel),
                      [scale](eng::Image& image) { image.gameObject()->transform()->set_localScale(scale); });
    menus::LoadSprite(productBackground.Get(), AssetUtility::GetEquippedItemFrameAsset(_drItem->Quality()),
                      [](eng::Image& image) { menus::SetSizeWithSprite(image, 120); });
  }
  // Outside the item check, so quantity and price appear even when the item's row is missing.
  if (eng::Label* text = quantityText.Get()) text->set_text(eng::Format("X{0}", info.Product.Quantity));
  RefreshPriceDisplay();
}

// Returns null for a negative or too large index, or when the entry differs from the offer shown.
// The pointer leads into the saved vector, so it must not be kept across anything that may change
// the list.
ShopProductInfo* ShopFragmentProduct::Live() {
  PersistentDataComponent* data = GameEntry::PersistentData();
  if (!data || _index < 0) return nullptr;
  std::vector<ShopProductInfo>& products = PersistentDataExtension::GetProducts(*data);
  if (static_cast<size_t>(_index) >= products.size()) return nullptr;
  ShopProductInfo& live = products[static_cast<size_t>(_index)];
  const ShopProductInfo& shown = _shopProductInfo;
  // SoldOut is left out of the comparison on purpose of matching: an offer that has been sold is
  // still the same offer, and callers read its flag from the saved entry.
  if (!(live.Product == shown.Product) || live.PriceType != shown.PriceType || live.Price != shown.Price ||
      live.Discount != shown.Discount)
    return nullptr;
  return &live;
}

void ShopFragmentProduct::RefreshPriceDisplay() {
  const ShopProductInfo* live = Live();
  // The saved entry is preferred for its current SoldOut flag; the shown copy stands in when the
  // entry no longer matches.
  const ShopProductInfo& info = live ? *live : _shopProductInfo;
  if (eng::Image* image = priceIcon.Get()) {
    image->gameObject()->SetActive(!info.SoldOut);
    menus::LoadSprite(image, AssetUtility::GetCurrencyIconAsset(EnumToString(info.PriceType)));
  }
  if (eng::Label* text = priceText.Get()) {
    if (info.SoldOut)
      text->set_text(menus::Localized("Common.SoldOut"));
    else if (info.PriceType == PriceTypes::Ad)
      text->set_text(menus::Localized("Common.Free"));
    else
      text->set_text(std::to_string(PricePaid(info.Price, info.Discount)));
  }
}

void ShopFragmentProduct::OnProductButtonClick() {
  PersistentDataComponent* data = GameEntry::PersistentData();
  const ShopProductInfo* live = Live();
  // A stale offer (the day renewed under it) is not for sale.
  if (!data || !live || live->SoldOut) return;
  // Copied so that the steps below do not depend on the saved entry staying in place while
  // currency is taken.
  const ShopProductInfo info = *live;
  if (info.PriceType == PriceTypes::Gem || info.PriceType == PriceTypes::Money) {
    const CurrencyTypes currency = info.PriceType == PriceTypes::Gem ? CurrencyTypes::Gem : CurrencyTypes::Money;
    // The same calculation as the price label, so the player is charged exactly the number shown.
    const int paid = PricePaid(info.Price, info.Discount);
    if (PersistentDataExtension::GetCurrency(*data, currency) < paid) {
      MessageExtension::ShowTitleMessage("Common.CurrencyNotEnough", true);
      return;
    }
    PersistentDataExtension::MinusCurrency(*data, currency, paid);
    // Price types other than Gem and Money go to the video branch, where BuyProduct waits for the
    // callback.
    BuyProduct();
  } else {
    AdHelper::ShowVideoAd(
        "GetShopFragment",
        [self = eng::Ref<ShopFragmentProduct>(this)] {
          if (ShopFragmentProduct* product = self.Get()) product->BuyProduct();
        },
        nullptr);
  }
  // Reached for a currency purchase and for a requested video alike, before the video's result is
  // known; a refusal for lack of currency returns earlier.
  TrackHelper::shopActionPuzzle(_drItem ? _drItem->Name() : std::string());
}

void ShopFragmentProduct::BuyProduct() {
  // A late second video answer, or a renewal in between, must not sell the offer twice.
  ShopProductInfo* live = Live();
  PersistentDataComponent* data = GameEntry::PersistentData();
  if (!live || live->SoldOut || !data) return;
  // Marked and saved before the reward is added, so a second call finds the offer sold.
  live->SoldOut = true;
  // The copy is marked too, so the price still reads as sold out if the saved list changes and
  // Live stops matching.
  _shopProductInfo.SoldOut = true;
  // From here on the copy is used, because adding the reward works on the same persistent data the
  // entry lives in.
  const ShopProductInfo info = *live;
  if (GameProgressData* progress = data->GetData<GameProgressData>()) progress->Save();
  const RewardInfo product = info.Product;
  if (product.RewardType == CurrencyTypes::Fragment)
    TrackHelper::ueGainFragment(product.RewardId, product.Quantity, "gain_shop");
  PersistentDataExtension::AddReward(*data, product);
  ShowSingleReward(product);
  RefreshPriceDisplay();
}

}  // namespace ashgrave
