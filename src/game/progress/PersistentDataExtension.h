#pragma once
// The one place where the player's stores and progress change. Every operation reads the record it
// needs (created when absent) and saves what it changed before it returns; currency changes fire
// CurrencyDataEventArgs and fragment changes also MainFormNotifyChangeEventArgs (Backpack).
//
// Daily counters, free offers, the challenge of the day and the fragment offers renew lazily: the first
// of their operations on a new local day (network clock) resets them.

#include <cstdint>
#include <vector>

#include "game/data/Enums.h"
#include "game/progress/GameProgressData.h"
#include "game/progress/RewardInfo.h"
#include "game/progress/ShopProductInfo.h"

namespace ashgrave {

class PersistentDataComponent;
class ILevelRecordGame;
class ILevelRecordHero;
class ILevelRecordBattleForm;

namespace PersistentDataExtension {

using Component = PersistentDataComponent;

// ---- the unfinished battle ----
// Skipped, logged, when the battle, the hero or the battle form is absent.
void SaveLevelRecord(Component& component, const ILevelRecordGame* game, const ILevelRecordHero* hero,
                     const ILevelRecordBattleForm* battleForm);
// Marks the record empty; its other members keep their last values.
void DeleteLevelRecord(Component& component);

// ---- currencies and energy ----
// Sums saturate at the int range; a spend never leaves less than 0 and is not checked against what
// is held (callers check first).
void AddCurrency(Component& component, CurrencyTypes currencyType, int number);
void MinusCurrency(Component& component, CurrencyTypes currencyType, int number);
// Gem, Money or Energy as stored (no regeneration); 0 for anything else.
int GetCurrency(Component& component, CurrencyTypes currencyType);
// Counts the energy regained since the stamp, up to the cap.
void CheckEnergy(Component& component);
bool IsFullEnergy(Component& component);
bool HasEnoughEnergy(Component& component, int number);

// ---- fragments and rewards ----
int GetItemFragment(Component& component, int equipmentId);
void AddItemFragment(Component& component, int equipmentId, int number);
void MinusItemFragment(Component& component, int equipmentId, int number);
// One save for the whole list.
void AddRewards(Component& component, const std::vector<RewardInfo>& rewards);
void AddReward(Component& component, const RewardInfo& reward);

// ---- item base levels ----
int GetItemBaseLevel(Component& component, int itemId);
// Answers whether the level rose: at the highest level nothing happens, and the caller must not charge.
bool UpgradeItemBaseLevel(Component& component, int itemId);
void DowngradeItemBaseLevel(Component& component, int itemId);

// ---- chapter progress ----
void PassLevel(Component& component, int levelIndex);
void PassLevelFail(Component& component, int levelIndex);
int GetCurrentLevelIndex(Component& component);
void SetLevelIndex(Component& component, int levelIndex);
// Only the current level's row id (10000 + `CurrentLevelIndex`) counts.
void SetHightestRound(Component& component, int levelId, int hightestRound);
int GetCurrentHightestRound(Component& component);
// Equipment, tabs and slots, in this order; no save of its own.
void CheckGameProgressUnlock(GameProgressData& progress);
bool IsAcquiredPassLevelReward(Component& component, int rewardIndex);
// False, logged, for a reward already claimed; the caller then grants nothing.
bool AcquirePassLevelReward(Component& component, int rewardIndex);
bool AcquireChallengeReward(Component& component, int rewardIndex);

// ---- loadout, tutorials, tabs, shortcut ----
bool IsEquipmentUnlocked(Component& component, int itemId);
void AddEquippedEquipment(Component& component, int itemId);
void ReplaceEquippedEquipment(Component& component, int itemId, int targetItemId);
void RemoveEquippedEquipment(Component& component, int itemId);
bool IsFullEquippedEquipment(Component& component);
bool IsGuideFinished(Component& component, int guideId);
void FinishGuide(Component& component, int guideId);
bool IsMenuUnlocked(Component& component, MenuOptionTypes optionType);
void CompleteAddShortcut(Component& component);

// ---- daily reset ----
void CheckDailyTimeCanRefresh(Component& component);
void CheckDailyTimeCanRefresh(GameProgressData& progress);

// ---- advertisement counters and free offers (the consumers stop at 0) ----
int GetAdRefreshShopRemainTimes(Component& component);
void ConsumeAdRefreshShopRemainTimes(Component& component);
int GetAdGemRemainTimes(Component& component);
void ConsumeAdGemRemainTimes(Component& component);
int GetAdMoneyRemainTimes(Component& component);
void ConsumeAdMoneyRemainTimes(Component& component);
bool HasFreeMoney(Component& component);
void ConsumeFreeMoney(Component& component);
bool HasFreeGem(Component& component);
void ConsumeFreeGem(Component& component);
bool HasAdRareChest(Component& component);
void ConsumeAdRareChest(Component& component);
// The normal chest runs on the UTC clock, not on days.
bool HasFreeNormalChest(Component& component);
void ConsumeFreeNormalChest(Component& component);

// ---- challenge of the day ----
int GetChallengeRemainTimes(Component& component);
void ConsumeChallengeRemainTimes(Component& component);
void AddChallengeScore(Component& component, int score);

// ---- fragment offers ----
// The live list: buying marks an offer sold out and saves the progress record.
std::vector<ShopProductInfo>& GetProducts(Component& component);
void RefreshProducts(Component& component);

// ---- shop chest ----
// Answers whether the chest level rose; at most one level per call.
bool AddChestExp(Component& component, int value);

// ---- per-level sweeps and energy purchases (index 0: with Gem, 1: by advertisement) ----
int GetStrikeRemainTimes(Component& component, int levelIndex);
void ConsumeStrikeCount(Component& component, int levelIndex);
int GetPurchaseEnergyRemainTimes(Component& component, int index);
void ConsumePurchaseEnergyRemainTimes(Component& component, int index);

}  // namespace PersistentDataExtension

}  // namespace ashgrave
