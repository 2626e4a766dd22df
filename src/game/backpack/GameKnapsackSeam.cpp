/*
 * Answers the battle's backpack calls by forwarding them to the bound knapsack. With none bound,
 * queries return empty lists and commands do nothing, so a battle can run without a backpack.
 * Upgrades also report outward, to the current game or to a callback.
 */
#include "game/backpack/GameKnapsackSeam.h"

#include "game/backpack/CommonItem.h"
#include "game/battle/GameBase.h"
#include "game/shell/procedures/ProcedureGame.h"

namespace ashgrave {

std::vector<PlacedItemView> GameKnapsackSeam::PlacedItems() const {
  const GameKnapsack* k = _knapsack.Get();
  return k ? k->PlacedItemViews() : std::vector<PlacedItemView>{};
}

void GameKnapsackSeam::UpgradeItem(int index) {
  GameKnapsack* k = _knapsack.Get();
  if (!k) return;
  // The index is looked up in EquippedItems, while callers count along PlacedItems, so both lists
  // must keep the same order.
  const std::vector<Item*> placed = k->EquippedItems();
  // With three placed items, 0 to 2 pass while -1 and 3 return.
  if (index < 0 || index >= static_cast<int>(placed.size())) return;
  auto* item = dynamic_cast<CommonItem*>(placed[static_cast<size_t>(index)]);
  if (!item || item->IsFullLevel()) return;
  item->Upgrade();
  // The views are built after Upgrade, so the game receives the raised item; without a current
  // game the upgrade still stands.
  if (GameBase* game = ProcedureGame::CurrentGame()) game->OnEquippedItemChange(k->PlacedItemViews());
}

// The backpack has nothing more to show; whoever shows the placed items during a wave is told.
void GameKnapsackSeam::OnItemsUpgraded(const std::vector<int>& indices) {
  // Calling an empty std::function would throw, so having no listener is allowed.
  if (onItemsUpgraded) onItemsUpgraded(indices);
}

void GameKnapsackSeam::SetItems(const std::vector<Int2>& items) {
  if (GameKnapsack* k = _knapsack.Get()) k->SetItems(items);
}

void GameKnapsackSeam::RefreshItems(bool byAd, bool comeback, bool free) {
  if (GameKnapsack* k = _knapsack.Get()) k->RefreshItems(byAd, comeback, free);
}

void GameKnapsackSeam::InitFormRecord(const LevelRecordData& record) {
  if (GameKnapsack* k = _knapsack.Get()) k->InitFormRecord(record);
}

std::vector<Int2> GameKnapsackSeam::ActiveGridUnitPoints() const {
  const GameKnapsack* k = _knapsack.Get();
  return k ? k->GetActiveSlots() : std::vector<Int2>{};
}

std::vector<ItemRecord> GameKnapsackSeam::EquippedItemRecords() const {
  const GameKnapsack* k = _knapsack.Get();
  return k ? k->GetItemRecords(true) : std::vector<ItemRecord>{};
}

std::vector<ItemRecord> GameKnapsackSeam::IdleItemRecords() const {
  const GameKnapsack* k = _knapsack.Get();
  return k ? k->GetItemRecords(false) : std::vector<ItemRecord>{};
}

}  // namespace ashgrave
