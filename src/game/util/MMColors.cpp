/*
 * Turns a colour into hexadecimal text, channel by channel.
 */
#include "game/util/MMColors.h"

#include <algorithm>
#include <cmath>

#include "engine/Numbers.h"

namespace ashgrave {

std::string MMColors::ToHexString(eng::Color color) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (float channel : {color.r, color.g, color.b, color.a}) {
    // NaN is tested apart because clamp would let it through.
    const float clamped = std::isnan(channel) ? 0.0f : std::clamp(channel, 0.0f, 1.0f);
    const int byte = eng::num::RoundToInt(static_cast<double>(clamped) * 255.0);
    // High digit first: a byte of 50 gives "32".
    out += kDigits[byte >> 4];
    out += kDigits[byte & 15];
  }
  return out;
}

}  // namespace ashgrave
