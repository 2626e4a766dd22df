#pragma once
// Values derived from whole tables.

#include "framework/DataTable.h"
#include "game/data/CellTypes.h"
#include "game/data/DRItemUpgradeCost.h"
#include "game/data/Enums.h"

namespace ashgrave::DataTableExtension {

// The cost (x fragments, y Money) of raising an item of `quality` from base `level`. Levels past the
// table's last row double that row's cost once per level, saturating at the int range; a level below
// 0 or not below `itemBaseLevelMax`, a quality without a cost column, or a missing row cost (0, 0).
Int2 GetItemUpgradeCost(const fw::DataTable<DRItemUpgradeCost>& table, Quality quality, int level,
                        int itemBaseLevelMax);
// The same with the configured highest base level (ConfigHelper::getItemBaseLevelMax).
Int2 GetItemUpgradeCost(const fw::DataTable<DRItemUpgradeCost>& table, Quality quality, int level);

}  // namespace ashgrave::DataTableExtension
