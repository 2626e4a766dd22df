/*
 * Runs the revive offer from opening to a single outcome. OnOpen pauses the game and starts the
 * countdown, OnUpdate counts it down, and the timeout, the refusal and the video result end in
 * Fail or OnVideoSuccess, which close the form before calling the owner. Three flags steer this:
 * _decided bars a second outcome, _paused holds the countdown, and _videoRunning bars a second
 * video. The _opening number ties a video's answer to the opening that asked for it.
 */
#include "game/battle_ui/ComebackForm.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/ClassRegistry.h"
#include "engine/Format.h"
#include "engine/Template.h"
#include "game/battle/DataNodeKeys.h"
#include "game/battle_ui/PopupSupport.h"
#include "game/data/ConfigHelper.h"
#include "game/services/AdHelper.h"
#include "game/services/TrackHelper.h"
#include "game/shell/Constant.h"
#include "game/ui_base/SoundExtension.h"

namespace ashgrave {

ENG_REGISTER_CLASS(eng::Component, "Ashgrave.ComebackForm", ComebackForm);

namespace {
// Far beyond any countdown: a countdown that ran out is not run out again.
constexpr float kSpent = 10000;
}  // namespace

void ComebackForm::Load(const nlohmann::json& props, const eng::TemplateContext& ctx) {
  VGuiForm::Load(props, ctx);
  ctx.Bind(props, "countdownText", countdownText);
  ctx.Bind(props, "descriptionText", descriptionText);
  ctx.Require(props, "comebackButton", comebackButton);
  ctx.Require(props, "noThanksButton", noThanksButton);
}

void ComebackForm::OnInit(void* userData) {
  VGuiForm::OnInit(userData);
  if (eng::Button* b = comebackButton.Get()) b->onClick.AddListener(this, [this] { OnComebackButtonClick(); });
  if (eng::Button* b = noThanksButton.Get()) b->onClick.AddListener(this, [this] { OnNoThanksButtonClick(); });
  if (eng::Label* label = descriptionText.Get())
    label->set_text(
        eng::Format(PopupSupport::Localized("Comeback.Description"), ConfigHelper::getComebackCoinNumber()));
}

void ComebackForm::OnOpen(void* userData) {
  VGuiForm::OnOpen(userData);
  // Opening and closing both raise the number, so an answer that arrives late matches neither a
  // closed form nor a new opening. The first opening is 1; after its close the number is 2, and a
  // callback holding 1 is dropped.
  ++_opening;
  if (const auto* param = UserDataAs<ComebackFormParam>(userData)) {
    _successCallback = param->OnSuccess;
    _failCallback = param->OnFailure;
  }
  // OnClose makes the matching ResumeGame call.
  PopupSupport::PauseGame();
  _decided = false;
  _videoRunning = false;
  _countdown = CountdownSeconds;
  _paused = false;
  RefreshCountdown();
}

void ComebackForm::OnClose(bool isShutdown, void* userData) {
  ++_opening;
  _videoRunning = false;
  PopupSupport::ResumeGame();
  VGuiForm::OnClose(isShutdown, userData);
}

void ComebackForm::OnUpdate(float elapseSeconds, float realElapseSeconds) {
  VGuiForm::OnUpdate(elapseSeconds, realElapseSeconds);
  if (_paused || _decided) return;
  // Real time is used because the game is paused while the form shows.
  _countdown -= realElapseSeconds;
  RefreshCountdown();
  if (_countdown <= 0) {
    _countdown = kSpent;
    Fail();
  }
}

void ComebackForm::RefreshCountdown() {
  // Rounding up shows 6 from the start and 1 until the very end: 5.2 reads 6, 0.3 reads 1. The
  // clamp keeps a last step below zero at 0.
  if (eng::Label* label = countdownText.Get())
    label->set_text(std::to_string(static_cast<int>(std::ceil(std::max(_countdown, 0.0f)))));
}

void ComebackForm::OnComebackButtonClick() {
  // One video at a time; nothing after the outcome.
  if (_decided || _videoRunning) return;
  _paused = true;
  TrackHelper::levelActionComeback(true);
  if (!PopupSupport::VideoReady()) {
    // The player is told; the countdown stands until revive is tapped again or refused.
    AdHelper::ShowVideoAd(Constant::Sdk::SceneNameComeback, nullptr, nullptr);
    return;
  }
  _videoRunning = true;
  const std::uint64_t opening = _opening;
  // The answer may come after the form is gone, so the callbacks hold a Ref and test it instead of
  // capturing this.
  const eng::Ref<VGuiForm> self(this);
  AdHelper::ShowVideoAd(
      Constant::Sdk::SceneNameComeback,
      [self, opening] {
        if (ComebackForm* form = static_cast<ComebackForm*>(self.Get()); form && form->_opening == opening)
          form->OnVideoSuccess();
      },
      [self, opening] {
        if (ComebackForm* form = static_cast<ComebackForm*>(self.Get()); form && form->_opening == opening) {
          // A video that fails or is abandoned decides nothing: the player gets the full 6 seconds
          // again and may tap either button.
          form->_videoRunning = false;
          form->ResetCountdown();
        }
      });
}

void ComebackForm::ResetCountdown() {
  _paused = false;
  _countdown = CountdownSeconds;
  RefreshCountdown();
}

void ComebackForm::OnVideoSuccess() {
  // The refusal button works while a video runs, so the form may already be decided when the
  // success arrives.
  if (_decided) return;
  _decided = true;
  _videoRunning = false;
  PopupSupport::SetBlackboard(Constant::DataNode::AlreadyWatchAd, true);
  SoundExtension::PlaySound(10001);
  // The callback is copied before closing, so the call does not depend on what closing does to the
  // member.
  const auto callback = _successCallback;
  ImmediatelyClose();
  if (callback) callback();
  _paused = false;
  _countdown = CountdownSeconds;
}

void ComebackForm::OnNoThanksButtonClick() {
  if (_decided) return;
  Fail();
}

void ComebackForm::Fail() {
  // Set before closing, so neither a further tap nor the next update can call an outcome again.
  _decided = true;
  const auto callback = _failCallback;
  ImmediatelyClose();
  if (callback) callback();
  TrackHelper::levelActionComeback(false);
}

}  // namespace ashgrave
