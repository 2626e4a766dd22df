#pragma once
// Fired after every recorded hit of a battle: each item's share of the battle's damage so far,
// largest first.

#include <memory>
#include <vector>

#include "framework/GameEventArgs.h"
#include "framework/ReferencePool.h"

namespace ashgrave {

struct DamageStatisticsInfo {
  int ItemId = 0;
  float Percent = 0;  // of the battle's total damage, 0..1
  bool operator==(const DamageStatisticsInfo&) const = default;
};

class DamageStatisticsEventArgs final : public fw::GameEventArgs {
 public:
  FW_EVENT_ID(DamageStatisticsEventArgs)

  // A copy: the event is handled on a later dispatch, after more hits may have changed the shares.
  std::vector<DamageStatisticsInfo> Infos;

  static std::unique_ptr<DamageStatisticsEventArgs> Create(const std::vector<DamageStatisticsInfo>& infos) {
    auto args = fw::ReferencePool::Acquire<DamageStatisticsEventArgs>();
    args->Infos = infos;
    return args;
  }
  void Clear() override { Infos.clear(); }
};

}  // namespace ashgrave
