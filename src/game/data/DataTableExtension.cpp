/*
 * Works out an upgrade price from the cost table: the level picks a row, the quality picks a
 * column of it, and levels beyond the last row scale that row's cost. The shorter overload only
 * supplies the configured level limit.
 */
#include "game/data/DataTableExtension.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/Log.h"
#include "game/data/ConfigHelper.h"

namespace ashgrave::DataTableExtension {
namespace {

int Doubled(int v, std::int64_t times) {
  // Any non-zero value saturates within 32 doublings, so longer runs change nothing.
  std::int64_t value = v;
  for (std::int64_t i = 0; i < std::min<std::int64_t>(times, 32); ++i) {
    // Doubling in 64 bits and clamping each time keeps the product from overflowing before it is
    // cut to the int range.
    value = std::clamp<std::int64_t>(value * 2, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  }
  return static_cast<int>(value);
}

}  // namespace

Int2 GetItemUpgradeCost(const fw::DataTable<DRItemUpgradeCost>& table, Quality quality, int level,
                        int itemBaseLevelMax) {
  if (level < 0 || level >= itemBaseLevelMax) return {};
  const DRItemUpgradeCost* last = table.MaxIdDataRow();
  if (!last) {
    eng::log::Warning("Item upgrade cost table is empty.");
    return {};
  }
  const DRItemUpgradeCost* row = last;
  if (level < last->Id()) {
    row = table.GetDataRow(level);
    if (!row) {
      eng::log::Warning("Item upgrade cost has no row for base level '{0}'.", level);
      return {};
    }
  }
  Int2 cost;
  switch (quality) {
    case Quality::C:
      cost = row->CCost();
      break;
    case Quality::B:
      cost = row->BCost();
      break;
    case Quality::A:
      cost = row->ACost();
      break;
    case Quality::S:
      cost = row->SCost();
      break;
    default:
      return {};
  }
  // Zero or negative for levels the table covers, and Doubled then returns the cost unchanged.
  // With a last Id of 10, level 12 gives 2, so a cost of 300 becomes 1200.
  const std::int64_t excess = std::int64_t{level} - last->Id();
  return {Doubled(cost.x, excess), Doubled(cost.y, excess)};
}

Int2 GetItemUpgradeCost(const fw::DataTable<DRItemUpgradeCost>& table, Quality quality, int level) {
  return GetItemUpgradeCost(table, quality, level, ConfigHelper::getItemBaseLevelMax());
}

}  // namespace ashgrave::DataTableExtension
