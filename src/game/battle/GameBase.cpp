#include "game/battle/GameBase.h"

#include <algorithm>

#include "engine/Numbers.h"
#include "framework/DataTableComponent.h"
#include "game/data/DRItem.h"
#include "game/data/DRLevel.h"
#include "game/progress/GameProgressData.h"
#include "game/progress/PersistentDataComponent.h"
#include "game/shell/GameEntry.h"
#include "game/util/MathUtility.h"

namespace ashgrave {

void GameBase::AddExp(int /*exp*/) {}

void GameBase::GameOver() { state_ = GameStates::GameOver; }

void GameBase::RefreshPlayerHealth(int /*health*/, int /*healthMax*/, int /*armor*/) {}

std::vector<RewardInfo> GameBase::GetTargetLevelRandomPassRewards(const DRLevel& levelConfig, int passRound,
                                                                  bool onlyFragment, float treasureUp) {
  std::vector<RewardInfo> rewards;
  // A level without rounds pays nothing rather than dividing by zero.
  if (levelConfig.Round() <= 0) return rewards;
  float share = static_cast<float>(std::max(passRound - 1, 0)) / static_cast<float>(levelConfig.Round());
  if (share <= 0) return rewards;
  share = std::min(share, 1.0f);
  const float factor = 1 + treasureUp;
  const int money = eng::num::FloorToInt(factor * (share * static_cast<float>(levelConfig.EndRewardCoin())));
  if (money > 0 && !onlyFragment) rewards.push_back(RewardInfo::Create(CurrencyTypes::Money, money));
  const std::vector<int>& pieces = levelConfig.EndRewardPieces();
  for (size_t i = 0; i < pieces.size(); ++i) {
    const std::vector<int> items = GetUnlockedEquipmentByQuanlity(static_cast<int>(i) + 1);
    if (items.empty()) continue;  // fragments of a quality nobody has unlocked are lost
    const int total = eng::num::FloorToInt(factor * (share * static_cast<float>(pieces[i])));
    const std::vector<int> shares = MathUtility::RandomAllotValues(total, static_cast<int>(items.size()));
    for (size_t k = 0; k < items.size() && k < shares.size(); ++k)
      if (shares[k] > 0) rewards.push_back(RewardInfo::Create(CurrencyTypes::Fragment, items[k], shares[k]));
  }
  return rewards;
}

std::vector<int> GameBase::GetUnlockedEquipmentByQuanlity(int quality) {
  std::vector<int> ids;
  fw::DataTableComponent* tables = GameEntry::DataTable();
  const fw::DataTable<DRItem>* items = tables ? tables->GetDataTable<DRItem>() : nullptr;
  PersistentDataComponent* save = GameEntry::PersistentData();
  const GameProgressData* progress = save ? save->GetData<GameProgressData>() : nullptr;
  if (!items || !progress) return ids;
  const std::vector<int>& unlocked = progress->UnlockedEquipments;
  for (const DRItem* row : items->GetAllDataRows())
    if (row->Id() > 1000 && static_cast<int>(row->Quality()) == quality &&
        std::find(unlocked.begin(), unlocked.end(), row->Id()) != unlocked.end())
      ids.push_back(row->Id());
  return ids;
}

}  // namespace ashgrave
