#pragma once
// The opening and closing animation a form may have.

#include <functional>

#include "engine/Ease.h"

namespace ashgrave {

enum class UIAnimationTypes { None = 0, PopupAndFade = 1 };

struct UIAnimationParams {
  float AnimationDuration = 0;
  eng::Ease CurveType = eng::Ease::Linear;
  std::function<void()> FinishedCallback;

  UIAnimationParams() = default;
  UIAnimationParams(float duration, eng::Ease ease, std::function<void()> callback)
      : AnimationDuration(duration), CurveType(ease), FinishedCallback(std::move(callback)) {}
};

class IUIAnimation {
 public:
  virtual ~IUIAnimation() = default;
  // invokeCallback: call the parameters' finished callback at the end.
  virtual void PlayOpenAnimation(bool invokeCallback) = 0;
  virtual void PlayCloseAnimation(bool invokeCallback) = 0;
};

}  // namespace ashgrave
