#pragma once
// The damage each equipment item has dealt in the current battle, and each item's share of it.
// Every recorded hit announces the shares (DamageStatisticsEventArgs) to the battle form.

#include <map>
#include <vector>

#include "game/battle/DamageStatisticsEventArgs.h"

namespace ashgrave {

class DamageStatistician {
 public:
  // A weapon's hit or a poison tick, credited to the item it came from. Totals stop at the largest
  // int rather than wrap.
  void AddDamage(int itemId, int damage);
  // 0 for an item that dealt none.
  int GetDamage(int itemId) const;
  // Shares by item, largest first; equal shares by item id. All shares are 0 while the total is.
  // The list is rebuilt by every call and every hit.
  const std::vector<DamageStatisticsInfo>& GetDamageStatisticsInfos();
  void Clear() { _damageMap.clear(); }

 private:
  std::map<int, int> _damageMap;
  std::vector<DamageStatisticsInfo> _result;
};

}  // namespace ashgrave
