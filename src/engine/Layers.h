#pragma once
// The project's layer table: names for the 32 object layers, and the pairs of layers whose colliders
// never meet in physics. Templates may name a layer ("layer": "UI"); the table in use is the one
// last made current.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

class PhysicsWorld2D;

class LayerTable {
 public:
  static constexpr int kLayerCount = 32;

  // {"layers": {"Default": 0, "UI": 5, ...}, "ignoreCollisions": [["UI", "Enemy"], ...]}. Absent,
  // with `error` saying why, for anything else: a layer outside 0..31, a name given twice, a pair
  // naming an unknown layer, or more than kMaxTextBytes of text.
  static constexpr std::size_t kMaxTextBytes = 64 * 1024;
  static std::optional<LayerTable> FromJson(std::string_view text, std::string& error);

  // The layer of a name; -1 when the table has none.
  int NameToLayer(std::string_view name) const;
  // "" for a layer without a name.
  const std::string& LayerToName(int layer) const;
  const std::vector<std::pair<int, int>>& ignoredPairs() const { return ignored_; }

  // Tells the world which layers ignore each other (on top of what it was told before).
  void ApplyTo(PhysicsWorld2D& world) const;

  // The table templates read; empty (no names) until one is set.
  static const LayerTable& Current();
  static void SetCurrent(LayerTable table);

 private:
  std::array<std::string, kLayerCount> names_;
  std::vector<std::pair<int, int>> ignored_;
};

}  // namespace eng
