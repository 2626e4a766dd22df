/*
 * Shows energy as current/maximum with a countdown to the next recovered point. RefreshDisplay
 * derives the elapsed seconds from the stored recovery time, and Update then advances them each
 * frame until a point is due, when it refreshes again. The base class still drives the event
 * repaints, which reach this RefreshDisplay through the virtual call.
 */
#include "game/menus/currency/EnergyBar.h"

#include <algorithm>

#include "engine/ClassRegistry.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Template.h"
#include "game/data/ConfigHelper.h"
#include "game/menus/MenuWidgets.h"
#include "game/progress/CurrencyData.h"
#include "game/progress/PersistentDataComponent.h"
#include "game/progress/PersistentDataExtension.h"
#include "game/services/TrackHelper.h"
#include "game/shell/DateTimeComponent.h"
#include "game/shell/GameEntry.h"
#include "game/ui_base/UIExtension.h"
#include "game/util/DateTimeUtility.h"

namespace ashgrave {

ENG_REGISTER_CLASS(eng::Component, "Ashgrave.EnergyBar", EnergyBar);

void EnergyBar::Load(const nlohmann::json& props, const eng::TemplateContext& ctx) {
  CurrencyBar::Load(props, ctx);
  // Set after the base load, so a currencyType in the template has no effect on this bar.
  currencyType = CurrencyTypes::Energy;
  ctx.Bind(props, "countdownText", countdownText);
}

void EnergyBar::Awake() {
  CurrencyBar::Awake();
  _recoverTimePerEnergy = ConfigHelper::getRecoverTimePerEnergy();
  _energyMax = ConfigHelper::getEnergyMax();
}

void EnergyBar::RefreshDisplay() {
  PersistentDataComponent* data = GameEntry::PersistentData();
  if (!data) return;
  // Asking whether energy is full regenerates first.
  if (!PersistentDataExtension::IsFullEnergy(*data)) {
    const CurrencyData* currency = data->GetData<CurrencyData>();
    const DateTimeComponent* dateTime = GameEntry::DateTime();
    const std::int64_t now = dateTime ? dateTime->LocalTimeStamp() : 0;
    // The timer counts up, not down. The subtraction is done in 64-bit integers before the cast,
    // because a float cannot hold a large timestamp to the second. With no currency data the
    // elapsed time is 0.
    _countDownTimer = static_cast<float>(now - (currency ? currency->LastRecoverEnergyTimeStamp : now));
    if (_countDownTimer >= static_cast<float>(_recoverTimePerEnergy))
      eng::log::Error("初始化倒计时出错，倒计时大于恢复时间:{0}", _countDownTimer);
    _needCountdown = true;
  } else {
    _needCountdown = false;
  }
  if (eng::Label* label = countdownText.Get()) {
    label->gameObject()->SetActive(_needCountdown);
    if (_needCountdown) RefreshCountdownText();
  }
  if (eng::Label* label = CurrencyText())
    label->set_text(
        eng::Format("{0}/{1}", PersistentDataExtension::GetCurrency(*data, CurrencyTypes::Energy), _energyMax));
}

void EnergyBar::Update(const eng::Time& time) {
  if (!_needCountdown) return;
  // Unscaled time keeps the countdown running when the game's time scale is slowed or paused.
  _countDownTimer += time.unscaledDeltaTime;
  if (_countDownTimer >= static_cast<float>(_recoverTimePerEnergy)) {
    // Going through the full refresh regenerates the energy and restarts the timer from the stored
    // time, which also drops any drift from the added frame times.
    RefreshDisplay();
    return;
  }
  RefreshCountdownText();
}

void EnergyBar::RefreshCountdownText() {
  if (eng::Label* label = countdownText.Get()) {
    // With a recovery time of 300 and 100 seconds elapsed, 200 are left and the text reads 03:20;
    // the clamp keeps an overdue timer at 00:00.
    const float left = std::max(static_cast<float>(_recoverTimePerEnergy) - _countDownTimer, 0.0f);
    label->set_text(DateTimeUtility::ToDateTimeString(left, "mm\\:ss"));
  }
}

// Replaces the base click entirely, so energy opens its shop and never reaches the advertisement
// counters.
void EnergyBar::OnAddButtonClick() {
  menus::PlayClick(10001);
  UIExtension::OpenUIForm(EnumUIForm::EnergyShopForm);
  TrackHelper::ueActionButton(static_cast<int>(CurrencyTypes::Energy));
}

}  // namespace ashgrave
