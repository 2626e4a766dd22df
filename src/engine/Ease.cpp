/*
 * Computes easing curves from a time fraction and one optional parameter. Evaluate clamps the
 * time, then picks a formula; the helpers above it hold the shapes that several curves share. Most
 * in-out curves join a half-size copy of the In shape to one of the Out shape, meeting at 0.5.
 */
#include "engine/Ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace eng {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Four pieces of the same parabola, each shifted so that neighbours meet at 1. The second has its
// low point of 0.75 at t = 1.5 / d and is back at 1 when t = 2 / d, since 7.5625 * (0.5 / 2.75)^2
// = 0.25.
float OutBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// Elastic curves oscillate with `period` (as a fraction of the duration) and `amplitude` >= 1.
float InElastic(float t, float amplitude, float period) {
  // The ends are returned outright, because the decaying power never reaches zero: at t = 0 it is
  // still 2^-10.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  float a = std::max(amplitude, 1.0f);
  // The phase shift makes the sine equal -1 / a at the end, so the curve arrives at exactly 1
  // there whatever the amplitude. Keeping a at 1 or more keeps asin within its domain.
  float s = period / (2 * kPi) * std::asin(1 / a);
  t -= 1;
  return -(a * std::pow(2.0f, 10 * t) * std::sin((t - s) * (2 * kPi) / period));
}

float OutElastic(float t, float amplitude, float period) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  float a = std::max(amplitude, 1.0f);
  float s = period / (2 * kPi) * std::asin(1 / a);
  return a * std::pow(2.0f, -10 * t) * std::sin((t - s) * (2 * kPi) / period) + 1;
}

float Power(float t, int n) {
  float r = 1;
  for (int i = 0; i < n; ++i) r *= t;
  return r;
}
float InPow(float t, int n) { return Power(t, n); }
float OutPow(float t, int n) { return 1 - Power(1 - t, n); }
// The second half is the first turned by half a circle: with n = 2, t = 0.25 gives 0.125 and t =
// 0.75 gives 0.875.
float InOutPow(float t, int n) { return t < 0.5f ? InPow(2 * t, n) / 2 : 1 - InPow(2 - 2 * t, n) / 2; }

}  // namespace

float DefaultEaseParameter(Ease ease) {
  switch (ease) {
    case Ease::InBack:
    case Ease::OutBack:
    case Ease::InOutBack:
      return kBackOvershoot;
    case Ease::Flash:
      return kFlashCount;
    default:
      return 1;  // the Elastic amplitude
  }
}

float Evaluate(Ease ease, float t) { return Evaluate(ease, t, DefaultEaseParameter(ease)); }

float Evaluate(Ease ease, float t, float p) {
  // The circular curves rely on this too: a t outside the range could put a negative number under
  // their square roots.
  t = std::clamp(t, 0.0f, 1.0f);
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return t >= 1 ? 1 : 1 - std::cos(t * kPi / 2);
    case Ease::OutSine:
      return std::sin(t * kPi / 2);
    case Ease::InOutSine:
      return t >= 1 ? 1 : -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad:
      return InPow(t, 2);
    case Ease::OutQuad:
      return OutPow(t, 2);
    case Ease::InOutQuad:
      return InOutPow(t, 2);
    case Ease::InCubic:
      return InPow(t, 3);
    case Ease::OutCubic:
      return OutPow(t, 3);
    case Ease::InOutCubic:
      return InOutPow(t, 3);
    case Ease::InQuart:
      return InPow(t, 4);
    case Ease::OutQuart:
      return OutPow(t, 4);
    case Ease::InOutQuart:
      return InOutPow(t, 4);
    case Ease::InQuint:
      return InPow(t, 5);
    case Ease::OutQuint:
      return OutPow(t, 5);
    case Ease::InOutQuint:
      return InOutPow(t, 5);
    // The exponential curves are cut to land exactly on 0 and 1.
    case Ease::InExpo:
      return t <= 0 ? 0 : std::pow(2.0f, 10 * (t - 1));
    case Ease::OutExpo:
      return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo:
      if (t <= 0) return 0;
      if (t >= 1) return 1;
      return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
    case Ease::InCirc:
      return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc:
      return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
    case Ease::InElastic:
      return InElastic(t, p, 0.3f);
    case Ease::OutElastic:
      return OutElastic(t, p, 0.3f);
    case Ease::InOutElastic:
      // Each half is one elastic curve squeezed into half the time, with the longer period of the pair.
      return t < 0.5f ? InElastic(2 * t, p, 0.45f) / 2 : OutElastic(2 * t - 1, p, 0.45f) / 2 + 0.5f;
    case Ease::InBack:
      // Negative while t is below p / (p + 1), which is the pull backwards; the default p dips to
      // about -0.1.
      return t * t * ((p + 1) * t - p);
    case Ease::OutBack: {
      float u = t - 1;
      return u * u * ((p + 1) * u + p) + 1;
    }
    case Ease::InOutBack: {
      // Each half is drawn at half height, which would shrink the overshoot. The larger s makes up
      // for it: the default gives about 2.595, a dip of 0.2 that halves to 0.1, as in InBack.
      float s = p * 1.525f;
      if (t < 0.5f) {
        float u = 2 * t;
        return u * u * ((s + 1) * u - s) / 2;
      }
      float u = 2 * t - 2;
      return (u * u * ((s + 1) * u + s) + 2) / 2;
    }
    case Ease::InBounce:
      // OutBounce played backwards and upside down.
      return 1 - OutBounce(1 - t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    case Ease::Flash: {
      // At t = 1 the slice number would be 2 * flashes, which is even and would show the start
      // value.
      if (t >= 1) return 1;
      // NaN and nonsense counts fall back to one flash.
      int flashes = p >= 1 ? (p < 1e6f ? static_cast<int>(p) : 1000000) : 1;
      // With two flashes there are four slices: t = 0.3 falls in slice 1 and shows the end, t =
      // 0.6 in slice 2 and shows the start.
      int slice = static_cast<int>(t * static_cast<float>(2 * flashes));
      return slice % 2 == 0 ? 0.0f : 1.0f;
    }
  }
  // Reached only by a value that is none of the enumerators, which then acts as Linear.
  return t;
}

}  // namespace eng
