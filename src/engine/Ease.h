#pragma once
// Easing curves: each maps the linear fraction of a tween, 0..1, to the fraction of the change to show.
// Every curve answers 0 at 0 and 1 at 1; Back and Elastic overshoot in between.

namespace eng {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InElastic,
  OutElastic,
  InOutElastic,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
  // Blinks: the duration is cut into 2 * flashes equal slices that show start, end, start, end ...,
  // so the value jumps to the end `flashes` times and rests there when done.
  Flash,
};

// The overshoot of the Back curves when none is given.
inline constexpr float kBackOvershoot = 1.70158f;
inline constexpr float kFlashCount = 2;

// The parameter of the curves that take one (Back: overshoot; Elastic: amplitude, at least 1;
// Flash: number of flashes); the others ignore it. `t` is clamped to [0, 1].
float Evaluate(Ease ease, float t, float parameter);
// With the curve's default parameter.
float Evaluate(Ease ease, float t);
float DefaultEaseParameter(Ease ease);

}  // namespace eng
