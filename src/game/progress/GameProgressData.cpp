/*
 * Builds and updates the progress record from CurrentLevelIndex, the data tables and random draws.
 * OnCreate seeds a new record with starting equipment, and OnLoad brings tabs and equipment up to
 * the saved level. ResetChallengeInfo and RefreshProducts replace the day's challenge and shop
 * offers. Tables and the random source come from ProgressServices and may be absent, in which case
 * draws fall back to the lowest choice or challenge fields keep their values.
 */
#include "game/progress/GameProgressData.h"

#include <algorithm>
#include <climits>

#include "engine/Log.h"
#include "engine/Numbers.h"
#include "game/data/ConfigHelper.h"
#include "game/data/DRChallengeBuff.h"
#include "game/data/DRChallengeLevel.h"
#include "game/data/DRItem.h"
#include "game/progress/PersistentJson.h"
#include "game/progress/ProgressServices.h"
#include "game/progress/ProgressTime.h"

namespace ashgrave {

namespace {

// Item ids up to this are pieces that are not equipment (the coin bag): never unlocked, equipped or offered.
constexpr int kLastPieceItemId = 1000;
constexpr int kMenuTabCount = 4;
constexpr int kChallengeTries = 3;

bool Contains(const std::vector<int>& list, int value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// The equipment rows in table order.
std::vector<const DRItem*> EquipmentRows() {
  const auto* table = ProgressServices::Table<DRItem>();
  if (!table) return {};
  return table->GetDataRows([](const DRItem& row) { return row.Id() > kLastPieceItemId; });
}

// A uniform index in [0, count); the lower bound without a random source.
int DrawIndex(int count) {
  // Callers rule out empty lists first, since the fallback 0 is no valid index for a count of 0.
  eng::Random* random = ProgressServices::Random();
  return random ? random->Range(0, count) : 0;
}

// The column indexes the pools and the quantity and price type tables, and is shifted by one in
// the scale table. Other qualities have no column and therefore no offers.
std::optional<int> QualityColumn(Quality quality) {
  switch (quality) {
    case Quality::C:
      return 0;
    case Quality::B:
      return 1;
    case Quality::A:
      return 2;
    default:
      return std::nullopt;
  }
}

}  // namespace

GameProgressData::RemainTimesInfo::RemainTimesInfo(int remainTimes)
    : LastUseTime(ProgressTime::LocalTimeStamp()), RemainTimes(remainTimes) {}

GameProgressData::RemainTimesInfo::RemainTimesInfo(int id, int remainTimes)
    : Id(id), LastUseTime(ProgressTime::LocalTimeStamp()), RemainTimes(remainTimes) {}

std::string GameProgressData::ToJson() const { return PersistentJson::Write(*this); }
int GameProgressData::FromJson(const nlohmann::json& object) { return PersistentJson::Read(object, *this, kTypeName); }

void GameProgressData::OnCreate() {
  // Must precede the loop, which fills the loadout only up to UnlockedEquippedSlotNumber. Further
  // starting items are still unlocked, but not equipped.
  CheckSlotNumber();
  for (const DRItem* row : EquipmentRows()) {
    // Items of unlock level 1 are granted here, because CheckEquipmentUnlock asks for a level
    // strictly below CurrentLevelIndex and would add them only at level 2.
    if (row->UnlockLevel() > 1) continue;
    UnlockedEquipments.push_back(row->Id());
    RemindEquipments.push_back(row->Id());
    if (static_cast<int>(EquippedEquipments.size()) < UnlockedEquippedSlotNumber)
      EquippedEquipments.push_back(row->Id());
  }
}

void GameProgressData::OnLoad() {
  // Both checks skip what is already listed, so repeating them on each load adds no duplicates.
  CheckMenuUnlock();
  CheckEquipmentUnlock();
}

void GameProgressData::CheckSlotNumber() {
  const std::map<int, int> locked = ConfigHelper::getEquippedSlotUnlockDic();
  const int opened = static_cast<int>(
      std::count_if(locked.begin(), locked.end(), [&](const auto& slot) { return slot.second < CurrentLevelIndex; }));
  // Slots missing from the map are open from the start. With 6 slots, three of them locked by
  // levels 2, 5 and 9, level index 6 gives 6 - 3 + 2 = 5.
  UnlockedEquippedSlotNumber = ConfigHelper::getEquippedSlotNumberMax() - static_cast<int>(locked.size()) + opened;
}

void GameProgressData::CheckMenuUnlock() {
  const std::vector<int> levels = ConfigHelper::getMenuUnlockMap();
  if (static_cast<int>(levels.size()) < kMenuTabCount)
    eng::log::Warning("MenuUnlockMap has {0} entries, not {1}; the tabs past them stay locked.", levels.size(),
                      kMenuTabCount);
  // Tabs count from 1 and the level list from 0. The comparison is strict because
  // CurrentLevelIndex is a level not yet won: a tab set to level 3 opens at index 4.
  for (int tab = 1; tab <= kMenuTabCount && tab <= static_cast<int>(levels.size()); ++tab)
    if (!Contains(UnlockedMenu, tab) && levels[tab - 1] < CurrentLevelIndex) UnlockedMenu.push_back(tab);
}

void GameProgressData::CheckEquipmentUnlock() {
  for (const DRItem* row : EquipmentRows())
    if (!Contains(UnlockedEquipments, row->Id()) && row->UnlockLevel() < CurrentLevelIndex)
      UnlockedEquipments.push_back(row->Id());
}

void GameProgressData::ResetChallengeInfo() {
  ChallengeRemainTimes = kChallengeTries;
  TodayChallengeScore = 0;
  AcquiredChallengeRewards.clear();

  if (const auto* buffs = ProgressServices::Table<DRChallengeBuff>()) {
    // The two sides are drawn independently, and a side without candidates keeps its previous
    // buff.
    const auto playerSide = buffs->GetDataRows([](const DRChallengeBuff& row) { return row.IsEfffectPlayer(); });
    const auto enemySide = buffs->GetDataRows([](const DRChallengeBuff& row) { return !row.IsEfffectPlayer(); });
    if (playerSide.empty())
      eng::log::Warning("No challenge buff acts on the player; the day's player buff stays {0}.", ChallengeBuffs.x);
    else
      ChallengeBuffs.x = playerSide[DrawIndex(static_cast<int>(playerSide.size()))]->Id();
    if (enemySide.empty())
      eng::log::Warning("No challenge buff acts on the enemies; the day's enemy buff stays {0}.", ChallengeBuffs.y);
    else
      ChallengeBuffs.y = enemySide[DrawIndex(static_cast<int>(enemySide.size()))]->Id();
  }

  const auto* levels = ProgressServices::Table<DRChallengeLevel>();
  if (!levels) return;
  if (levels->Count() == 0) {
    eng::log::Warning("The challenge level table is empty; the day's challenge stays {0}.", ChallengeLevelId);
    return;
  }
  const int first = levels->MinIdDataRow()->Id();
  const int last = levels->MaxIdDataRow()->Id();
  eng::Random* random = ProgressServices::Random();
  // The upper bound is exclusive, so last + 1 lets the last row be drawn; at INT_MAX the addition
  // would overflow and is left out. The draw covers the id range, not the rows, so a gap in the
  // ids can come up and the row is checked below.
  ChallengeLevelId = random ? random->Range(first, last == INT_MAX ? last : last + 1) : first;
  const DRChallengeLevel* level = levels->GetDataRow(ChallengeLevelId);
  if (!level || level->MonsterId().empty()) {
    eng::log::Warning("Challenge level {0} has no monster to show; the day's monster stays {1}.", ChallengeLevelId,
                      ChallengeLevelMonsterId);
    return;
  }
  ChallengeLevelMonsterId = level->MonsterId()[DrawIndex(static_cast<int>(level->MonsterId().size()))];
}

void GameProgressData::RefreshProducts() {
  // Either row asks for seven offers in total: 5 + 1 + 1 below level 4, and 4 + 1 + 2 from then
  // on.
  const auto& counts = _fragmentTypeMap[CurrentLevelIndex < 4 ? 0 : 1];

  // Pools of quality C, B and A, in unlock order. A combined draw runs over the pools one after another.
  std::array<std::vector<const DRItem*>, 3> pools;
  if (const auto* items = ProgressServices::Table<DRItem>()) {
    for (int id : UnlockedEquipments) {
      const DRItem* row = id > kLastPieceItemId ? items->GetDataRow(id) : nullptr;
      if (!row) continue;
      if (auto column = QualityColumn(row->Quality())) pools[*column].push_back(row);
    }
  }
  std::vector<ShopProductInfo> products;
  auto draw = [&](int firstPool, int lastPool, int times, std::string_view poolName) {
    std::vector<const DRItem*> pool;
    // Every item in the joined pool is equally likely, whatever its quality: with 8 C, 3 B and 1
    // A, the A item has a chance of 1 in 12.
    for (int p = firstPool; p <= lastPool; ++p) pool.insert(pool.end(), pools[p].begin(), pools[p].end());
    if (pool.empty() && times > 0) {
      eng::log::Warning("No unlocked equipment of quality {0}; {1} fragment offer(s) left out.", poolName, times);
      return;
    }
    // Items stay in the pool after a draw, so the same one can be offered more than once.
    for (int i = 0; i < times; ++i) products.push_back(CreateProduct(*pool[DrawIndex(static_cast<int>(pool.size()))]));
  };
  draw(0, 0, counts[0], "C");
  draw(1, 2, counts[1], "B or A");
  draw(0, 2, counts[2], "C, B or A");
  // Assigned even when nothing could be drawn, so the optional then holds an empty list instead of
  // staying unset.
  ProductInfos = std::move(products);
}

ShopProductInfo GameProgressData::CreateProduct(const DRItem& item) const {
  ShopProductInfo product;
  const std::optional<int> column = QualityColumn(item.Quality());
  // RefreshProducts pools only items with a column; for any other item the result is a sold-out
  // offer without a reward.
  if (!column) {
    eng::log::Warning("Item {0} of quality {1} has no fragment offer.", item.Id(), EnumToString(item.Quality()));
    product.Discount = 10;
    product.SoldOut = true;
    return product;
  }
  const auto& quantities = _fragmentQuantityMap[*column];
  const int base = quantities[DrawIndex(static_cast<int>(quantities.size()))];
  int scale = 100;
  // Bands run from the highest level down, so the first match is the right one: level 12 skips 15
  // and takes 10, which doubles the quantity for C.
  for (const auto& band : _fragmentScaleFactoryMap) {
    if (CurrentLevelIndex >= band[0]) {
      scale = band[1 + *column];
      break;
    }
  }
  const float quantity = static_cast<float>(base) * static_cast<float>(scale) * 0.01f;
  // Fractions round up: a base of 5 at 150 percent is 7.5 and becomes 8 fragments.
  product.Product = RewardInfo::Create(CurrencyTypes::Fragment, item.Id(), eng::num::CeilToInt(quantity));

  const auto& priceTypes = _priceTypeMap[*column];
  product.PriceType = priceTypes[DrawIndex(static_cast<int>(priceTypes.size()))];
  if (product.PriceType == PriceTypes::Ad) {
    product.Discount = 10;
    product.Price = 0;
  } else {
    eng::Random* random = ProgressServices::Random();
    const float roll = random ? random->Range(0.0f, 100.0f) : 0.0f;
    product.Discount = 10;
    for (const auto& [threshold, discount] : _discountMap) {
      // Thresholds are cumulative. A roll of 20 fails 10 and passes 30, giving 7; the chances are
      // 10% for 5, 20% for 7, 30% for 9 and 40% for the full 10. Without a random source the roll
      // is 0 and gives 5.
      if (static_cast<float>(threshold) > roll) {
        product.Discount = discount;
        break;
      }
    }
    const float unitPrice = product.PriceType == PriceTypes::Gem ? item.Price().x : item.Price().y;
    // This is the price before the discount, which is stored separately. Rounding up the total
    // keeps a small positive price from becoming free: 2 fragments at 0.1 cost 1.
    product.Price = eng::num::CeilToInt(unitPrice * static_cast<float>(product.Product.Quantity));
  }
  product.SoldOut = false;
  return product;
}

}  // namespace ashgrave
