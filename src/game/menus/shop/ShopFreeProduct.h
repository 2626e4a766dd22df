#pragma once
// A free currency offer: once a day for nothing, then for a video up to a daily count.

#include "engine/GameObject.h"
#include "game/menus/shop/ShopProduct.h"

namespace ashgrave {

enum class FreeCurrencyType : int { Gem = 0, Money = 1 };

class ShopFreeProduct final : public ShopProduct {
 public:
  FreeCurrencyType freeCurrencyType = FreeCurrencyType::Gem;

  void Show(const ShopProductInfo& info) override;
  void RefreshPriceDisplay() override;
  void OnProductButtonClick() override;
  void RefreshRedDotDisplay();
  CurrencyTypes Currency() const {
    return freeCurrencyType == FreeCurrencyType::Money ? CurrencyTypes::Money : CurrencyTypes::Gem;
  }
  bool RedDotShown() const;

  // "freeCurrencyType" (0 Gem, 1 Money) and "redDot" besides the offer's own.
  void Load(const nlohmann::json& props, const eng::TemplateContext& ctx) override;

 private:
  void Pay(bool fromVideo);

  eng::Ref<eng::GameObject> redDot;
};

}  // namespace ashgrave
