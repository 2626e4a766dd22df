#pragma once
// A shop offer. The day's fragment offers live in the progress record; the shop bars make the others.

#include "game/data/Enums.h"
#include "game/progress/RewardInfo.h"

namespace ashgrave {

struct ShopProductInfo {
  RewardInfo Product;
  PriceTypes PriceType = PriceTypes::Ad;
  int Price = 0;     // undiscounted
  int Discount = 0;  // tenths of the price to pay: 10 = no discount; applied when shown and bought
  bool SoldOut = false;

  template <class Self, class V>
  static void VisitFields(Self& self, V&& visit) {
    visit("Product", self.Product);
    visit("PriceType", self.PriceType);
    visit("Price", self.Price);
    visit("Discount", self.Discount);
    visit("SoldOut", self.SoldOut);
  }

  friend bool operator==(const ShopProductInfo&, const ShopProductInfo&) = default;
};

}  // namespace ashgrave
