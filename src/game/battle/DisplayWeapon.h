#pragma once
// What the hero shows on its back: up to four weapons, each its icon and its placing.

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace ashgrave {

// The item's icon and its placing (sorting, angle, x, y, scale x, y).
struct DisplayWeapon {
  std::string spriteAsset;
  std::vector<float> displayValue;
};

inline constexpr int kDisplayWeaponSlots = 4;
using DisplayWeaponSlots = std::array<std::optional<DisplayWeapon>, kDisplayWeaponSlots>;

}  // namespace ashgrave
