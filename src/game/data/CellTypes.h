#pragma once
// Value types of table cells that the engine's math types do not cover: integer vectors and the
// integer-to-integer map.

#include <algorithm>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "engine/Math.h"

namespace ashgrave {

struct Int2 {
  int x = 0;
  int y = 0;
  friend constexpr bool operator==(Int2, Int2) = default;
};

struct Int3 {
  int x = 0;
  int y = 0;
  int z = 0;
  friend constexpr bool operator==(Int3, Int3) = default;
};

// Keys are unique; items keep the order they were added in, which is the order rewards are shown.
// The maps of the tables hold a handful of items, so look-ups walk the list.
class IntMap {
 public:
  using Item = std::pair<int, int>;

  IntMap() = default;

  // False, leaving the map as it was, when the key is already there.
  bool TryAdd(int key, int value) {
    if (Contains(key)) return false;
    items_.emplace_back(key, value);
    return true;
  }
  bool Contains(int key) const { return Find(key).has_value(); }
  std::optional<int> Find(int key) const {
    for (const auto& [k, v] : items_)
      if (k == key) return v;
    return std::nullopt;
  }

  // Builds a map from items read in bulk; absent, with `repeated` set, when a key comes twice.
  // Sorting a copy of the keys keeps a long hostile list from costing quadratic time.
  static std::optional<IntMap> FromItems(std::vector<Item> items, int& repeated) {
    std::vector<int> keys;
    keys.reserve(items.size());
    for (const auto& item : items) keys.push_back(item.first);
    std::sort(keys.begin(), keys.end());
    auto twice = std::adjacent_find(keys.begin(), keys.end());
    if (twice != keys.end()) {
      repeated = *twice;
      return std::nullopt;
    }
    IntMap map;
    map.items_ = std::move(items);
    return map;
  }

  std::size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }
  const std::vector<Item>& Items() const { return items_; }

  friend bool operator==(const IntMap&, const IntMap&) = default;

 private:
  std::vector<Item> items_;
};

}  // namespace ashgrave
