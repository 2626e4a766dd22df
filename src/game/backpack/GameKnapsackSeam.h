#pragma once
// The backpack as the battle sees it: the battle's questions answered by a GameKnapsack.

#include <functional>
#include <vector>

#include "engine/Ref.h"
#include "game/backpack/GameKnapsack.h"
#include "game/battle/BattleSeams.h"

namespace ashgrave {

class GameKnapsackSeam final : public IKnapsack {
 public:
  explicit GameKnapsackSeam(GameKnapsack* knapsack = nullptr) : _knapsack(knapsack) {}
  void Bind(GameKnapsack* knapsack) { _knapsack = knapsack; }
  GameKnapsack* Get() const { return _knapsack.Get(); }
  // Told the placed items (by index of PlacedItems) that an upgrade raised: the battle form's bar
  // of placed items flashes and redraws them.
  std::function<void(const std::vector<int>& indices)> onItemsUpgraded;

  std::vector<PlacedItemView> PlacedItems() const override;
  void UpgradeItem(int index) override;
  void OnItemsUpgraded(const std::vector<int>& indices) override;
  void SetItems(const std::vector<Int2>& items) override;
  void RefreshItems(bool byAd, bool comeback, bool free) override;
  void InitFormRecord(const LevelRecordData& record) override;
  std::vector<Int2> ActiveGridUnitPoints() const override;
  std::vector<ItemRecord> EquippedItemRecords() const override;
  std::vector<ItemRecord> IdleItemRecords() const override;

 private:
  eng::Ref<GameKnapsack> _knapsack;
};

}  // namespace ashgrave
