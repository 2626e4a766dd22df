/*
 * Runs the shop tab: it fits the scroll area above the bottom edge at start and refreshes the
 * three bars whenever the tab is shown. A chest level-up is only noted by ShowChestUpgradeForm;
 * Update keeps checking and opens the form once nothing else is in the way. The note is a static
 * flag, so it belongs to no single panel instance.
 */
#include "game/menus/shop/MainFormShopPanel.h"

#include <nlohmann/json.hpp>

#include "engine/ClassRegistry.h"
#include "engine/Template.h"
#include "framework/UIComponent.h"
#include "game/menus/backpack/CustomLayoutGroup.h"
#include "game/services/AdHelper.h"
#include "game/shell/GameEntry.h"
#include "game/ui_base/AssetUtility.h"
#include "game/ui_base/UIExtension.h"

namespace ashgrave {

ENG_REGISTER_CLASS(eng::Component, "Ashgrave.MainFormShopPanel", MainFormShopPanel);

void MainFormShopPanel::Load(const nlohmann::json& props, const eng::TemplateContext& ctx) {
  MainFormPanel::Load(props, ctx);
  ctx.Bind(props, "scrollRect", scrollRect);
  ctx.Require(props, "shopDailyBar", shopDailyBar);
  ctx.Require(props, "shopChestBar", shopChestBar);
  ctx.Require(props, "shopCoinBar", shopCoinBar);
}

void MainFormShopPanel::Start() {
  // The scroll area ends 216 units above the bottom, plus the banner's height if one is needed: a
  // banner of 100 gives 316.
  const float bottom = 216 + (AdHelper::NeedShowBanner() ? AdHelper::GetBannerHeight() : 0.0f);
  if (eng::RectTransform* rect = scrollRect.Get()) {
    rect->set_offsetMin({0, bottom});
    // The bars stack once; their heights are fixed by the layout.
    if (auto* content = rect->gameObject()->GetComponentInChildren<CustomLayoutGroup>(true)) content->UpdateLayout();
  }
}

void MainFormShopPanel::Show(bool newOpen) {
  MainFormPanel::Show(newOpen);
  if (ShopDailyBar* bar = shopDailyBar.Get()) bar->RefreshDisplay();
  if (ShopChestBar* bar = shopChestBar.Get()) bar->RefreshDisplay();
  if (ShopCoinBar* bar = shopCoinBar.Get()) bar->RefreshDisplay();
}

void MainFormShopPanel::RefreshNotify() {
  if (ShopDailyBar* bar = shopDailyBar.Get()) bar->RefreshNotify();
  if (ShopCoinBar* bar = shopCoinBar.Get()) bar->RefreshNotify();
}

void MainFormShopPanel::Update(const eng::Time&) {
  if (!_needShowChestUpgrade) return;
  fw::UIComponent* ui = GameEntry::UI();
  fw::UIGroup* group = ui ? ui->GetUIGroup("AboveTitle") : nullptr;
  // Returning with the flag still set means the request is tried again on the next update, not
  // lost.
  if (!group || group->CurrentUIForm()) return;
  // The reward form of the chest may still be loading; the level-up waits for it too.
  if (ui->IsLoadingUIForm(AssetUtility::GetUIFormAsset("AcquireItemForm"))) return;
  // Cleared before opening, so later updates don't open the form a second time.
  _needShowChestUpgrade = false;
  UIExtension::OpenUIForm(EnumUIForm::ChestUpgradeForm);
}

}  // namespace ashgrave
