#pragma once
// A fixed currency offer (Money for Gem); never sold out.

#include "game/menus/shop/ShopProduct.h"

namespace ashgrave {

class ShopCurrencyProduct final : public ShopProduct {
 public:
  void Show(const ShopProductInfo& info) override;
  void OnProductButtonClick() override;

 private:
  void Grant();
};

}  // namespace ashgrave
