/*
 * Shows the amount of one currency and repaints it on currency events while the component is
 * enabled. The add button checks the remaining advertisement count, opens the offer form, and
 * hands it a callback that grants the reward and uses up one try. The amount is read from the
 * persistent data at each repaint, so the bar keeps no copy that could go stale. Subclasses can
 * replace the display and the click through the virtual methods.
 */
#include "game/menus/currency/CurrencyBar.h"

#include <memory>

#include "engine/ClassRegistry.h"
#include "engine/GameObject.h"
#include "engine/Template.h"
#include "game/data/ConfigHelper.h"
#include "game/menus/MenuWidgets.h"
#include "game/menus/currency/GetCurrencyForm.h"
#include "game/progress/CurrencyDataEventArgs.h"
#include "game/progress/PersistentDataComponent.h"
#include "game/progress/PersistentDataExtension.h"
#include "game/services/TrackHelper.h"
#include "game/shell/GameEntry.h"
#include "game/ui_base/MessageExtension.h"
#include "game/ui_base/UIExtension.h"

namespace ashgrave {

ENG_REGISTER_CLASS(eng::Component, "Ashgrave.CurrencyBar", CurrencyBar);

void CurrencyBar::Load(const nlohmann::json& props, const eng::TemplateContext& ctx) {
  eng::Behaviour::Load(props, ctx);
  int type = 0;
  // Without the property the type keeps its current value, so a zero is not forced over the
  // default.
  if (eng::ReadProperty(props, "currencyType", type)) currencyType = static_cast<CurrencyTypes>(type);
  eng::ReadProperty(props, "autoUpdate", autoUpdate);
  ctx.Require(props, "currencyText", currencyText);
  ctx.Bind(props, "addButton", addButton);
}

void CurrencyBar::Awake() {
  if (eng::Button* button = addButton.Get()) button->onClick.AddListener(this, [this] { OnAddButtonClick(); });
}

void CurrencyBar::OnEnable() {
  // The handler ignores which currency changed and repaints for any of them. It captures a Ref and
  // checks it, so it does nothing once the bar no longer resolves.
  if (fw::EventComponent* events = GameEntry::Event())
    _currencyToken = events->Subscribe<CurrencyDataEventArgs>(
        [ref = eng::Ref<CurrencyBar>(this)](const void*, const CurrencyDataEventArgs&) {
          if (CurrencyBar* bar = ref.Get()) bar->CurrencyChangeEventHandle();
        });
  // Changes made while the bar was disabled raised no repaint here, so it catches up now, even
  // with autoUpdate off.
  RefreshDisplay();
}

void CurrencyBar::OnDisable() {
  if (fw::EventComponent* events = GameEntry::Event(); events && _currencyToken)
    events->Unsubscribe(CurrencyDataEventArgs::EventId, _currencyToken);
  // Zero marks "not subscribed", which keeps a second disable from unsubscribing an old token.
  _currencyToken = 0;
}

void CurrencyBar::CurrencyChangeEventHandle() {
  if (autoUpdate) RefreshDisplay();
}

void CurrencyBar::RefreshDisplay() {
  PersistentDataComponent* data = GameEntry::PersistentData();
  if (!data) return;
  if (eng::Label* label = currencyText.Get())
    label->set_text(std::to_string(PersistentDataExtension::GetCurrency(*data, currencyType)));
}

void CurrencyBar::OnAddButtonClick() {
  menus::PlayClick(10001);
  PersistentDataComponent* data = GameEntry::PersistentData();
  if (data) {
    // Anything other than Gem takes the Money path, so a bar for another currency needs its own
    // override, as EnergyBar has.
    const bool gem = currencyType == CurrencyTypes::Gem;
    const int remain = gem ? PersistentDataExtension::GetAdGemRemainTimes(*data)
                           : PersistentDataExtension::GetAdMoneyRemainTimes(*data);
    const int quantity = gem ? ConfigHelper::getAdGemRewardQuantity() : ConfigHelper::getAdMoneyRewardQuantity();
    if (remain <= 0) {
      MessageExtension::ShowTitleMessage("Common.RemainTimeNotEnough", true);
    } else {
      auto param = std::make_shared<GetCurrencyFormParam>();
      param->CurrencyType = gem ? 2 : 1;
      param->Quantity = quantity;
      param->OnSuccess = [ref = eng::Ref<CurrencyBar>(this)] {
        if (CurrencyBar* bar = ref.Get()) bar->OnWatchAdSuccess();
      };
      UIExtension::OpenUIForm(EnumUIForm::GetCurrencyForm, param);
    }
  }
  // The click is tracked whether the form opened, the tries had run out or the data was absent.
  TrackHelper::ueActionButton(static_cast<int>(currencyType));
}

void CurrencyBar::OnWatchAdSuccess() {
  PersistentDataComponent* data = GameEntry::PersistentData();
  if (!data) return;
  // The quantity is read from the configuration again rather than taken from the form's parameter.
  // The currency branch must match the one in OnAddButtonClick, so that the try used up belongs to
  // the counter checked there.
  if (currencyType == CurrencyTypes::Gem) {
    PersistentDataExtension::AddCurrency(*data, CurrencyTypes::Gem, ConfigHelper::getAdGemRewardQuantity());
    PersistentDataExtension::ConsumeAdGemRemainTimes(*data);
  } else {
    PersistentDataExtension::AddCurrency(*data, CurrencyTypes::Money, ConfigHelper::getAdMoneyRewardQuantity());
    PersistentDataExtension::ConsumeAdMoneyRemainTimes(*data);
  }
}

}  // namespace ashgrave
