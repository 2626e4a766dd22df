/*
 * Adds up damage per item and turns the totals into a ranked list of shares. Each AddDamage
 * rebuilds that list and sends it out as an event when the event service exists.
 */
#include "game/battle/DamageStatistician.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "framework/EventComponent.h"
#include "game/shell/GameEntry.h"

namespace ashgrave {

void DamageStatistician::AddDamage(int itemId, int damage) {
  int& total = _damageMap[itemId];
  // Added in 64 bits and clamped, so a total at INT_MAX stays there instead of overflowing.
  total = static_cast<int>(std::clamp<std::int64_t>(std::int64_t{total} + damage, INT_MIN, INT_MAX));
  if (fw::EventComponent* events = GameEntry::Event())
    events->Fire(this, DamageStatisticsEventArgs::Create(GetDamageStatisticsInfos()));
}

int DamageStatistician::GetDamage(int itemId) const {
  const auto it = _damageMap.find(itemId);
  return it == _damageMap.end() ? 0 : it->second;
}

// Percent first holds the raw total, then the share: totals 30 and 10 become 0.75 and 0.25. The
// next call overwrites the returned list.
const std::vector<DamageStatisticsInfo>& DamageStatistician::GetDamageStatisticsInfos() {
  _result.clear();
  std::int64_t sum = 0;
  for (const auto& [itemId, total] : _damageMap) {
    _result.push_back({itemId, static_cast<float>(total)});
    sum += total;
  }
  for (DamageStatisticsInfo& info : _result) info.Percent = sum != 0 ? info.Percent / static_cast<float>(sum) : 0.0f;
  // The map walks item ids in order, so a stable sort keeps equal shares by item id.
  std::stable_sort(_result.begin(), _result.end(),
                   [](const DamageStatisticsInfo& a, const DamageStatisticsInfo& b) { return a.Percent > b.Percent; });
  return _result;
}

}  // namespace ashgrave
