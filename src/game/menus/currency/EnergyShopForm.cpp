/*
 * Sells energy in two ways, for Gem or for a watched video, each with its own count of remaining
 * purchases in the saved data. Load binds the widgets, OnInit connects the buttons and OnOpen
 * redraws both offers. A click checks the remaining count, then takes the Gem or plays the video,
 * uses up one purchase, adds the energy and opens the reward form. The number 0 stands for the Gem
 * offer and 1 for the video offer wherever the counts are read or spent.
 */
#include "game/menus/currency/EnergyShopForm.h"

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/ClassRegistry.h"
#include "engine/GameObject.h"
#include "engine/Template.h"
#include "game/menus/MenuWidgets.h"
#include "game/menus/reward/AcquireItemFormParam.h"
#include "game/progress/PersistentDataComponent.h"
#include "game/progress/PersistentDataExtension.h"
#include "game/services/AdHelper.h"
#include "game/shell/GameEntry.h"
#include "game/ui_base/MessageExtension.h"
#include "game/ui_base/UIExtension.h"

namespace ashgrave {

ENG_REGISTER_CLASS(eng::Component, "Ashgrave.EnergyShopForm", EnergyShopForm);

namespace {

// Display alone: the reward must already have been added to the saved data by the caller.
void ShowReward(const RewardInfo& reward) {
  auto param = std::make_shared<AcquireItemFormParam>();
  param->Reward = reward;
  UIExtension::OpenUIForm(EnumUIForm::AcquireItemForm, param);
}

}  // namespace

void EnergyShopForm::Load(const nlohmann::json& props, const eng::TemplateContext& ctx) {
  VGuiForm::Load(props, ctx);
  ctx.Bind(props, "gemRemainText", gemRemainText);
  ctx.Bind(props, "adRemainText", adRemainText);
  ctx.Bind(props, "gemBackground", gemBackground);
  ctx.Bind(props, "adBackground", adBackground);
  ctx.Require(props, "gemPurchaseButton", gemPurchaseButton);
  ctx.Require(props, "adPurchaseButton", adPurchaseButton);
  ctx.Require(props, "closeButton", closeButton);
}

void EnergyShopForm::OnInit(void* userData) {
  VGuiForm::OnInit(userData);
  // Greying one offer must not grey the other.
  if (eng::Image* i = gemBackground.Get()) i->SetGray(i->gray());
  if (eng::Image* i = adBackground.Get()) i->SetGray(i->gray());
  if (eng::Button* b = gemPurchaseButton.Get()) b->onClick.AddListener(this, [this] { OnGemPurchaseButtonClick(); });
  if (eng::Button* b = adPurchaseButton.Get()) b->onClick.AddListener(this, [this] { OnAdPurchaseButtonClick(); });
  if (eng::Button* b = closeButton.Get()) b->onClick.AddListener(this, [this] { OnCloseButtonClick(); });
}

void EnergyShopForm::OnOpen(void* userData) {
  VGuiForm::OnOpen(userData);
  RefreshDisplay();
}

void EnergyShopForm::RefreshDisplay() {
  RefreshOffer(0, gemRemainText.Get(), gemBackground.Get());
  RefreshOffer(1, adRemainText.Get(), adBackground.Get());
}

// Draws one offer from the saved count, so it has to run again after a purchase. Without saved
// data the widgets keep what they showed; a null label is skipped. The background turns grey at 0
// remaining, but the button stays connected, which is why the click handlers test the count again.
void EnergyShopForm::RefreshOffer(int kind, eng::Label* remainText, eng::Image* background) {
  PersistentDataComponent* data = GameEntry::PersistentData();
  if (!data) return;
  const int remain = PersistentDataExtension::GetPurchaseEnergyRemainTimes(*data, kind);
  if (remainText) remainText->set_text(menus::LocalizedFormat("Common.TodayRemain", menus::RemainCountText(remain)));
  menus::SetGray(background, remain <= 0);
}

void EnergyShopForm::OnGemPurchaseButtonClick() {
  PersistentDataComponent* data = GameEntry::PersistentData();
  if (!data) return;
  if (PersistentDataExtension::GetPurchaseEnergyRemainTimes(*data, 0) <= 0) {
    MessageExtension::ShowTitleMessage("Common.RemainTimeNotEnough", true);
    return;
  }
  // Having exactly the price is enough: with 150 Gem the test 150 < 150 is false and the purchase
  // goes on, while 149 stops here. Both refusals come before the first change to the saved data,
  // so a refused click costs nothing.
  if (PersistentDataExtension::GetCurrency(*data, CurrencyTypes::Gem) < GemPrice) {
    MessageExtension::ShowTitleMessage("Common.CurrencyNotEnough", true);
    return;
  }
  PersistentDataExtension::MinusCurrency(*data, CurrencyTypes::Gem, GemPrice);
  PersistentDataExtension::ConsumePurchaseEnergyRemainTimes(*data, 0);
  const RewardInfo reward{CurrencyTypes::Energy, 0, GemEnergy};
  PersistentDataExtension::AddReward(*data, reward);
  ShowReward(reward);
  RefreshOffer(0, gemRemainText.Get(), gemBackground.Get());
}

// Checks the daily count before the video starts, so that nobody watches one for an offer that is
// used up.
void EnergyShopForm::OnAdPurchaseButtonClick() {
  PersistentDataComponent* data = GameEntry::PersistentData();
  if (!data) return;
  if (PersistentDataExtension::GetPurchaseEnergyRemainTimes(*data, 1) <= 0) {
    MessageExtension::ShowTitleMessage("Common.RemainTimeNotEnough", true);
    return;
  }
  // The count is spent and the energy added in the success callback, not here, so a video that
  // does not succeed costs no purchase. The last argument, the failure callback, is null because
  // there is nothing to undo.
  AdHelper::ShowVideoAd(
      "GetEnergy",
      [self = eng::Ref<EnergyShopForm>(this)] {
        // Looked up again, since the callback may run after this click handler has returned.
        PersistentDataComponent* d = GameEntry::PersistentData();
        if (!d) return;
        PersistentDataExtension::ConsumePurchaseEnergyRemainTimes(*d, 1);
        const RewardInfo reward{CurrencyTypes::Energy, 0, AdEnergy};
        PersistentDataExtension::AddReward(*d, reward);
        ShowReward(reward);
        // The form is needed just for the redraw; the reward above is granted even if the form has
        // gone by now.
        if (EnergyShopForm* form = self.Get())
          form->RefreshOffer(1, form->adRemainText.Get(), form->adBackground.Get());
      },
      nullptr);
}

void EnergyShopForm::OnCloseButtonClick() {
  menus::PlayClick(10002);
  ImmediatelyClose();
}

}  // namespace ashgrave
