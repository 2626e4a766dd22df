#pragma once
// The named colours the game reads, and the rich-text colour strings of item details.

#include <string>
#include <string_view>

#include "engine/Math.h"

namespace ashgrave {

struct MMColors {
  static constexpr eng::Color LimeGreen{50 / 255.0f, 205 / 255.0f, 50 / 255.0f, 1};
  static constexpr eng::Color TarvoYellow{1, 196 / 255.0f, 0, 1};
  static constexpr eng::Color BestRed{1, 24 / 255.0f, 0, 1};
  static constexpr eng::Color YellowGreen{154 / 255.0f, 205 / 255.0f, 50 / 255.0f, 1};

  static constexpr std::string_view ItemDetailGreen = "#32D500";
  static constexpr std::string_view ItemDetailLockAbilityPrefix = "#A2DDE4";
  static constexpr std::string_view ItemDetailAbilityParam = "#ED5CD1";

  // Eight upper-case hexadecimal digits RRGGBBAA, without '#'; channels are clamped to [0, 1].
  static std::string ToHexString(eng::Color color);
};

}  // namespace ashgrave
