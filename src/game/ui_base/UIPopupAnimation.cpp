/*
 * Plays a form's opening and closing as one tween sequence that fades its canvas group and scales
 * its "Popup" child, each part only if the form has it. Both directions run through Play and share
 * the sequence, so a new animation first brings a running one to its end. The finished callback
 * runs at the end of the sequence, or at once when there is nothing to animate, and only if the
 * caller asked for it.
 */
#include "game/ui_base/UIPopupAnimation.h"

#include "engine/Log.h"
#include "engine/TweenManager.h"

namespace ashgrave {

UIPopupAnimation::UIPopupAnimation(eng::GameObject& formRoot, std::optional<UIAnimationParams> openParams,
                                   std::optional<UIAnimationParams> closeParam)
    : _openParams(std::move(openParams)), _closeParam(std::move(closeParam)) {
  if (eng::Transform* popup = formRoot.transform()->Find("Popup")) _popupRoot = popup->gameObject();
  _canvasGroup = formRoot.GetComponentInChildren<eng::CanvasGroup>(true);
}

// The completion handler reads a flag of this object through a pointer, so the sequence must be
// gone before the object is.
UIPopupAnimation::~UIPopupAnimation() { Stop(); }

void UIPopupAnimation::PlayOpenAnimation(bool invokeCallback) { Play(true, invokeCallback); }

void UIPopupAnimation::PlayCloseAnimation(bool invokeCallback) { Play(false, invokeCallback); }

void UIPopupAnimation::Stop() {
  if (_sequence.IsActive()) _sequence.Kill(false);
}

void UIPopupAnimation::Play(bool opening, bool invokeCallback) {
  (opening ? _invokeOpenCallbackFlag : _invokeCloseCallbackFlag) = invokeCallback;
  const std::optional<UIAnimationParams>& params = opening ? _openParams : _closeParam;
  // Copied: the callback may close the form and with it this animation.
  const std::function<void()> callback = params ? params->FinishedCallback : nullptr;
  const bool* flag = opening ? &_invokeOpenCallbackFlag : &_invokeCloseCallbackFlag;

  eng::TweenManager* tweens = eng::TweenManager::Current();
  // A form that waits for the callback must still go on when no animation can play.
  if ((!_canvasGroup && !_popupRoot) || !tweens) {
    if (invokeCallback && callback) callback();
    return;
  }
  // A running animation ends where it would have, without its callback.
  if (_sequence.IsActive()) _sequence.Complete(false);

  const float duration = params ? params->AnimationDuration : DefaultDuration;
  const eng::Ease ease = params ? params->CurveType : DefaultEase;
  _sequence = tweens->NewSequence();
  if (eng::CanvasGroup* group = _canvasGroup.Get()) {
    // Opening starts from 0, closing from the alpha the group has now.
    group->alpha = opening ? 0.0f : group->alpha;
    _sequence.Join(tweens->Fade(group, opening ? 1.0f : 0.0f, duration).SetEase(ease));
  }
  if (eng::GameObject* popup = _popupRoot.Get()) {
    // The popup grows from half size to full size; closing shrinks it back to half without setting
    // a start scale.
    if (opening) popup->transform()->set_localScale({0.5f, 0.5f, 1});
    _sequence.Join(
        tweens->Scale(popup->transform(), opening ? eng::Vector3{1, 1, 1} : eng::Vector3{0.5f, 0.5f, 1}, duration)
            .SetEase(ease));
  }
  // Set to real time, so the animation also plays while the game is paused.
  _sequence.SetUpdate(true).OnComplete([flag, callback] {
    if (*flag && callback) callback();
  });
}

}  // namespace ashgrave
