#pragma once
// One backpack piece of an unfinished battle.

#include <optional>
#include <vector>

#include "game/data/CellTypes.h"

namespace ashgrave {

struct ItemRecord {
  std::optional<std::vector<Int2>> UnitPoints;  // cells it takes; absent for a piece that takes none
  int ItemId = 0;                               // 0 for an expansion piece
  int MergeLevel = 0;                           // an expansion piece keeps its shape index here
  int AdvancedId = 0;                           // 0 when not advanced
  bool IsAdItem = false;

  template <class Self, class V>
  static void VisitFields(Self& self, V&& visit) {
    visit("UnitPoints", self.UnitPoints);
    visit("ItemId", self.ItemId);
    visit("MergeLevel", self.MergeLevel);
    visit("AdvancedId", self.AdvancedId);
    visit("IsAdItem", self.IsAdItem);
  }

  friend bool operator==(const ItemRecord&, const ItemRecord&) = default;
};

}  // namespace ashgrave
