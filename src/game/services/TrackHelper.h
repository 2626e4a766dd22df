#pragma once
// Analytics: one operation per event, and the whole vocabulary of names, keys and values. Callers only
// choose the moment. Nothing is sent while GameEntry::OpenSdk is off; the items are built anyway, and
// levelStart still counts the start.

#include <cstdint>
#include <string>
#include <string_view>

#include "game/data/Enums.h"
#include "game/util/SystemUtility.h"
#include "sdk/KVItems.h"

namespace ashgrave {

class TrackHelper {
 public:
  // Modes.
  static constexpr std::string_view LevelModeNameCommon = "main";
  static constexpr std::string_view LevelModeNameChallenge = "challenge";
  // Battle buttons.
  static constexpr std::string_view LevelButtonNameHome = "home";
  static constexpr std::string_view LevelButtonNameContinue = "continue";
  static constexpr std::string_view LevelButtonNameSetting = "setting";
  static constexpr std::string_view LevelButtonNameAbility = "ability";
  static constexpr std::string_view LevelButtonNameSpeed = "speed";
  static constexpr std::string_view LevelButtonNameNum = "dps";
  // Battle forms.
  static constexpr std::string_view FormNameWin = "win";
  static constexpr std::string_view FormNameDefeat = "defeat";
  static constexpr std::string_view FormNamePause = "pause";
  static constexpr std::string_view FormNameRevive = "revive";
  // Where fragments came from.
  static constexpr std::string_view FragmentSourceLevel = "gain_level";
  static constexpr std::string_view FragmentSourceStrike = "gain_quick";
  static constexpr std::string_view FragmentSourceReward = "gain_chest";
  static constexpr std::string_view FragmentSourceShop = "gain_shop";
  static constexpr std::string_view FragmentSourceChest = "gain_box";
  // The prompt to resume an unfinished battle.
  static constexpr std::string_view ContinueNamePop = "continue_pop";
  static constexpr std::string_view ContinueNameYes = "continue_yes";
  static constexpr std::string_view ContinueNameNo = "continue_no";
  // Shop ads.
  static constexpr std::string_view ShopAdTypeGem = "ad_diamond";
  static constexpr std::string_view ShopAdTypeMoney = "ad_dollar";
  static constexpr std::string_view ShopAdTypeRefresh = "ad_refresh";
  static constexpr std::string_view ShopAdTypeBox = "ad_box";
  // Resource sources.
  static constexpr std::string_view ResSourceTypeSettle = "Settle";
  static constexpr std::string_view ResSourceTypeLChest = "LChest";
  static constexpr std::string_view ResSourceTypeSweep = "Sweep";
  static constexpr std::string_view ResSourceTypeSChest = "SChest";
  static constexpr std::string_view ResSourceTypeShop = "Shop";
  static constexpr std::string_view ResSourceTypeAd = "ad";
  static constexpr std::string_view ResSourceTypeUpgrade = "Upgrade";

  // The facade's Track at event level 0.
  static void Track(const std::string& eventName, const quorlo::KVItems& kvItems);
  static void TrackUserProperty(const quorlo::KVItems& kvItems);

  // "load": "load_begin" = 1; remembers when loading began.
  static void loadBegin();
  // "load": "load_end" = 1, "load_time" = whole seconds since loadBegin; once per run.
  static void loadEnd();

  // "mode", "id", "times", "wave" of the current battle: "main", -1, the count of -1, 0 outside one.
  static quorlo::KVItems getLevelActionPrefix();

  // "level": "mode", "id", "times" = the new start count, which is stored and saved first.
  static void levelStart(std::string_view mode, int id);
  // Battle loaded / chapter battle over: nothing is sent.
  static void levelBegin() {}
  static void levelEnd() {}

  // The "level" action events: the prefix, then "action".
  static void levelActionWave(bool enter);     // "wave_in" / "wave_start"
  static void levelActionHp(float hpPercent);  // "hp_" + the share rounded up to a quarter
  static void levelActionRefresh();            // "refresh_silver"
  static void levelActionGainSlot(int level);  // "bag1" / "bag2" / "bag3"
  static void levelActionUpgradeEquipment(const std::string& itemName, int mergeLevel);  // name + "_" + level
  static void levelActionGainHighEquipment(int mergeLevel);                              // "equiplevel_" + level
  static void levelActionGainAbility(int abilityId);                                     // "ability" + id
  static void levelActionLevelUp();                                                      // "levelup"
  // "btn_" + name; the speed button adds its value.
  static void levelActionButton(std::string_view buttonName, int value);
  // "ue_" + name; the revive form adds "rewave_" + round, the defeat "failwave_" + round.
  static void levelActionPopForm(std::string_view formName);
  static void levelActionWin(bool doubleGain);       // "ad_win2_click" / "win_next"
  static void levelActionComeback(bool comeback);    // "ad_revive_click" / "fail_in"
  static void levelActionFail(bool doubleGain);      // "ad_fail2_click" / "fail_next"
  static void levelActionAdAppear(bool isSlotItem);  // "ad_bag_appear" / "ad_item_appear"
  static void levelActionAdClick(bool isSlotItem);   // "ad_bag_click" / "ad_item_click"
  static void levelActionAdGet(bool isSlotItem);     // "ad_bag_get" / "ad_item_get"
  static void levelActionAttack(int index);          // "atk_" + the elapsed 6 x index seconds

  // "ue": "scene" = the tab's name.
  static void ueScene(MenuOptionTypes menuOptionType);
  // "ue": "puzzle" = "puzzle_" + the item's name, "gain" = source, "num" = quantity. Needs the item row.
  static void ueGainFragment(int itemId, int quantity, std::string_view source);
  // "ue": "action" = "btn_diamond", "btn_dollar", "btn_energy", "btn_quick" for kind 1 to 4.
  static void ueActionButton(int kind);
  // "ue": "action" = "chest" + level index + "_" + chest index.
  static void ueActionGainChest(int levelIndex, int chestIndex);
  // "ue": "action" = one of the resume-prompt texts.
  static void ueActionContinue(std::string_view action);

  // "equip": "select" = name.
  static void equipSelect(const std::string& itemName);
  // "equip": "action" = "upgrade_" + name + "_" + the new base level.
  static void equipActionUpgrade(const std::string& itemName, int level);
  // "equip": "action" = "apply_" + name.
  static void equipActionApply(const std::string& itemName);
  // "equip": "action" = "remove_" + name.
  static void equipActionRemove(const std::string& itemName);

  // "shop": "action" = "puzzle_" + name.
  static void shopActionPuzzle(const std::string& itemName);
  // "shop": "action" = "box_delicate" / "box_normal".
  static void shopActionBox(bool rareBox);
  // "shop": "action" = "boxlevel_" + level.
  static void shopActionBoxUpgrade(int level);
  // "shop": "action" = one of the shop-ad texts.
  static void shopActionAd(std::string_view adType);

  // "guide": "guide" = (id - 1000) + "_" + step.
  static void guide(int id, int step);

  // "res": "diamond_get" / "dollar_get" = quantity; other currencies send nothing.
  static void resGainCurrency(CurrencyTypes currency, int quantity);
  // "res": "diamond_spend" / "dollar_spend" = quantity; other currencies send nothing.
  static void resConsumeCurrency(CurrencyTypes currency, int quantity);
  // "shop": "action" = source + "_" + "D" (Gem) / "S" (Money) / "" + "_" + quantity.
  static void resAction(std::string_view source, CurrencyTypes currency, int quantity);

  // User properties.
  static void trackRemoteConfig(bool success);  // "is_firebase" = 1 / 0
  // "game_performance" = the device class in lower case, "device_memory" = whole GB as "{0}G".
  static void trackPerformance();
  static void trackPerformance(QualityLevel quality, std::int64_t memoryMb);
  static void trackFPS(int avgFps);  // "level_fps"
  // "first_inters" = "win" / "fail", once per save: the record's mark is set and saved first.
  static void trackFirstInters(bool win);

  // Forgets the run's load timing (a new run, tests).
  static void ResetRun();

 private:
  static void LevelAction(const std::string& action);

  static inline double lastloadBeginTime = 0;
  static inline bool _loadEndReported = false;
};

}  // namespace ashgrave
