#pragma once
// Colour helpers of 2D sprites: the sprite renderer, and any type with a `color()` getter and a
// `set_color(eng::Color)` setter.

#include <concepts>

#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/SpriteRenderer.h"
#include "engine/Tween.h"
#include "engine/TweenManager.h"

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

  static void SetAlpha(eng::SpriteRenderer& sprite, float alpha) { sprite.color.a = alpha; }

  // Fades the sprite's alpha to `targetAlpha` over `fadeTime` seconds of game time, keeping the colour
  // it had when the fade began; the tween dies with the sprite. Without tweens the alpha is set at
  // once and the answer is an inactive tween.
  static eng::Tween DoFade(eng::SpriteRenderer& sprite, float targetAlpha, float fadeTime) {
    eng::TweenManager* tweens = eng::TweenManager::Current();
    if (!tweens) {
      SetAlpha(sprite, targetAlpha);
      return {};
    }
    const eng::Color start = sprite.color;
    const eng::Ref<eng::SpriteRenderer> ref(&sprite);
    return tweens
        ->To([ref] { return ref ? ref->color.a : 0.0f; },
             [ref, start](float alpha) {
               if (eng::SpriteRenderer* s = ref.Get()) {
                 s->color = start;
                 s->color.a = alpha;
               }
             },
             targetAlpha, fadeTime)
        .SetTarget(&sprite);
  }
};

}  // namespace ashgrave
