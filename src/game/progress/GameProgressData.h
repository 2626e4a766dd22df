#pragma once
// Save record of the player's progress: chapter level, unlocks, loadout, tutorials, the daily counters
// and offers, the shop chest and the challenge of the day.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "game/data/CellTypes.h"
#include "game/data/Enums.h"
#include "game/progress/PersistentData.h"
#include "game/progress/ShopProductInfo.h"

namespace ashgrave {

class DRItem;

class GameProgressData final : public PersistentData {
 public:
  static constexpr std::string_view kTypeName = "GameProgressData";

  // A counter of daily uses; `LastUseTime` is the local stamp of its last refill or use.
  struct RemainTimesInfo {
    int Id = 0;  // a level index; 0 for the energy purchases
    std::int64_t LastUseTime = 0;
    int RemainTimes = 0;

    RemainTimesInfo() = default;  // for reading
    // Both stamp the counter with the current local time.
    explicit RemainTimesInfo(int remainTimes);
    RemainTimesInfo(int id, int remainTimes);

    template <class Self, class V>
    static void VisitFields(Self& self, V&& visit) {
      visit("Id", self.Id);
      visit("LastUseTime", self.LastUseTime);
      visit("RemainTimes", self.RemainTimes);
    }
    friend bool operator==(const RemainTimesInfo&, const RemainTimesInfo&) = default;
  };

  bool FirstEnterGameFlag = false;
  int CurrentLevelIndex = 1;  // the first chapter level not yet won
  int HightestRound = 0;      // best round of the current level
  std::vector<int> UnlockedEquipments;
  std::vector<int> AcquiredPassLevelRewards;
  std::vector<int> EquippedEquipments;  // in slot order
  int UnlockedEquippedSlotNumber = 0;
  std::vector<RemainTimesInfo> StrikeInfos;
  // Failure counters (0 to 2) of chapter levels 1 to 3.
  std::array<int, 3> RefreshMechanismReduceByFail{};
  // Index 0: purchases with Gem, 1: by advertisement.
  std::array<std::optional<RemainTimesInfo>, 2> purchaseEnergyRemainTimesInfo;
  std::vector<int> FinishedGuides;
  std::vector<int> UnlockedMenu;  // MenuOptionTypes values
  std::vector<int> RemindEquipments;
  bool RefreshGuideFlag = false;
  bool TimeScaleGuideFlag = false;
  std::int64_t NextCompletelyFreeNormalChestTime = 0;  // UTC stamp
  std::int64_t LastDailyRefreshTime = 0;               // local stamp
  int AdRefreshShopRemainTimes = 0;
  int AdGemRemainTimes = 0;
  int AdMoneyRemainTimes = 0;
  bool HasFreeMoney = false;
  bool HasFreeGem = false;
  bool HasFreeRareChest = false;
  std::optional<std::vector<ShopProductInfo>> ProductInfos;
  bool CompletedShowAddShortcutNotify = false;
  int ChestExp = 0;
  int ChestLevel = 1;  // row id of the ShopChestUpgrade table
  std::map<int, int> EnterLevelTimes;
  bool ReportedFirstInters = false;
  int ChallengeRemainTimes = 3;
  std::vector<int> AcquiredChallengeRewards;
  int TodayChallengeScore = 0;
  Int2 ChallengeBuffs{1001, 2001};  // x: the player's side, y: the enemies' side
  int ChallengeLevelId = 1;
  int ChallengeLevelMonsterId = 1001;
  bool CompletedPauseFormTutorial = false;
  bool CompletedMergeTutorial = false;
  bool CompletedAddShortcut = false;
  bool CompletedPopAddShortcutForm = false;

  template <class Self, class V>
  static void VisitFields(Self& self, V&& visit) {
    visit("FirstEnterGameFlag", self.FirstEnterGameFlag);
    visit("CurrentLevelIndex", self.CurrentLevelIndex);
    visit("HightestRound", self.HightestRound);
    visit("UnlockedEquipments", self.UnlockedEquipments);
    visit("AcquiredPassLevelRewards", self.AcquiredPassLevelRewards);
    visit("EquippedEquipments", self.EquippedEquipments);
    visit("UnlockedEquippedSlotNumber", self.UnlockedEquippedSlotNumber);
    visit("StrikeInfos", self.StrikeInfos);
    visit("RefreshMechanismReduceByFail", self.RefreshMechanismReduceByFail);
    visit("purchaseEnergyRemainTimesInfo", self.purchaseEnergyRemainTimesInfo);
    visit("FinishedGuides", self.FinishedGuides);
    visit("UnlockedMenu", self.UnlockedMenu);
    visit("RemindEquipments", self.RemindEquipments);
    visit("RefreshGuideFlag", self.RefreshGuideFlag);
    visit("TimeScaleGuideFlag", self.TimeScaleGuideFlag);
    visit("NextCompletelyFreeNormalChestTime", self.NextCompletelyFreeNormalChestTime);
    visit("LastDailyRefreshTime", self.LastDailyRefreshTime);
    visit("AdRefreshShopRemainTimes", self.AdRefreshShopRemainTimes);
    visit("AdGemRemainTimes", self.AdGemRemainTimes);
    visit("AdMoneyRemainTimes", self.AdMoneyRemainTimes);
    visit("HasFreeMoney", self.HasFreeMoney);
    visit("HasFreeGem", self.HasFreeGem);
    visit("HasFreeRareChest", self.HasFreeRareChest);
    visit("ProductInfos", self.ProductInfos);
    visit("CompletedShowAddShortcutNotify", self.CompletedShowAddShortcutNotify);
    visit("ChestExp", self.ChestExp);
    visit("ChestLevel", self.ChestLevel);
    visit("EnterLevelTimes", self.EnterLevelTimes);
    visit("ReportedFirstInters", self.ReportedFirstInters);
    visit("ChallengeRemainTimes", self.ChallengeRemainTimes);
    visit("AcquiredChallengeRewards", self.AcquiredChallengeRewards);
    visit("TodayChallengeScore", self.TodayChallengeScore);
    visit("ChallengeBuffs", self.ChallengeBuffs);
    visit("ChallengeLevelId", self.ChallengeLevelId);
    visit("ChallengeLevelMonsterId", self.ChallengeLevelMonsterId);
    visit("CompletedPauseFormTutorial", self.CompletedPauseFormTutorial);
    visit("CompletedMergeTutorial", self.CompletedMergeTutorial);
    visit("CompletedAddShortcut", self.CompletedAddShortcut);
    visit("CompletedPopAddShortcutForm", self.CompletedPopAddShortcutForm);
  }

  // Fragment offers drawn per pool: {quality C, B and A together, C, B and A together}; row 0 while
  // `CurrentLevelIndex` < 4, else row 1.
  static constexpr std::array<std::array<int, 3>, 2> _fragmentTypeMap{{{5, 1, 1}, {4, 1, 2}}};
  // Base fragment quantities by quality C, B, A; one is drawn per offer.
  static constexpr std::array<std::array<int, 3>, 3> _fragmentQuantityMap{{{5, 10, 15}, {1, 2, 3}, {1, 2, 3}}};
  // (from level, percent scale of C, B, A): the first row whose level <= `CurrentLevelIndex` applies.
  static constexpr std::array<std::array<int, 4>, 4> _fragmentScaleFactoryMap{
      {{15, 250, 100, 100}, {10, 200, 100, 100}, {5, 150, 100, 100}, {0, 100, 100, 100}}};
  // Two price types per quality C, B, A, one drawn per offer.
  static constexpr std::array<std::array<PriceTypes, 2>, 3> _priceTypeMap{
      {{PriceTypes::Gem, PriceTypes::Money}, {PriceTypes::Gem, PriceTypes::Money}, {PriceTypes::Ad, PriceTypes::Gem}}};
  // (threshold, discount in tenths), tried in order against a roll in [0, 100]; none matches: 10.
  static constexpr std::array<std::pair<int, int>, 3> _discountMap{{{10, 5}, {30, 7}, {60, 9}}};

  // The starting equipment and loadout.
  void OnCreate() override;
  void OnLoad() override;
  // Slots, tabs and equipment are derived from `CurrentLevelIndex` and only ever grow.
  void CheckSlotNumber();
  void CheckMenuUnlock();
  void CheckEquipmentUnlock();

  // The challenge of the day: tries, score, buffs, level and monster.
  void ResetChallengeInfo();
  // Replaces the day's fragment offers.
  void RefreshProducts();
  ShopProductInfo CreateProduct(const DRItem& item) const;

  std::string_view TypeName() const override { return kTypeName; }
  std::string ToJson() const override;
  int FromJson(const nlohmann::json& object) override;
};

}  // namespace ashgrave
