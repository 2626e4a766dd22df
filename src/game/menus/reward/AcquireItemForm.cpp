/*
 * Shows granted rewards and holds back their follow-up until the form closes. Opening clears the
 * fly flags and the callback, then fills both from the open record while the panel displays the
 * rewards. Closing turns the flags into flights through PlayCurrency and runs the callback last,
 * so whatever the callback opens comes after the flights have been started.
 */
#include "game/menus/reward/AcquireItemForm.h"

#include <nlohmann/json.hpp>

#include "engine/ClassRegistry.h"
#include "engine/Log.h"
#include "engine/Template.h"
#include "game/ui_base/SoundExtension.h"

namespace ashgrave {

ENG_REGISTER_CLASS(eng::Component, "Ashgrave.AcquireItemForm", AcquireItemForm);

// The parameters run gem, money, energy, fragment, but the result starts with energy.
// FlyOrder(true, false, true, false) gives Energy, then Gem.
std::vector<CurrencyTypes> AcquireItemForm::FlyOrder(bool gem, bool money, bool energy, bool fragment) {
  std::vector<CurrencyTypes> order;
  if (energy) order.push_back(CurrencyTypes::Energy);
  if (money) order.push_back(CurrencyTypes::Money);
  if (gem) order.push_back(CurrencyTypes::Gem);
  if (fragment) order.push_back(CurrencyTypes::Fragment);
  return order;
}

void AcquireItemForm::Load(const nlohmann::json& props, const eng::TemplateContext& ctx) {
  VGuiForm::Load(props, ctx);
  ctx.Require(props, "rewardPanel", rewardPanel);
  ctx.Require(props, "closeButton", closeButton);
}

void AcquireItemForm::OnInit(void* userData) {
  VGuiForm::OnInit(userData);
  if (eng::Button* b = closeButton.Get()) b->onClick.AddListener(this, [this] { Close(); });
}

// A flag only notes that a currency occurs, so two money rewards in one list still cause a single
// money flight. Types without a case set nothing.
void AcquireItemForm::SetFlag(CurrencyTypes type) {
  switch (type) {
    case CurrencyTypes::Gem:
      _showFlyGem = true;
      break;
    case CurrencyTypes::Money:
      _showFlyMoney = true;
      break;
    case CurrencyTypes::Energy:
      _showFlyEnergy = true;
      break;
    case CurrencyTypes::Fragment:
      _showFlyFragment = true;
      break;
    default:
      break;
  }
}

void AcquireItemForm::OnOpen(void* userData) {
  VGuiForm::OnOpen(userData);
  SoundExtension::PlaySound(10004, true);
  _showFlyGem = _showFlyMoney = _showFlyEnergy = _showFlyFragment = false;
  // A callback of an earlier opening must not run for this one.
  _onCloseCallback = nullptr;
  const AcquireItemFormParam* param = UserDataAs<AcquireItemFormParam>(userData);
  if (!param) {
    // Flags and callback are already cleared here, so closing after this error starts no flight
    // and calls nothing.
    eng::log::Error("userData is invalid");
    return;
  }
  _onCloseCallback = param->OnClose;
  RewardPanel* panel = rewardPanel.Get();
  // The list wins when both are set. A list that is present but empty still takes this branch: it
  // clears the panel and sets no flag.
  if (param->Rewards) {
    for (const RewardInfo& reward : *param->Rewards) SetFlag(reward.RewardType);
    if (panel) panel->Show(param->Rewards);
  } else if (param->Reward) {
    SetFlag(param->Reward->RewardType);
    if (panel) panel->Show(*param->Reward);
  }
}

void AcquireItemForm::OnClose(bool isShutdown, void* userData) {
  VGuiForm::OnClose(isShutdown, userData);
  // At shutdown nothing is left to fly to or to go on with.
  if (isShutdown) {
    _onCloseCallback = nullptr;
    return;
  }
  // Each flagged currency sends 10 icons, whatever quantity was granted.
  if (PlayCurrency)
    for (CurrencyTypes type : PendingFlights()) PlayCurrency(type, 10, 0.5f);
  // The callback is taken out of the member before it runs, so if it opens this form again, the
  // callback stored by that opening is not wiped afterwards. The explicit null is needed because a
  // moved-from std::function has an unspecified value.
  const auto callback = std::move(_onCloseCallback);
  _onCloseCallback = nullptr;
  if (callback) callback();
}

}  // namespace ashgrave
