#pragma once
// The shop's daily bar: a free Gem offer, today's fragment offers, the countdown to their renewal and
// an early renewal by video.

#include <optional>
#include <vector>

#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/Label.h"
#include "engine/Ref.h"
#include "game/menus/MenuWidgets.h"
#include "game/menus/shop/ShopProduct.h"

namespace ashgrave {

class ShopDailyBar final : public eng::Behaviour {
 public:
  void RefreshDisplay();
  void RefreshNotify();
  void RefreshRefreshRemainText();
  void RefreshProductsDisplay();
  void OnRefreshButtonClick();

  const std::vector<eng::Ref<ShopProduct>>& Products() const { return shopProducts; }
  eng::Label* CountdownText() const { return countdownText.Get(); }
  eng::Label* RemainRefreshText() const { return remainRefreshText.Get(); }
  eng::Button* RefreshButton() const { return refreshButton.Get(); }
  bool NotifyShown() const;

  // "countdownText", "remainRefreshText", "refreshButton", "shopProducts" (list), "notify".
  void Load(const nlohmann::json& props, const eng::TemplateContext& ctx) override;

 protected:
  void Awake() override;
  void Update(const eng::Time& time) override;

 private:
  eng::Ref<eng::Label> countdownText;
  eng::Ref<eng::Label> remainRefreshText;
  eng::Ref<eng::Button> refreshButton;
  std::vector<eng::Ref<ShopProduct>> shopProducts;
  eng::Ref<eng::GameObject> notify;
  menus::MenuCountdown _countdown;
  std::optional<ShopProductInfo> _freeGemProductInfo;
};

}  // namespace ashgrave
