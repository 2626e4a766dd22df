#pragma once
// One of today's fragment offers: an item's fragments for Gem, Money or a video, maybe discounted.

#include <string>

#include "engine/GameObject.h"
#include "game/menus/shop/ShopProduct.h"

namespace ashgrave {

class DRItem;

class ShopFragmentProduct final : public ShopProduct {
 public:
  // What a Gem or Money price costs after the discount (tenths): ceil(price x discount x 0.1) in
  // single precision.
  static int PricePaid(int price, int discount);
  // The discount badge: the tenths in Chinese ("7折"), the percentage paid in English ("70% price").
  static std::string DiscountText(int discount, bool chinese);

  void Show(const ShopProductInfo& info) override;
  void RefreshPriceDisplay() override;
  void OnProductButtonClick() override;
  void BuyProduct();
  // The offer's place in today's list, so that its sold-out mark goes to the progress record.
  void Bind(int index) { _index = index; }
  bool DiscountShown() const;
  eng::Label* DiscountLabel() const { return discountText.Get(); }

  // "productBackground", "fragmentFlag", "discountRoot", "discountText" besides the offer's own.
  void Load(const nlohmann::json& props, const eng::TemplateContext& ctx) override;

 private:
  // Today's entry while it is still the offer shown; none once the list was renewed under it.
  ShopProductInfo* Live();

  eng::Ref<eng::Image> productBackground;
  eng::Ref<eng::GameObject> fragmentFlag;
  eng::Ref<eng::GameObject> discountRoot;
  eng::Ref<eng::Label> discountText;
  const DRItem* _drItem = nullptr;
  int _index = -1;
};

}  // namespace ashgrave
