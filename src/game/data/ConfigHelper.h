#pragma once
// Typed getters of the configuration file's keys; the rest of the game never reads the config table
// directly. List values are parsed on first use and kept for the run. The getters of the equip-weapon
// chance and of the two chance lists prefer a remote override whenever one has arrived.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "game/data/Enums.h"

namespace ashgrave {

class DRLevel;

class ConfigHelper {
 public:
  static int getEnergyMax();
  static int getRecoverTimePerEnergy();  // seconds per energy
  static int getCostEnergyByEnterLevel();
  // At or above it an item has no upgrade cost.
  static int getItemBaseLevelMax();
  static float getItemBaseUpgradeFactor();
  static int getEquippedSlotNumberMax();
  static float getDefaultScatteringAngle();
  static int getMergeLevelMax();
  static int getGetCoinNumber();
  static float getDefaultRotateSpeed();
  static int getComebackCoinNumber();
  static int getStrikeCount();
  static int getAdRefreshShopCount();
  static int getWatchAdGemCount();
  static int getWatchAdMoneyCount();
  static int getAdGemRewardQuantity();
  static int getAdMoneyRewardQuantity();
  static float getHpSlotProbabilityUp();
  // In percent.
  static float getComebackAdProbabilityUp();
  static int getFreeNormalChestIntervalTime();  // seconds

  static float getEquipWeaponProbability();

  // Loadout slot index -> the level that unlocks it. Malformed entries are logged and left out.
  static std::map<int, int> getEquippedSlotUnlockDic();
  // 0 for a slot index that is not in the map.
  static int getEquippedSlotUnlockByIndex(int index);

  // Battle coins of a coin bag by merge level, from merge level 1 on.
  static std::vector<int> getCoinBagMap();
  // 0 outside the list.
  static int getCoinBagByMergeLevel(int mergeLevel);

  // The level that unlocks each main-menu tab, from Shop (1) on.
  static std::vector<int> getMenuUnlockMap();
  // 0 outside the list.
  static int getMenuUnlockLevel(MenuOptionTypes optionType);

  // One entry per daily energy purchase.
  static std::vector<int> getPurchaseEnergyCount();

  // Chances as fractions. A remote list is answered as it was sent.
  static std::vector<float> getGenerateAbilitiesProbability();
  static std::vector<float> getSlotForNumberProbability();

  // (minimum, maximum) multipliers of the monsters of a chapter round: the remote pair of the round's
  // stage when the level has a remote curve, else the row's `Diffculty` of that stage (in percent)
  // grown with the round. Without any stage (an empty list) the multipliers are neutral, (1, 1).
  static eng::Vector2 getLevelDifficultyRange(const DRLevel& level, int round);

  // What is wrong with `value` for the key, read the way its getter reads it; none when it is fine or the
  // key is not one of ours. The file check uses it: a value that would read as a silent 0 is refused.
  static std::optional<std::string> CheckValue(std::string_view key, std::string_view value);

  // Forgets the parsed lists (a new run, tests).
  static void ResetCache();
};

}  // namespace ashgrave
