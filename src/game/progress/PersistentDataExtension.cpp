/*
 * Holds the rules for changing the player's saved progress: the unfinished battle, currencies,
 * chapter progress, loadout and shop counters. The functions keep no state of their own; they
 * fetch the cached record from the save component, edit it in place and, for most changes, save it
 * before events and analytics go out. Daily counters are reached through DailyProgress, which runs
 * the daily reset first, and energy changes first add what has regenerated. Sweeps and energy
 * purchases stay out of that reset, because their entries carry their own day stamps.
 */
#include "game/progress/PersistentDataExtension.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "engine/Log.h"
#include "framework/EventComponent.h"
#include "game/data/ConfigHelper.h"
#include "game/data/DRItem.h"
#include "game/data/DRShopChestUpgrade.h"
#include "game/progress/CurrencyData.h"
#include "game/progress/CurrencyDataEventArgs.h"
#include "game/progress/LevelRecordData.h"
#include "game/progress/LevelRecordSources.h"
#include "game/progress/MainFormNotifyChangeEventArgs.h"
#include "game/progress/PersistentDataComponent.h"
#include "game/progress/ProgressServices.h"
#include "game/progress/ProgressTime.h"
#include "game/services/TrackHelper.h"
#include "game/shell/GameEntry.h"

namespace ashgrave::PersistentDataExtension {

namespace {

// Chapter level ids are this base plus the level index, so index 3 has id 10003.
constexpr int kLevelIdBase = 10000;
constexpr int kPityLevelCount = 3;  // chapter levels with a failure counter
// Further failures leave the counter at this value.
constexpr int kPityCounterMax = 2;
constexpr std::string_view kInvalidCurrency = "货币类型错误或值无效";
constexpr std::string_view kUnknownCurrency = "货币类型错误：{0}";

// Autocreated records always exist.
CurrencyData& Currency(Component& component) { return *component.GetData<CurrencyData>(); }
GameProgressData& Progress(Component& component) { return *component.GetData<GameProgressData>(); }
LevelRecordData& LevelRecord(Component& component) { return *component.GetData<LevelRecordData>(); }

// The sum is formed in 64 bits and then clamped, so INT_MAX plus 5 stays INT_MAX instead of
// overflowing.
int SaturatingAdd(int a, std::int64_t b) { return static_cast<int>(std::clamp<std::int64_t>(a + b, INT_MIN, INT_MAX)); }
// Never below 0.
int FlooredSubtract(int a, int b) { return static_cast<int>(std::max<std::int64_t>(std::int64_t{a} - b, 0)); }

bool Contains(const std::vector<int>& list, int value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// `number` is signed: gains are passed as positive, spends as negative. Without an event component
// the change still stands, just unannounced.
void FireCurrencyChanged(Component& component, CurrencyTypes type, int number) {
  if (fw::EventComponent* events = GameEntry::Event())
    events->Fire(&component, CurrencyDataEventArgs::Create(type, number));
}

void FireBackpackNotify(Component& component) {
  if (fw::EventComponent* events = GameEntry::Event())
    events->Fire(&component, MainFormNotifyChangeEventArgs::Create(MenuOptionTypes::Backpack));
}

// The item's name for analytics; its id as text when the row is missing.
std::string ItemName(int itemId) {
  // A missing table is handled like a missing row, so analytics still get a usable name.
  const auto* items = ProgressServices::Table<DRItem>();
  const DRItem* row = items ? items->GetDataRow(itemId) : nullptr;
  if (row) return row->Name();
  eng::log::Warning("Item {0} has no row; analytics name it by its id.", itemId);
  return std::to_string(itemId);
}

// Regeneration on the record itself; answers whether it changed the record.
bool RegenerateEnergy(CurrencyData& currency) {
  const int max = ConfigHelper::getEnergyMax();
  // At or above the cap the time stamp is left to grow old, which is why MinusCurrency restarts it
  // when full energy is spent.
  if (currency.Energy >= max || !ProgressTime::HasTime()) return false;
  const int per = ConfigHelper::getRecoverTimePerEnergy();
  const std::int64_t now = ProgressTime::LocalTimeStamp();
  // A stamp from the future (a clock that went back) would hold regeneration off until then.
  bool changed = false;
  if (currency.LastRecoverEnergyTimeStamp > now) {
    currency.LastRecoverEnergyTimeStamp = now;
    changed = true;
  }
  const std::int64_t elapsed = now - currency.LastRecoverEnergyTimeStamp;
  // Whole units only; a zero or negative recovery time turns regeneration off and avoids dividing
  // by zero.
  const std::int64_t units = per > 0 ? elapsed / per : 0;
  if (units > 0) {
    // Moves the stamp by the time paid out, not to now, so the remainder counts towards the next
    // unit. With a recovery time of 300 and 700 elapsed, 2 units are given, the stamp moves by 600
    // and 100 carry over.
    currency.LastRecoverEnergyTimeStamp += per * units;
    // Energy was below the cap on entry, so the clamp cuts nothing but regeneration: 28 plus 5
    // units under a cap of 30 gives 30.
    currency.Energy = static_cast<int>(std::clamp<std::int64_t>(std::int64_t{currency.Energy} + units, 0, max));
    changed = true;
  }
  return changed;
}

// Adds a gain of Gem, Money or Energy; false for any other type (logged).
bool ApplyCurrencyGain(Component& component, CurrencyData& currency, CurrencyTypes type, int number) {
  // Changes the record in memory; saving, events and analytics are left to the caller, which lets
  // AddRewards handle a whole list with one final save.
  switch (type) {
    case CurrencyTypes::Gem:
      currency.Diamond = SaturatingAdd(currency.Diamond, number);
      return true;
    case CurrencyTypes::Money:
      currency.GoldCoin = SaturatingAdd(currency.GoldCoin, number);
      return true;
    case CurrencyTypes::Energy:
      // Due regeneration has to come first: a gain that reaches the cap would stop it and the
      // elapsed units would be lost. It works on the same cached record, so `currency` already
      // shows the result.
      CheckEnergy(component);
      // Rewards may lift the energy past the cap.
      currency.Energy = SaturatingAdd(currency.Energy, number);
      return true;
    default:
      eng::log::Error(kUnknownCurrency, EnumToString(type));
      return false;
  }
}

// The pointer leads into the vector, so it must not be used after an entry is added to
// StrikeInfos. Null means the level has no entry yet.
GameProgressData::RemainTimesInfo* FindStrikeInfo(GameProgressData& progress, int levelIndex) {
  auto it = std::find_if(progress.StrikeInfos.begin(), progress.StrikeInfos.end(),
                         [&](const auto& info) { return info.Id == levelIndex; });
  return it == progress.StrikeInfos.end() ? nullptr : &*it;
}

// Guards the array access in both purchase functions, which use the index directly.
bool IsPurchaseIndex(int index) {
  if (index == 0 || index == 1) return true;
  eng::log::Error("Energy purchase index {0} is neither 0 (Gem) nor 1 (advertisement).", index);
  return false;
}

// Expects an index that IsPurchaseIndex has accepted, since a negative one is not caught here. A
// configured list that is too short gives 0 purchases.
int PurchaseEnergyCount(int index) {
  const std::vector<int> counts = ConfigHelper::getPurchaseEnergyCount();
  if (index < static_cast<int>(counts.size())) return counts[index];
  eng::log::Warning("PurchaseEnergyCount has no entry {0}; no purchases that day.", index);
  return 0;
}

// Runs the daily reset and answers the progress record.
GameProgressData& DailyProgress(Component& component) {
  GameProgressData& progress = Progress(component);
  CheckDailyTimeCanRefresh(progress);
  return progress;
}

// `counter` must be a member of `progress`, otherwise the save would not store the change. A
// counter at 0 stays there and the caller is not told.
void ConsumeOne(GameProgressData& progress, int& counter) {
  counter = std::max(counter - 1, 0);
  progress.Save();
}

}  // namespace

// ---- the unfinished battle ----

void SaveLevelRecord(Component& component, const ILevelRecordGame* game, const ILevelRecordHero* hero,
                     const ILevelRecordBattleForm* battleForm) {
  // All three sources are checked before the record is touched, so a refused call leaves the
  // previously saved battle as it was.
  if (!game || !hero || !battleForm) {
    eng::log::Error("The unfinished battle was not saved: no {0}.", !game ? "battle" : !hero ? "hero" : "battle form");
    return;
  }
  LevelRecordData& record = LevelRecord(component);
  record.HasBattle = true;
  record.LevelType = static_cast<int>(game->GetGameMode());
  record.LevelId = game->LevelId();
  record.PassedRound = game->Round();
  record.Coin = game->BattleCoin();
  record.PlayerLevel = game->PlayerLevel();
  record.PlayerExp = game->PlayerExp();
  record.GotCoin = game->GetBlackboardBool("Battle.CanGetCoin");
  record.FreeRefresh = game->GetBlackboardBool("Battle.CanFreeRefresh");
  record.CanComeback = game->GetBlackboardBool("Battle.CanComeback");
  // These two store what is still left, not how often the offers were used.
  record.AdRefreshCount = game->GetBlackboardInt("Battle.AdRefreshRemain");
  record.AdGetAllCount = game->GetBlackboardInt("Battle.AdGetAllRemain");
  record.PlayerHpStats = hero->GetHpStats();
  record.ActiveGrids = battleForm->ActiveGridUnitPoints();
  record.Abilities = game->AcquiredAbilityIds();
  record.EquippedItems = battleForm->EquippedItemRecords();
  record.IdleItems = battleForm->IdleItemRecords();
  record.Save();
}

// Lowers the flag and keeps the stored record; the next SaveLevelRecord assigns every member
// again, so no old value mixes into a new battle.
void DeleteLevelRecord(Component& component) {
  LevelRecordData& record = LevelRecord(component);
  record.HasBattle = false;
  record.Save();
}

// ---- currencies and energy ----

void AddCurrency(Component& component, CurrencyTypes currencyType, int number) {
  // Zero is refused too, so a gain that changes nothing causes no save, event or analytics entry.
  if (currencyType == CurrencyTypes::Unknown || number <= 0) {
    eng::log::Warning(kInvalidCurrency);
    return;
  }
  CurrencyData& currency = Currency(component);
  // A type without a counter here, Fragment among them, ends before anything is saved or
  // announced.
  if (!ApplyCurrencyGain(component, currency, currencyType, number)) return;
  currency.Save();
  FireCurrencyChanged(component, currencyType, number);
  TrackHelper::resGainCurrency(currencyType, number);
}

// Does not refuse a spend larger than the balance: 30 held and 50 spent leaves 0, while the event
// and analytics still carry 50. Callers that need the full price check the balance first.
void MinusCurrency(Component& component, CurrencyTypes currencyType, int number) {
  if (currencyType == CurrencyTypes::Unknown || number <= 0) {
    eng::log::Warning(kInvalidCurrency);
    return;
  }
  CurrencyData& currency = Currency(component);
  switch (currencyType) {
    case CurrencyTypes::Gem:
      currency.Diamond = FlooredSubtract(currency.Diamond, number);
      break;
    case CurrencyTypes::Money:
      currency.GoldCoin = FlooredSubtract(currency.GoldCoin, number);
      break;
    case CurrencyTypes::Energy:
      // Brings the energy up to date before the spend. Below the cap the stamp is kept, so time
      // already waited still counts. At the cap it may be hours old, and without the restart below
      // the next check would refill the spent energy at once.
      CheckEnergy(component);
      // Regeneration was stopped at the cap; it restarts from the moment of the spend.
      if (IsFullEnergy(component) && ProgressTime::HasTime())
        currency.LastRecoverEnergyTimeStamp = ProgressTime::LocalTimeStamp();
      currency.Energy = FlooredSubtract(currency.Energy, number);
      break;
    default:
      eng::log::Error(kUnknownCurrency, EnumToString(currencyType));
      return;
  }
  currency.Save();
  FireCurrencyChanged(component, currencyType, -number);
  TrackHelper::resConsumeCurrency(currencyType, number);
}

// Answers energy as last stored, without regeneration; run CheckEnergy first where the current
// value matters. Fragments are counted per item, so that type gives 0 here like any other
// unhandled one.
int GetCurrency(Component& component, CurrencyTypes currencyType) {
  const CurrencyData& currency = Currency(component);
  switch (currencyType) {
    case CurrencyTypes::Gem:
      return currency.Diamond;
    case CurrencyTypes::Money:
      return currency.GoldCoin;
    case CurrencyTypes::Energy:
      return currency.Energy;
    default:
      return 0;
  }
}

// Saves only when regeneration changed the record, so it can be called before each energy read
// without writing the store every time.
void CheckEnergy(Component& component) {
  CurrencyData& currency = Currency(component);
  if (RegenerateEnergy(currency)) currency.Save();
}

// Energy above the cap, which rewards can cause, also counts as full.
bool IsFullEnergy(Component& component) {
  CheckEnergy(component);
  return Currency(component).Energy >= ConfigHelper::getEnergyMax();
}

bool HasEnoughEnergy(Component& component, int number) {
  CheckEnergy(component);
  return Currency(component).Energy >= number;
}

// ---- fragments and rewards ----

int GetItemFragment(Component& component, int equipmentId) {
  // Looks up with find, so asking about an item that was never collected adds no entry to the
  // saved map.
  const auto& fragments = Currency(component).ItemFragments;
  auto it = fragments.find(equipmentId);
  return it == fragments.end() ? 0 : it->second;
}

void AddItemFragment(Component& component, int equipmentId, int number) {
  if (number <= 0) {
    eng::log::Warning("无效的增加数量：{0}", number);
    return;
  }
  CurrencyData& currency = Currency(component);
  // The index operator creates a missing entry at 0, and the reference writes straight into the
  // record.
  int& held = currency.ItemFragments[equipmentId];
  held = SaturatingAdd(held, number);
  currency.Save();
  FireCurrencyChanged(component, CurrencyTypes::Fragment, number);
  FireBackpackNotify(component);
}

void MinusItemFragment(Component& component, int equipmentId, int number) {
  if (number <= 0) {
    eng::log::Warning("无效的减少数量：{0}", number);
    return;
  }
  CurrencyData& currency = Currency(component);
  int& held = currency.ItemFragments[equipmentId];
  // Stops at 0, but the event below still carries the full number asked for: 3 held and 5 taken
  // gives 0 and an event of -5.
  held = FlooredSubtract(held, number);
  currency.Save();
  FireCurrencyChanged(component, CurrencyTypes::Fragment, -number);
  FireBackpackNotify(component);
}

void AddRewards(Component& component, const std::vector<RewardInfo>& rewards) {
  // Applies the list in order with one save at the end. Events go out before that save, yet
  // listeners that read through the component already see the new amounts, because they share the
  // cached record. Within the switch, `continue` drops an entry silently or after a log, while
  // `break` leads to the common event.
  CurrencyData& currency = Currency(component);
  for (const RewardInfo& reward : rewards) {
    switch (reward.RewardType) {
      case CurrencyTypes::Unknown:
        continue;
      case CurrencyTypes::Fragment: {
        // A zero or negative share would reach the counter as a spend.
        if (reward.Quantity <= 0) {
          eng::log::Warning("Fragment reward of item {0} with quantity {1} left out.", reward.RewardId,
                            reward.Quantity);
          continue;
        }
        int& held = currency.ItemFragments[reward.RewardId];
        held = SaturatingAdd(held, reward.Quantity);
        FireBackpackNotify(component);
        break;
      }
      default:
        // Unlike AddCurrency, this lets a quantity of 0 through: the amount stays the same, but
        // event and analytics still follow.
        if (reward.Quantity < 0) {
          eng::log::Warning(kInvalidCurrency);
          continue;
        }
        if (!ApplyCurrencyGain(component, currency, reward.RewardType, reward.Quantity)) continue;
        TrackHelper::resGainCurrency(reward.RewardType, reward.Quantity);
        break;
    }
    FireCurrencyChanged(component, reward.RewardType, reward.Quantity);
  }
  currency.Save();
}

// Takes the single-reward path, which saves at once and refuses a quantity of 0 for fragments and
// currencies alike.
void AddReward(Component& component, const RewardInfo& reward) {
  if (reward.RewardType == CurrencyTypes::Unknown) return;
  if (reward.RewardType == CurrencyTypes::Fragment)
    AddItemFragment(component, reward.RewardId, reward.Quantity);
  else
    AddCurrency(component, reward.RewardType, reward.Quantity);
}

// ---- item base levels ----

int GetItemBaseLevel(Component& component, int itemId) {
  // Level 1 is the level of an item without an entry, so only items that were upgraded at some
  // point take room in the record.
  const auto& levels = Currency(component).ItemBaseLevelDic;
  auto it = levels.find(itemId);
  return it == levels.end() ? 1 : it->second;
}

bool UpgradeItemBaseLevel(Component& component, int itemId) {
  // Answers false at the maximum, with nothing changed. No price is taken here; charging for the
  // upgrade is up to the caller.
  const int level = GetItemBaseLevel(component, itemId);
  if (level >= ConfigHelper::getItemBaseLevelMax()) return false;
  CurrencyData& currency = Currency(component);
  currency.ItemBaseLevelDic[itemId] = level + 1;
  currency.Save();
  TrackHelper::equipActionUpgrade(ItemName(itemId), level + 1);
  return true;
}

void DowngradeItemBaseLevel(Component& component, int itemId) {
  const int level = GetItemBaseLevel(component, itemId);
  // Level 1 is the floor. An item brought back to 1 keeps its entry, which reads the same as
  // having none.
  if (level <= 1) return;
  CurrencyData& currency = Currency(component);
  currency.ItemBaseLevelDic[itemId] = level - 1;
  currency.Save();
}

// ---- chapter progress ----

void PassLevel(Component& component, int levelIndex) {
  GameProgressData& progress = Progress(component);
  // Only passing the current level or a later one moves progress on. With index 4, passing 4 gives
  // 5 and clears the best round, while replaying 2 changes neither. The INT_MAX case avoids
  // overflow in the addition.
  if (levelIndex >= progress.CurrentLevelIndex) {
    progress.CurrentLevelIndex = levelIndex == INT_MAX ? levelIndex : levelIndex + 1;
    progress.HightestRound = 0;
  }
  // Levels count from 1 and the counters from 0, so level 3 uses entry 2. A pass clears the
  // failures of that level alone.
  if (levelIndex >= 1 && levelIndex <= kPityLevelCount) progress.RefreshMechanismReduceByFail[levelIndex - 1] = 0;
  // Has to follow the index change, so that the unlock checks work on the new progress.
  CheckGameProgressUnlock(progress);
  progress.Save();
}

void PassLevelFail(Component& component, int levelIndex) {
  GameProgressData& progress = Progress(component);
  // Later levels have no failure counter; for them the call only saves the record.
  if (levelIndex >= 1 && levelIndex <= kPityLevelCount) {
    int& failures = progress.RefreshMechanismReduceByFail[levelIndex - 1];
    // Repeated failures count 1, 2, 2 and so on until PassLevel sets the counter back to 0.
    failures = std::min(failures + 1, kPityCounterMax);
  }
  progress.Save();
}

int GetCurrentLevelIndex(Component& component) { return Progress(component).CurrentLevelIndex; }

// Sets the index as given, even to a lower one. The best round and the failure counters stay as
// they are, unlike in PassLevel.
void SetLevelIndex(Component& component, int levelIndex) {
  GameProgressData& progress = Progress(component);
  progress.CurrentLevelIndex = levelIndex;
  CheckGameProgressUnlock(progress);
  progress.Save();
}

void SetHightestRound(Component& component, int levelId, int hightestRound) {
  GameProgressData& progress = Progress(component);
  // Only the current chapter level has a best round: with index 3, id 10003 is accepted and any
  // other ignored. The sum is formed in 64 bits so that a very large index can not overflow.
  if (std::int64_t{levelId} != std::int64_t{progress.CurrentLevelIndex} + kLevelIdBase) return;
  // A worse run never lowers the stored round.
  progress.HightestRound = std::max(progress.HightestRound, hightestRound);
  progress.Save();
}

int GetCurrentHightestRound(Component& component) { return Progress(component).HightestRound; }

// Does not save; PassLevel and SetLevelIndex store the unlocks together with the new index.
void CheckGameProgressUnlock(GameProgressData& progress) {
  progress.CheckEquipmentUnlock();
  progress.CheckMenuUnlock();
  progress.CheckSlotNumber();
}

bool IsAcquiredPassLevelReward(Component& component, int rewardIndex) {
  return Contains(Progress(component).AcquiredPassLevelRewards, rewardIndex);
}

bool AcquirePassLevelReward(Component& component, int rewardIndex) {
  GameProgressData& progress = Progress(component);
  // The list of claimed indexes is what keeps a reward from being claimed twice. True means the
  // claim was recorded; handing out the reward is left to the caller.
  if (Contains(progress.AcquiredPassLevelRewards, rewardIndex)) {
    eng::log::Error("领取奖励失败，已领取奖励id为{0}的过关奖励", rewardIndex);
    return false;
  }
  progress.AcquiredPassLevelRewards.push_back(rewardIndex);
  progress.Save();
  return true;
}

bool AcquireChallengeReward(Component& component, int rewardIndex) {
  GameProgressData& progress = Progress(component);
  // Challenge claims have a list of their own, so the same index can be claimed once here and once
  // as a pass reward.
  if (Contains(progress.AcquiredChallengeRewards, rewardIndex)) {
    eng::log::Error("领取奖励失败，已领取奖励id为{0}的挑战奖励", rewardIndex);
    return false;
  }
  progress.AcquiredChallengeRewards.push_back(rewardIndex);
  progress.Save();
  return true;
}

// ---- loadout, tutorials, tabs, shortcut ----

bool IsEquipmentUnlocked(Component& component, int itemId) {
  return Contains(Progress(component).UnlockedEquipments, itemId);
}

void AddEquippedEquipment(Component& component, int itemId) {
  GameProgressData& progress = Progress(component);
  // Only the number of slots is checked; whether the item is unlocked is for the caller to ask
  // through IsEquipmentUnlocked.
  if (static_cast<int>(progress.EquippedEquipments.size()) >= progress.UnlockedEquippedSlotNumber) {
    eng::log::Warning("Equipment slot is full");
    return;
  }
  progress.EquippedEquipments.push_back(itemId);
  progress.Save();
  TrackHelper::equipActionApply(ItemName(itemId));
}

void ReplaceEquippedEquipment(Component& component, int itemId, int targetItemId) {
  GameProgressData& progress = Progress(component);
  auto& loadout = progress.EquippedEquipments;
  // The new item takes over the position of the old one, so the order of the loadout is kept and
  // no free slot is needed. If the old item is not equipped, the loadout stays as it is.
  if (auto it = std::find(loadout.begin(), loadout.end(), targetItemId); it != loadout.end()) {
    *it = itemId;
    TrackHelper::equipActionApply(ItemName(itemId));
    TrackHelper::equipActionRemove(ItemName(targetItemId));
  }
  progress.Save();
}

void RemoveEquippedEquipment(Component& component, int itemId) {
  GameProgressData& progress = Progress(component);
  auto& loadout = progress.EquippedEquipments;
  // Erases the first match, and the items behind it move up one position.
  if (auto it = std::find(loadout.begin(), loadout.end(), itemId); it != loadout.end()) loadout.erase(it);
  progress.Save();
  TrackHelper::equipActionRemove(ItemName(itemId));
}

// Uses the same limit as AddEquippedEquipment, so a false answer here means that call has room for
// one more item.
bool IsFullEquippedEquipment(Component& component) {
  const GameProgressData& progress = Progress(component);
  return static_cast<int>(progress.EquippedEquipments.size()) >= progress.UnlockedEquippedSlotNumber;
}

bool IsGuideFinished(Component& component, int guideId) {
  return Contains(Progress(component).FinishedGuides, guideId);
}

void FinishGuide(Component& component, int guideId) {
  GameProgressData& progress = Progress(component);
  // Keeps each guide in the list once and spares a save when it is finished again.
  if (Contains(progress.FinishedGuides, guideId)) return;
  progress.FinishedGuides.push_back(guideId);
  progress.Save();
}

bool IsMenuUnlocked(Component& component, MenuOptionTypes optionType) {
  // The record stores tabs as plain integers, so the numeric values of MenuOptionTypes are part of
  // the save format.
  return Contains(Progress(component).UnlockedMenu, static_cast<int>(optionType));
}

void CompleteAddShortcut(Component& component) {
  GameProgressData& progress = Progress(component);
  // Stays set for good; the daily reset clears only CompletedShowAddShortcutNotify.
  progress.CompletedAddShortcut = true;
  progress.Save();
}

// ---- daily reset ----

void CheckDailyTimeCanRefresh(Component& component) { CheckDailyTimeCanRefresh(Progress(component)); }

void CheckDailyTimeCanRefresh(GameProgressData& progress) {
  // On the same day nothing happens, which makes it cheap enough to run before each daily value is
  // read or used.
  if (!ProgressTime::IsNewDay(progress.LastDailyRefreshTime)) return;
  progress.AdRefreshShopRemainTimes = ConfigHelper::getAdRefreshShopCount();
  progress.AdGemRemainTimes = ConfigHelper::getWatchAdGemCount();
  progress.AdMoneyRemainTimes = ConfigHelper::getWatchAdMoneyCount();
  progress.HasFreeMoney = true;
  progress.HasFreeGem = true;
  progress.HasFreeRareChest = true;
  progress.RefreshProducts();
  progress.ResetChallengeInfo();
  progress.CompletedShowAddShortcutNotify = false;
  // Marks the day as handled. Without it the next call would refill the counters and hand out the
  // free offers again.
  progress.LastDailyRefreshTime = ProgressTime::LocalTimeStamp();
  progress.Save();
}

// ---- advertisement counters and free offers ----

int GetAdRefreshShopRemainTimes(Component& component) { return DailyProgress(component).AdRefreshShopRemainTimes; }
// The reset inside DailyProgress runs before the count goes down, so a use just after the day
// changes is taken from the new day's count: with 1 left from yesterday and 5 a day, 4 remain.
void ConsumeAdRefreshShopRemainTimes(Component& component) {
  GameProgressData& progress = DailyProgress(component);
  ConsumeOne(progress, progress.AdRefreshShopRemainTimes);
}
int GetAdGemRemainTimes(Component& component) { return DailyProgress(component).AdGemRemainTimes; }
void ConsumeAdGemRemainTimes(Component& component) {
  GameProgressData& progress = DailyProgress(component);
  ConsumeOne(progress, progress.AdGemRemainTimes);
}
int GetAdMoneyRemainTimes(Component& component) { return DailyProgress(component).AdMoneyRemainTimes; }
void ConsumeAdMoneyRemainTimes(Component& component) {
  GameProgressData& progress = DailyProgress(component);
  ConsumeOne(progress, progress.AdMoneyRemainTimes);
}

bool HasFreeMoney(Component& component) { return DailyProgress(component).HasFreeMoney; }
// The flag comes back with the next daily reset, as do those of the free gem and the rare chest.
void ConsumeFreeMoney(Component& component) {
  GameProgressData& progress = DailyProgress(component);
  progress.HasFreeMoney = false;
  progress.Save();
}
bool HasFreeGem(Component& component) { return DailyProgress(component).HasFreeGem; }
void ConsumeFreeGem(Component& component) {
  GameProgressData& progress = DailyProgress(component);
  progress.HasFreeGem = false;
  progress.Save();
}
bool HasAdRareChest(Component& component) { return DailyProgress(component).HasFreeRareChest; }
void ConsumeAdRareChest(Component& component) {
  GameProgressData& progress = DailyProgress(component);
  progress.HasFreeRareChest = false;
  progress.Save();
}

bool HasFreeNormalChest(Component& component) {
  // Skips the daily reset on purpose: this chest follows a UTC time of its own, and a new day does
  // not make it free earlier.
  return ProgressTime::UtcTimeStamp() >= Progress(component).NextCompletelyFreeNormalChestTime;
}

void ConsumeFreeNormalChest(Component& component) {
  GameProgressData& progress = DailyProgress(component);
  // The wait is counted from the moment of the claim, not from when the chest became free, so late
  // claims do not build up several free chests.
  progress.NextCompletelyFreeNormalChestTime =
      ProgressTime::UtcTimeStamp() + ConfigHelper::getFreeNormalChestIntervalTime();
  progress.Save();
}

// ---- challenge of the day ----

int GetChallengeRemainTimes(Component& component) { return DailyProgress(component).ChallengeRemainTimes; }
void ConsumeChallengeRemainTimes(Component& component) {
  GameProgressData& progress = DailyProgress(component);
  ConsumeOne(progress, progress.ChallengeRemainTimes);
}
void AddChallengeScore(Component& component, int score) {
  // A score that arrives after the day has changed is added once ResetChallengeInfo has run, so
  // that reset can not touch it.
  GameProgressData& progress = DailyProgress(component);
  progress.TodayChallengeScore = SaturatingAdd(progress.TodayChallengeScore, score);
  progress.Save();
}

// ---- fragment offers ----

std::vector<ShopProductInfo>& GetProducts(Component& component) {
  GameProgressData& progress = DailyProgress(component);
  // An absent list becomes an empty one, so the dereference below is valid. Callers get a
  // reference into the record itself; changes made through it are stored by the next save of the
  // record, not here.
  if (!progress.ProductInfos) progress.ProductInfos.emplace();
  return *progress.ProductInfos;
}

void RefreshProducts(Component& component) {
  // Renews the offers without using up an advertisement refresh; that count is lowered separately
  // by ConsumeAdRefreshShopRemainTimes.
  GameProgressData& progress = Progress(component);
  progress.RefreshProducts();
  progress.Save();
}

// ---- shop chest ----

bool AddChestExp(Component& component, int value) {
  GameProgressData& progress = Progress(component);
  progress.ChestExp = SaturatingAdd(progress.ChestExp, value);
  const auto* levels = ProgressServices::Table<DRShopChestUpgrade>();
  const DRShopChestUpgrade* row = levels ? levels->GetDataRow(progress.ChestLevel) : nullptr;
  // One call raises the chest by one level at most and carries the rest over: with 90 held, 30
  // added and 100 needed, the level goes up and 20 remain. Once the level reaches the row count,
  // or when its row is missing, experience just accumulates.
  if (row && progress.ChestLevel < levels->Count() && progress.ChestExp >= row->Exp()) {
    progress.ChestExp -= row->Exp();
    progress.ChestLevel += 1;
    progress.Save();
    return true;
  }
  progress.Save();
  return false;
}

// ---- per-level sweeps and energy purchases ----

int GetStrikeRemainTimes(Component& component, int levelIndex) {
  GameProgressData& progress = Progress(component);
  GameProgressData::RemainTimesInfo* info = FindStrikeInfo(progress, levelIndex);
  // Kept in memory only; the next save of the record stores it.
  if (!info) return progress.StrikeInfos.emplace_back(levelIndex, ConfigHelper::getStrikeCount()).RemainTimes;
  // Each level has its own stamp, so its sweeps are refilled when that level is asked about on a
  // new day, independently of the daily reset.
  if (ProgressTime::IsNewDay(info->LastUseTime)) {
    info->RemainTimes = ConfigHelper::getStrikeCount();
    // Keeps a second read on the same day from refilling again. The refill is not saved here; if
    // it is lost, the old stored stamp leads to the same refill after a restart.
    info->LastUseTime = ProgressTime::LocalTimeStamp();
  }
  return info->RemainTimes;
}

void ConsumeStrikeCount(Component& component, int levelIndex) {
  GameProgressData& progress = Progress(component);
  // Does not look at the day. GetStrikeRemainTimes has to run first on a new day, because the
  // stamp set here would otherwise mark the old count as today's.
  if (GameProgressData::RemainTimesInfo* info = FindStrikeInfo(progress, levelIndex)) {
    info->RemainTimes = std::max(info->RemainTimes - 1, 0);
    info->LastUseTime = ProgressTime::LocalTimeStamp();
  } else {
    // A first use without an entry starts from the full count less this one, so 3 a day leaves 2.
    progress.StrikeInfos.emplace_back(levelIndex, std::max(ConfigHelper::getStrikeCount() - 1, 0));
  }
  progress.Save();
}

int GetPurchaseEnergyRemainTimes(Component& component, int index) {
  if (!IsPurchaseIndex(index)) return 0;
  GameProgressData& progress = Progress(component);
  auto& info = progress.purchaseEnergyRemainTimesInfo[index];
  // Each index has an optional entry: an absent one starts with the configured count, an older one
  // is refilled on a new day. As with the sweeps, nothing is saved here.
  if (!info) {
    info.emplace(PurchaseEnergyCount(index));
  } else if (ProgressTime::IsNewDay(info->LastUseTime)) {
    info->RemainTimes = PurchaseEnergyCount(index);
    info->LastUseTime = ProgressTime::LocalTimeStamp();
  }
  return info->RemainTimes;
}

void ConsumePurchaseEnergyRemainTimes(Component& component, int index) {
  if (!IsPurchaseIndex(index)) return;
  GameProgressData& progress = Progress(component);
  auto& info = progress.purchaseEnergyRemainTimesInfo[index];
  // Relies on GetPurchaseEnergyRemainTimes for the refill on a new day, and stops at 0 rather than
  // going negative.
  if (info) {
    info->RemainTimes = std::max(info->RemainTimes - 1, 0);
    info->LastUseTime = ProgressTime::LocalTimeStamp();
  } else {
    info.emplace(std::max(PurchaseEnergyCount(index) - 1, 0));
  }
  progress.Save();
}

}  // namespace ashgrave::PersistentDataExtension
