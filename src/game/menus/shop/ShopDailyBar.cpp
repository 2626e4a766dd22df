/*
 * Runs the daily offers: a free Gem offer in the first widget, the saved product list in the rest,
 * and a countdown to the end of the day. RefreshDisplay starts the countdown and redraws
 * everything, and Update calls it again when the time runs out. The refresh button renews the list
 * early for a video, within a limited number of times. The offers live in the persistent data,
 * while the bar holds only the free one.
 */
#include "game/menus/shop/ShopDailyBar.h"

#include <nlohmann/json.hpp>

#include "engine/ClassRegistry.h"
#include "engine/GameObject.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "game/data/ConfigHelper.h"
#include "game/menus/shop/ShopFragmentProduct.h"
#include "game/progress/PersistentDataComponent.h"
#include "game/progress/PersistentDataExtension.h"
#include "game/services/AdHelper.h"
#include "game/services/TrackHelper.h"
#include "game/shell/GameEntry.h"
#include "game/ui_base/MessageExtension.h"

namespace ashgrave {

ENG_REGISTER_CLASS(eng::Component, "Ashgrave.ShopDailyBar", ShopDailyBar);

void ShopDailyBar::Load(const nlohmann::json& props, const eng::TemplateContext& ctx) {
  eng::Behaviour::Load(props, ctx);
  ctx.Bind(props, "countdownText", countdownText);
  ctx.Bind(props, "remainRefreshText", remainRefreshText);
  ctx.Bind(props, "refreshButton", refreshButton);
  ctx.Require(props, "shopProducts", shopProducts);
  ctx.Bind(props, "notify", notify);
}

void ShopDailyBar::Awake() {
  if (eng::Button* button = refreshButton.Get()) button->onClick.AddListener(this, [this] { OnRefreshButtonClick(); });
}

bool ShopDailyBar::NotifyShown() const {
  const eng::GameObject* dot = notify.Get();
  return dot && dot->activeSelf();
}

void ShopDailyBar::RefreshDisplay() {
  // Restarted from the clock on each full redraw, so time spent with the bar not updating is made
  // up here.
  _countdown.Start(menus::MenuCountdown::SecondsToTodayEnding(), "");
  RefreshNotify();
  RefreshRefreshRemainText();
  RefreshProductsDisplay();
}

void ShopDailyBar::RefreshNotify() {
  PersistentDataComponent* data = GameEntry::PersistentData();
  menus::SetActive(notify, data && PersistentDataExtension::HasFreeGem(*data));
}

void ShopDailyBar::RefreshRefreshRemainText() {
  PersistentDataComponent* data = GameEntry::PersistentData();
  if (!data) return;
  const int remain = PersistentDataExtension::GetAdRefreshShopRemainTimes(*data);
  // RemainCountText turns the count into display text before it goes into the localized sentence.
  if (eng::Label* text = remainRefreshText.Get())
    text->set_text(menus::LocalizedFormat("Common.TodayRemain", menus::RemainCountText(remain)));
}

void ShopDailyBar::RefreshProductsDisplay() {
  PersistentDataComponent* data = GameEntry::PersistentData();
  if (!data) return;
  // Made once and reused by later redraws, including those after midnight; only its Product is
  // filled in.
  if (!_freeGemProductInfo) {
    ShopProductInfo info;
    info.Product = {CurrencyTypes::Gem, 0, ConfigHelper::getAdGemRewardQuantity()};
    _freeGemProductInfo = info;
  }
  // Taken by reference from the saved data, so a renewal must be followed by another call of this
  // method before the widgets match it.
  std::vector<ShopProductInfo>& products = PersistentDataExtension::GetProducts(*data);
  for (size_t k = 0; k < shopProducts.size(); ++k) {
    ShopProduct* widget = shopProducts[k].Get();
    if (!widget) continue;
    // Widget 0 never reads the list, which also keeps k - 1 below from wrapping. With 7 widgets
    // and 5 products, widgets 1 to 5 show products 0 to 4 and widget 6 is hidden.
    if (k == 0) {
      widget->gameObject()->SetActive(true);
      widget->Show(*_freeGemProductInfo);
      continue;
    }
    // A widget without an offer of its own would sell a stale or empty one: it is hidden.
    if (k - 1 >= products.size()) {
      widget->gameObject()->SetActive(false);
      continue;
    }
    widget->gameObject()->SetActive(true);
    // Bind must come before Show: Show draws the price through the bound index, and an old index
    // would compare the new offer with another slot. Widgets of other types have no index to bind.
    if (auto* fragment = dynamic_cast<ShopFragmentProduct*>(widget)) fragment->Bind(static_cast<int>(k - 1));
    widget->Show(products[k - 1]);
  }
}

void ShopDailyBar::OnRefreshButtonClick() {
  PersistentDataComponent* data = GameEntry::PersistentData();
  if (!data) return;
  if (PersistentDataExtension::GetAdRefreshShopRemainTimes(*data) <= 0) {
    MessageExtension::ShowTitleMessage("Common.RemainTimeNotEnough", true);
    return;
  }
  AdHelper::ShowVideoAd(
      "RefreshShop",
      [self = eng::Ref<ShopDailyBar>(this)] {
        // The renewal works on the saved data and goes through even if the bar is gone by now;
        // just the redraw needs the bar.
        PersistentDataComponent* d = GameEntry::PersistentData();
        if (!d) return;
        PersistentDataExtension::RefreshProducts(*d);
        PersistentDataExtension::ConsumeAdRefreshShopRemainTimes(*d);
        if (ShopDailyBar* bar = self.Get()) {
          // The countdown is not restarted, since an early renewal does not move the end of the
          // day.
          bar->RefreshRefreshRemainText();
          bar->RefreshProductsDisplay();
        }
      },
      nullptr);
  TrackHelper::shopActionAd("ad_refresh");
}

void ShopDailyBar::Update(const eng::Time& time) {
  const auto text = _countdown.Tick(time.unscaledDeltaTime);
  // Tick returns no text on some frames; the label and the expiry check wait for one that does.
  if (!text) return;
  if (eng::Label* label = countdownText.Get()) label->set_text(*text);
  // At midnight the offers renew: the bar shows the new day's rather than selling yesterday's.
  if (_countdown.Remaining() <= 0) RefreshDisplay();
}

}  // namespace ashgrave
