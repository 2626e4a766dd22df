/*
 * Offers an amount of one currency in return for a video. OnOpen copies the currency type and the
 * success callback from the open record and fills in the texts and icon. The free button plays the
 * video under a placement chosen by that type, then runs the callback and closes the form. The
 * form adds no currency itself; that is left to the callback. OnClose drops the callbacks, so each
 * opening must bring its own.
 */
#include "game/menus/currency/GetCurrencyForm.h"

#include <nlohmann/json.hpp>

#include "engine/ClassRegistry.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Template.h"
#include "framework/BaseComponent.h"
#include "game/menus/MenuWidgets.h"
#include "game/services/AdHelper.h"
#include "game/shell/GameEntry.h"
#include "game/ui_base/AssetUtility.h"

namespace ashgrave {

ENG_REGISTER_CLASS(eng::Component, "Ashgrave.GetCurrencyForm", GetCurrencyForm);

// Knows five types, while OnOpen has names and icons for 0 to 2 only. Other values give an empty
// name. The returned view points at a string literal, so it stays valid after the call.
std::string_view GetCurrencyForm::PlacementName(int currencyType) {
  switch (currencyType) {
    case 0:
      return "GetGoldenCoin";
    case 1:
      return "GetTitleMoney";
    case 2:
      return "GetTitleGem";
    case 3:
      return "AdSlot";
    case 4:
      return "AdEquipment";
    default:
      return "";
  }
}

void GetCurrencyForm::Load(const nlohmann::json& props, const eng::TemplateContext& ctx) {
  VGuiForm::Load(props, ctx);
  ctx.Require(props, "closeButton", closeButton);
  ctx.Require(props, "freeButton", freeButton);
  ctx.Bind(props, "currencyRoot", currencyRoot);
  ctx.Bind(props, "currencyIcon", currencyIcon);
  ctx.Bind(props, "equipmentRoot", equipmentRoot);
  ctx.Bind(props, "slotRoot", slotRoot);
  ctx.Bind(props, "titleText", titleText);
  ctx.Bind(props, "coinText", coinText);
  ctx.Bind(props, "descriptionText", descriptionText);
  ctx.Bind(props, "popUpRoot", popUpRoot);
}

void GetCurrencyForm::OnInit(void* userData) {
  VGuiForm::OnInit(userData);
  if (eng::Button* b = closeButton.Get()) b->onClick.AddListener(this, [this] { OnCloseButtonClick(); });
  if (eng::Button* b = freeButton.Get()) b->onClick.AddListener(this, [this] { OnFreeButtonClick(); });
}

void GetCurrencyForm::OnOpen(void* userData) {
  VGuiForm::OnOpen(userData);
  _pausedGame = false;
  const GetCurrencyFormParam* param = UserDataAs<GetCurrencyFormParam>(userData);
  if (!param) {
    eng::log::Error("userData is invalid");
    return;
  }
  _currencyType = param->CurrencyType;
  _onSuccess = param->OnSuccess;
  // The open record carries no failure callback.
  _onFail = nullptr;
  menus::SetActive(popUpRoot, true);
  static constexpr const char* kIcons[] = {"GoldenCoin", "Money", "Gem"};
  static constexpr const char* kNames[] = {"Common.GoldenCoin", "Common.Money", "Common.Gem"};
  // Guards the index into both arrays above: type 2 gives "Gem" and "Common.Gem", while -1 or 3
  // gives an empty name and an empty icon path instead of reading out of bounds.
  const bool known = _currencyType >= 0 && _currencyType <= 2;
  const std::string name = known ? menus::Localized(kNames[_currencyType]) : std::string();
  menus::LoadSprite(currencyIcon.Get(), known ? AssetUtility::GetCurrencyIconAsset(kIcons[_currencyType]) : "");
  if (eng::Label* l = titleText.Get()) l->set_text(menus::LocalizedFormat("GetCurrency.Title", name));
  if (eng::Label* l = coinText.Get()) l->set_text(std::to_string(param->Quantity));
  if (eng::Label* l = descriptionText.Get())
    l->set_text(menus::LocalizedFormat("GetCurrency.Description", eng::Format("{0}{1}", param->Quantity, name)));
  menus::SetActive(currencyRoot, true);
  menus::SetActive(equipmentRoot, false);
  menus::SetActive(slotRoot, false);
}

// Both callbacks reach the form through a reference and do nothing if it has gone by the time the
// video ends.
void GetCurrencyForm::OnFreeButtonClick() {
  eng::Ref<GetCurrencyForm> self(this);
  AdHelper::ShowVideoAd(
      PlacementName(_currencyType),
      [self] {
        GetCurrencyForm* form = self.Get();
        if (!form) return;
        // Works on a copy, because OnClose empties _onSuccess: if the callback closes this form,
        // the function being run must not be destroyed under it.
        const auto success = form->_onSuccess;
        if (success) success();
        form->ImmediatelyClose();
      },
      [self] {
        GetCurrencyForm* form = self.Get();
        if (!form) return;
        const auto fail = form->_onFail;
        if (fail) fail();
        form->ImmediatelyClose();
      });
}

void GetCurrencyForm::OnCloseButtonClick() {
  menus::PlayClick(10002);
  // Copied for the same reason as in the video callbacks.
  const auto fail = _onFail;
  if (fail) fail();
  ImmediatelyClose();
}

void GetCurrencyForm::OnClose(bool isShutdown, void* userData) {
  if (_pausedGame)
    if (fw::BaseComponent* base = GameEntry::Base()) base->ResumeGame();
  _pausedGame = false;
  // Releases whatever the opener's callback captured, rather than holding it until the next
  // opening.
  _onSuccess = nullptr;
  _onFail = nullptr;
  VGuiForm::OnClose(isShutdown, userData);
}

}  // namespace ashgrave
