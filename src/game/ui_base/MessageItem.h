#pragma once
// One toast on screen: a canvas group that fades and a rich-text label. Its message group pools the
// items and reuses them by their active flag. Every fade, move and stay runs on unscaled time, so
// toasts behave the same while the game is paused or sped up.

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Tween.h"

namespace eng {
class CanvasGroup;
class Label;
class TweenManager;
}  // namespace eng

namespace ashgrave {

class MessageItem final : public eng::Behaviour {
 public:
  // Every fade in and out takes this long.
  static constexpr float FadeTime = 0.3f;

  eng::Ref<eng::CanvasGroup> canvasGroup;
  eng::Ref<eng::Label> messageText;

  // The manager that runs the item's tweens; its group sets it when it makes the item. Without one
  // fades and moves jump to their end.
  void SetTweenManager(eng::TweenManager* tweens) { tweens_ = tweens; }

  // Shown and not yet hidden (still true while fading out).
  bool IsActive() const { return _isActive; }
  // Activates the item with the message at `position` (anchored) and fades it in.
  void Show(const std::string& message, eng::Vector2 position);
  // Fades out after `seconds`, unless the item is hidden first.
  void FadeOutAfter(float seconds);
  // Completes a running fade, fades to transparent, then hides.
  void FadeOut();
  // Moves by `offset` in FadeTime; a move still running is completed first.
  void MoveBy(eng::Vector2 offset);
  // At once: not active, the object deactivated, every tween of the item stopped.
  void Hide();

  // {"canvasGroup": "<path>", "messageText": "<path>"}: objects of the template carrying an
  // eng::CanvasGroup and an eng::Label ("" is the template's root).
  void Load(const nlohmann::json& props, const eng::TemplateContext& ctx) override;

 private:
  void SetAlpha(float alpha);

  eng::Tween _pushUpTweener;
  eng::Tween _fadeTweener;
  eng::Sequence stayTweener_;
  bool _isActive = false;
  eng::TweenManager* tweens_ = nullptr;
};

}  // namespace ashgrave
