#pragma once
// A pop-up's opening and closing: the form's first canvas group fades while its "Popup" child grows
// from half size (or shrinks back), on unscaled time so that it plays while the game is paused.

#include <optional>

#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Tween.h"
#include "game/ui_base/IUIAnimation.h"

namespace ashgrave {

class UIPopupAnimation final : public IUIAnimation {
 public:
  // Used only when a parameter record is absent.
  static constexpr float DefaultDuration = 0.3f;
  static constexpr eng::Ease DefaultEase = eng::Ease::Flash;

  // `formRoot` is the form's object; either half of the animation is dropped when its part is absent.
  UIPopupAnimation(eng::GameObject& formRoot, std::optional<UIAnimationParams> openParams,
                   std::optional<UIAnimationParams> closeParam);
  ~UIPopupAnimation() override;

  void PlayOpenAnimation(bool invokeCallback) override;
  void PlayCloseAnimation(bool invokeCallback) override;
  // Stops a running animation where it is, without its callback (the form was closed from outside).
  void Stop();
  bool Playing() const { return _sequence.IsActive(); }

 private:
  void Play(bool opening, bool invokeCallback);

  eng::Ref<eng::GameObject> _popupRoot;
  eng::Ref<eng::CanvasGroup> _canvasGroup;
  std::optional<UIAnimationParams> _openParams;
  std::optional<UIAnimationParams> _closeParam;
  eng::Sequence _sequence;
  bool _invokeOpenCallbackFlag = false;
  bool _invokeCloseCallbackFlag = false;
};

}  // namespace ashgrave
