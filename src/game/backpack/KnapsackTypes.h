#pragma once
// Small value types of the backpack grid: cell addresses, bounds, placement previews and the
// shapes of the expansion pieces. A cell is addressed by (x, y): x 0..4 left to right, y 0..6
// bottom to top; a shape is a list of such points whose first one is its anchor.

#include <algorithm>
#include <array>
#include <span>

#include "engine/Math.h"
#include "game/data/CellTypes.h"
#include "game/data/Enums.h"

namespace ashgrave {

struct RectOffset {
  float left = 0, right = 0, top = 0, bottom = 0;
  float horizontal() const { return left + right; }
  float vertical() const { return top + bottom; }
};

struct BoundsInt {
  int MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;
  Int2 Size() const { return {std::max(MaxX - MinX + 1, 0), std::max(MaxY - MinY + 1, 0)}; }
  friend bool operator==(const BoundsInt&, const BoundsInt&) = default;
};

struct SlotPreviewInfo {
  Int2 target;
  bool isContains = false;
  bool isReplace = false;
  void Reset() { *this = {}; }
};

// The seven expansion-piece shapes, by index.
struct UnitSlots {
  static constexpr int kCount = 7;
  static std::span<const Int2> Get(int index) {
    static constexpr Int2 k0[] = {{0, 0}};
    static constexpr Int2 k1[] = {{0, 0}, {1, 0}};
    static constexpr Int2 k2[] = {{0, 0}, {0, 1}};
    static constexpr Int2 k3[] = {{0, 0}, {1, 0}, {2, 0}};
    static constexpr Int2 k4[] = {{0, 0}, {0, 1}, {0, 2}};
    static constexpr Int2 k5[] = {{0, 0}, {0, 1}, {1, 0}};
    static constexpr Int2 k6[] = {{1, 1}, {0, 1}, {1, 0}};
    static constexpr std::array<std::span<const Int2>, kCount> table = {k0, k1, k2, k3, k4, k5, k6};
    if (index < 0 || index >= kCount) return {};
    return table[static_cast<size_t>(index)];
  }
};

inline eng::Vector2 ToVector(Int2 p) { return {static_cast<float>(p.x), static_cast<float>(p.y)}; }

// Columns by rows of a shape's bounding box from the origin: the largest x and y + 1 (0 when empty).
inline Int2 ShapeExtent(std::span<const Int2> shape) {
  Int2 extent;
  for (Int2 p : shape) {
    extent.x = std::max(extent.x, p.x + 1);
    extent.y = std::max(extent.y, p.y + 1);
  }
  return extent;
}

}  // namespace ashgrave
