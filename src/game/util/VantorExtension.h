#pragma once
// Colour helpers of 2D sprites. Any type with a `color()` getter and a `set_color(eng::Color)` setter
// qualifies, so the sprite renderer gets them without this header knowing it.

#include <concepts>

#include "engine/Math.h"

namespace ashgrave {

template <class T>
concept HasColor = requires(T& t, eng::Color c) {
  { t.color() } -> std::convertible_to<eng::Color>;
  t.set_color(c);
};

struct VantorExtension {
  // Keeps r, g and b and sets the alpha.
  template <HasColor T>
  static void SetAlpha(T& sprite, float alpha) {
    eng::Color c = sprite.color();
    c.a = alpha;
    sprite.set_color(c);
  }
};

}  // namespace ashgrave
