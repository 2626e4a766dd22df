#pragma once
// The shop tab: the daily offers, the chests and the currency offers in one scroll view. A chest
// level-up waits until nothing is open above the title, so it follows the chest's reward form.

#include <nlohmann/json_fwd.hpp>

#include "engine/RectTransform.h"
#include "engine/Ref.h"
#include "game/menus/main/MainFormPanel.h"
#include "game/menus/shop/ShopChestBar.h"
#include "game/menus/shop/ShopCoinBar.h"
#include "game/menus/shop/ShopDailyBar.h"

namespace ashgrave {

class MainFormShopPanel final : public MainFormPanel {
 public:
  static inline bool _needShowChestUpgrade = false;

  void Show(bool newOpen) override;
  void ShowChestUpgradeForm() { _needShowChestUpgrade = true; }
  void RefreshNotify();

  ShopDailyBar* DailyBar() const { return shopDailyBar.Get(); }
  ShopChestBar* ChestBar() const { return shopChestBar.Get(); }
  ShopCoinBar* CoinBar() const { return shopCoinBar.Get(); }
  eng::RectTransform* ScrollRect() const { return scrollRect.Get(); }

  // "scrollRect", "shopDailyBar", "shopChestBar", "shopCoinBar" besides the panel's own.
  void Load(const nlohmann::json& props, const eng::TemplateContext& ctx) override;

 protected:
  void Start() override;
  void Update(const eng::Time& time) override;

 private:
  eng::Ref<eng::RectTransform> scrollRect;
  eng::Ref<ShopDailyBar> shopDailyBar;
  eng::Ref<ShopChestBar> shopChestBar;
  eng::Ref<ShopCoinBar> shopCoinBar;
};

}  // namespace ashgrave
