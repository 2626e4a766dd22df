#pragma once
// Runs every tween. A frame service of the Services phase: each tween advances on game time, or on
// unscaled time when it asks for it. Tests drive it with Update(dt).
// Callbacks may create and kill tweens, their own included: tweens made during an update first move
// on the next one, and killed tweens are recycled only once no update is running.

#include <concepts>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/Engine.h"
#include "engine/Math.h"
#include "engine/RectTransform.h"
#include "engine/Transform.h"
#include "engine/Tween.h"

namespace eng {

class CanvasGroup;
class SpriteRenderer;

template <class W>
concept ColorWidget = std::derived_from<W, Object> && requires(W& w, Color c) {
  { w.color() } -> std::convertible_to<Color>;
  w.set_color(c);
};

class TweenManager final : public FrameService {
 public:
  // The first manager alive becomes the current one, which game code reaches through Current().
  TweenManager();
  // Kills everything, silently; handles read inactive afterwards.
  ~TweenManager() override;
  // The current manager; null when none exists.
  static TweenManager* Current() { return current_; }
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  void Tick(const Time& time) override { Update(time.deltaTime, time.unscaledDeltaTime); }
  std::string_view ServiceName() const override { return "Tweens"; }
  void Update(float deltaTime, float unscaledDeltaTime);
  void Update(float dt) { Update(dt, dt); }

  // A value read with `getter` when the tween starts and driven to `end` through `setter`.
  Tween To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration);
  Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end, float duration);
  Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end, float duration);
  Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration);
  Sequence NewSequence();

  // Shortcuts; their tweens have the transform or widget as target. Rotation is about Z, in degrees,
  // and goes the long way round when asked to (from 0 to 720 spins twice).
  Tween Move(Transform* t, Vector3 end, float duration);
  Tween MoveX(Transform* t, float end, float duration);
  Tween MoveY(Transform* t, float end, float duration);
  Tween LocalMove(Transform* t, Vector3 end, float duration);
  Tween LocalMoveX(Transform* t, float end, float duration);
  Tween LocalMoveY(Transform* t, float end, float duration);
  Tween AnchorPos(RectTransform* t, Vector2 end, float duration);
  Tween AnchorPosX(RectTransform* t, float end, float duration);
  Tween AnchorPosY(RectTransform* t, float end, float duration);
  Tween Scale(Transform* t, Vector3 end, float duration);
  Tween Scale(Transform* t, float end, float duration);  // x, y and z alike
  Tween Rotate(Transform* t, float endDegrees, float duration);
  Tween LocalRotate(Transform* t, float endDegrees, float duration);
  Tween SizeDelta(RectTransform* t, Vector2 end, float duration);
  // A canvas group's alpha (forms, dims, toasts).
  Tween Fade(CanvasGroup* group, float endAlpha, float duration);
  // A world sprite's alpha (a dying enemy, a fading coin); its colour stays.
  Tween Fade(SpriteRenderer* sprite, float endAlpha, float duration);
  // Shakes the local position around where it is when the shake starts (a camera hit by a boss):
  // `vibrato` jolts a second, each turning from the last by 180 degrees give or take up to
  // `randomness`, as far as `strength` at first and dying away; it ends exactly where it started.
  // The same arguments shake the same way. Linear: an ease would bunch the jolts.
  Tween ShakePosition(Transform* t, float duration, Vector2 strength, int vibrato = 10, float randomness = 90);
  // Fades drive the alpha of the colour only. A target that is a scene object is reached through a
  // Ref; any other is trusted to outlive its tween.
  Tween Fade(IColorTarget* target, float endAlpha, float duration);
  Tween ColorTo(IColorTarget* target, Color end, float duration);
  // Widgets with color() / set_color() (images, labels) without knowing their classes.
  template <class W>
  requires ColorWidget<W> Tween Fade(W* widget, float endAlpha, float duration) {
    Ref<W> ref(widget);
    return Fade([ref] { return ref ? Color(ref->color()) : Color{}; },
                [ref](Color c) {
                  if (W* w = ref.Get()) w->set_color(c);
                },
                endAlpha, duration, widget);
  }
  template <class W>
  requires ColorWidget<W> Tween ColorTo(W* widget, Color end, float duration) {
    if (!widget) return Fade({}, {}, 0, 0);  // logs
    Ref<W> ref(widget);
    return To([ref] { return ref ? Color(ref->color()) : Color{}; },
              [ref](Color c) {
                if (W* w = ref.Get()) w->set_color(c);
              },
              end, duration)
        .SetTarget(widget);
  }
  // Through a colour getter and setter; `target`, when given, is the tween's target.
  Tween Fade(std::function<Color()> getter, std::function<void(Color)> setter, float endAlpha, float duration,
             const Object* target = nullptr);

  // Kills the top-level tweens with that target or id; answers how many.
  int KillAll(const void* target, bool complete = false);
  // Scene objects are keyed by their Object part, whichever class the pointer has.
  int KillAll(const Object* target, bool complete = false) {
    return KillAll(static_cast<const void*>(target), complete);
  }
  int KillAll(bool complete = false);
  // Live top-level tweens and sequences.
  int ActiveCount() const;
  // Tweens kept for reuse.
  int PooledCount() const { return static_cast<int>(pool_.size()); }

 private:
  friend void detail::Kill(detail::TweenNode&, bool);
  friend void detail::Complete(detail::TweenNode&, bool);

  std::shared_ptr<detail::TweenNode> Make();
  Tween MakeValue(int dims, std::function<detail::TweenValue()> getter,
                  std::function<void(const detail::TweenValue&)> setter, const detail::TweenValue& end, float duration,
                  const Object* target);
  void Recycle(const std::shared_ptr<detail::TweenNode>& node);
  void Compact();

  std::vector<std::shared_ptr<detail::TweenNode>> tweens_;  // top-level first, nested ones until compacted
  std::vector<std::shared_ptr<detail::TweenNode>> pool_;
  int updating_ = 0;
  static inline TweenManager* current_ = nullptr;
};

}  // namespace eng
