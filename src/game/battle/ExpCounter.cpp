/*
 * Turns amounts of experience into battle levels. AddExp fills the current level, carries the
 * surplus into the next and calls CalculateNextLevelExpNeed after each step, so nextLevelExpNeed
 * has to match currentLevel whenever it starts.
 */
#include "game/battle/ExpCounter.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "engine/Log.h"
#include "framework/DataTableComponent.h"
#include "game/data/DRUpgradeExp.h"
#include "game/shell/GameEntry.h"

namespace ashgrave {

void ExpCounter::Init(int level, int exp) {
  currentLevel = std::max(level, 1);
  currentExp = std::max(exp, 0);
  CalculateNextLevelExpNeed();
}

// With 8 held, a need of 10 at each level and 15 added, the totals are 23, 13 and 3: two levels
// gained and 3 left.
int ExpCounter::AddExp(int exp) {
  int gained = 0;
  std::int64_t add = exp;
  while (true) {
    // Summed in 64 bits, since two large int values could overflow.
    const std::int64_t total = std::int64_t{currentExp} + add;
    const std::int64_t surplus = total - nextLevelExpNeed;
    if (surplus < 0) {
      // A negative amount can take the total below 0; it stops there and no level is lost.
      currentExp = static_cast<int>(std::max<std::int64_t>(total, 0));
      return gained;
    }
    // The INT_MAX test keeps the increment below from overflowing.
    if (gained == kMaxLevelsAtOnce || currentLevel == INT_MAX) {
      eng::log::Warning("{0} experience would gain more than {1} battle levels at once; the rest is dropped.", exp,
                        kMaxLevelsAtOnce);
      currentExp = 0;
      return gained;
    }
    currentExp = 0;
    ++currentLevel;
    ++gained;
    CalculateNextLevelExpNeed();
    add = surplus;
  }
}

void ExpCounter::CalculateNextLevelExpNeed() {
  int need = 1;
  fw::DataTableComponent* tables = GameEntry::DataTable();
  const fw::DataTable<DRUpgradeExp>* table = tables ? tables->GetDataTable<DRUpgradeExp>() : nullptr;
  if (table) {
    const DRUpgradeExp* row = table->GetDataRow(currentLevel);
    if (!row) {
      const std::vector<const DRUpgradeExp*> rows = table->GetAllDataRows();
      if (!rows.empty()) row = rows.back();  // ascending ids: the last is the highest
    }
    if (row) need = row->ExpNeed();
  }
  if (need < 1) {
    eng::log::Warning("Battle level {0} needs {1} experience; 1 is used.", currentLevel, need);
    need = 1;
  }
  nextLevelExpNeed = need;
}

}  // namespace ashgrave
