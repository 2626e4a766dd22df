#pragma once
// The revive offer after the hero's first death in a battle: a countdown of 6 real seconds, a
// revive paid by a rewarded video and a refusal. Exactly one of the two outcomes is called per
// opening. Pauses the game while it shows.

#include <cstdint>
#include <functional>

#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/Ref.h"
#include "game/battle/ComebackFormParam.h"
#include "game/ui_base/VGuiForm.h"

namespace ashgrave {

class ComebackForm final : public VGuiForm {
 public:
  static constexpr float CountdownSeconds = 6;

  UIAnimationTypes AnimationType() const override { return UIAnimationTypes::PopupAndFade; }

  void OnComebackButtonClick();
  void OnNoThanksButtonClick();
  void ResetCountdown();

  float Countdown() const { return _countdown; }
  bool Paused() const { return _paused; }
  eng::Label* CountdownText() const { return countdownText.Get(); }

  // "countdownText", "descriptionText", "comebackButton", "noThanksButton".
  void Load(const nlohmann::json& props, const eng::TemplateContext& ctx) override;

 protected:
  void OnInit(void* userData) override;
  void OnOpen(void* userData) override;
  void OnClose(bool isShutdown, void* userData) override;
  void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

 private:
  void RefreshCountdown();
  void OnVideoSuccess();
  void Fail();

  eng::Ref<eng::Label> countdownText;
  eng::Ref<eng::Label> descriptionText;
  eng::Ref<eng::Button> comebackButton;
  eng::Ref<eng::Button> noThanksButton;
  std::function<void()> _successCallback;
  std::function<void()> _failCallback;
  float _countdown = CountdownSeconds;
  bool _paused = false;
  // This opening's outcome was called.
  bool _decided = false;
  bool _videoRunning = false;
  std::uint64_t _opening = 0;
};

}  // namespace ashgrave
