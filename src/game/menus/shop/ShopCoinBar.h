#pragma once
// The shop's coin bar: a free Money offer and two fixed Money-for-Gem offers.

#include <array>
#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "game/menus/shop/ShopProduct.h"

namespace ashgrave {

class ShopCoinBar final : public eng::Behaviour {
 public:
  static const std::array<ShopProductInfo, 2> _coinProductInfo;

  void RefreshDisplay();
  void RefreshNotify();
  const std::vector<eng::Ref<ShopProduct>>& Products() const { return shopProducts; }
  bool NotifyShown() const;

  // "shopProducts" (list), "notify".
  void Load(const nlohmann::json& props, const eng::TemplateContext& ctx) override;

 private:
  std::vector<eng::Ref<ShopProduct>> shopProducts;
  eng::Ref<eng::GameObject> notify;
  std::optional<ShopProductInfo> _freeMoneyProductInfo;
};

}  // namespace ashgrave
