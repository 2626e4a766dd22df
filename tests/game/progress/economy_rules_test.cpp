// The economy and progress rules: currencies, energy, fragments, rewards, base levels, chapter
// progress, claims, the loadout and the unlocks, over the shipped configuration and tables.

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "engine/Log.h"
#include "game/progress/CurrencyData.h"
#include "game/progress/GameProgressData.h"
#include "game/progress/PersistentDataExtension.h"
#include "game/progress/ProgressFixture.h"

namespace ashgrave::testing_progress {
namespace {

namespace Ext = PersistentDataExtension;
using Currency = RecordedEvents::Currency;

// Shipped configuration: cap 30, one energy per 600 s, 10 base levels.
constexpr int kMax = 30;
constexpr int kPer = 600;

// The references from both accessors belong to the current run. Restart() replaces the records, so
// a reference taken before it must not be used afterwards; the tests call the accessor again
// instead.
class EconomyRulesTest : public ProgressFixture {
 protected:
  CurrencyData& CurrencyRecord() { return *Save().GetData<CurrencyData>(); }
  GameProgressData& ProgressRecord() { return *Save().GetData<GameProgressData>(); }
  // Counts the writes of the settings file from now on.
  int& CountSaves() {
    // The count starts over on each call, so writes from the preparing steps of a test do not show
    // up in it. With true returned the write still goes through: the mixed reward list further
    // down is read back after a restart.
    saves_ = 0;
    Settings().SetBeforeReplaceHook([this] {
      ++saves_;
      return true;
    });
    // Hands out the counter itself. Callers bind it to a const int& and see it grow with later
    // writes; copied into a plain int it would stay 0.
    return saves_;
  }
  // A member rather than a local, because the hook goes on counting through the fixture after
  // CountSaves() has returned.
  int saves_ = 0;
};

// Regeneration counts whole units: the stamp moves on by exactly the units that have elapsed, so a
// started unit is carried over to the next check. At or above the cap neither the energy nor the
// stamp moves.
TEST_F(EconomyRulesTest, EnergyRegeneratesWholeUnitsUpToTheCap) {
  struct Case {
    const char* name;
    int energy;
    std::int64_t stampOffset;  // stamp - now
    int expectedEnergy;
    std::int64_t expectedStampOffset;
  };
  // First row: 1500 s have passed, which is 2 units, so 27 becomes 29 and the stamp moves 1200 s
  // to 300 s ago. Second row: 6007 s are 10 units; the energy stops at 30 after 3, yet the stamp
  // moves by all 10 and ends 7 s ago. Last row: -4 plus 2 units is -2, which is then lifted to 0;
  // lifting before adding would give 2.
  const Case cases[] = {
      {"2.5 units elapsed: 2 regained, half a unit carried", kMax - 3, -(5 * kPer / 2), kMax - 1, -(kPer / 2)},
      {"more than the gap: stops at the cap, the stamp counts every unit", kMax - 3, -10 * kPer - 7, kMax, -7},
      {"under one unit: nothing", 5, -(kPer - 1), 5, -(kPer - 1)},
      {"at the cap: the stamp stays", kMax, -10 * kPer, kMax, -10 * kPer},
      {"above the cap after a reward: the stamp stays", kMax + 5, -10 * kPer, kMax + 5, -10 * kPer},
      {"a stamp in the future is taken as now", 10, 5000, 10, 0},
      // Past the 32-bit range of seconds.
      {"a stamp 3e9 s ago fills up", 0, -3000000000, kMax, -3000000000 % kPer},
      {"negative energy is lifted", -4, -2 * kPer, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CurrencyData& currency = CurrencyRecord();
    // Both values are overwritten for each row, so the rows share one record without depending on
    // their order.
    currency.Energy = c.energy;
    currency.LastRecoverEnergyTimeStamp = Now() + c.stampOffset;
    Ext::CheckEnergy(Save());
    EXPECT_EQ(currency.Energy, c.expectedEnergy);
    // Exact to the second, which needs Now() to give the same answer here as where the stamp was
    // set.
    EXPECT_EQ(currency.LastRecoverEnergyTimeStamp - Now(), c.expectedStampOffset);
  }
}

TEST_F(EconomyRulesTest, EnergyWaitsForTheNetworkTime) {
  // Asking again forgets the time until an answer comes.
  GameEntry::DateTime()->fetchThresholdTimes = 3;
  // Starts the request again with the threshold already raised, which leaves the time unknown, as
  // the assertion below makes sure. Without that state the rest of the test would exercise
  // ordinary regeneration.
  GameEntry::DateTime()->InitNetDateTime();
  ASSERT_FALSE(GameEntry::DateTime()->GotTime());
  CurrencyData& currency = CurrencyRecord();
  currency.Energy = kMax;
  currency.LastRecoverEnergyTimeStamp = Now() - kPer;
  // The spend itself does not need the time. With the time known, a spend from a full store would
  // also move the stamp to Now().
  Ext::MinusCurrency(Save(), CurrencyTypes::Energy, 10);
  Ext::CheckEnergy(Save());
  EXPECT_EQ(currency.Energy, kMax - 10);
  // One whole unit lies between the stamp and now, but it is neither paid out nor dropped: the
  // stamp stays put, so the unit can still be counted once the time is known.
  EXPECT_EQ(currency.LastRecoverEnergyTimeStamp, Now() - kPer);
}

TEST_F(EconomyRulesTest, ANewRecordFillsTheEnergyOnItsFirstCheck) {
  // No CheckEnergy() comes first: asking whether the energy is full already runs the check that
  // fills the new record.
  EXPECT_TRUE(Ext::IsFullEnergy(Save()));
  EXPECT_EQ(Ext::GetCurrency(Save(), CurrencyTypes::Energy), kMax);
  // The integer division rounds down to a multiple of 600, the place a stamp of 0 reaches when it
  // moves in whole units. At 1000000 s, for example, 1666 units lead to 999600.
  EXPECT_EQ(CurrencyRecord().LastRecoverEnergyTimeStamp, Now() / kPer * kPer);
}

// While the store is full the stamp grows old, since checks leave it alone. The spend has to reset
// it, or the next check would count the time spent at the cap as regeneration and hand the energy
// back.
TEST_F(EconomyRulesTest, ASpendFromAFullStoreRestartsRegenerationAtTheSpend) {
  CurrencyData& currency = CurrencyRecord();
  currency.Energy = kMax;
  currency.LastRecoverEnergyTimeStamp = Now() - kDay;
  Ext::MinusCurrency(Save(), CurrencyTypes::Energy, 5);
  EXPECT_EQ(currency.Energy, kMax - 5);
  EXPECT_EQ(currency.LastRecoverEnergyTimeStamp, Now());
  Advance(kPer - 1);
  // HasEnoughEnergy() brings the energy up to date itself, so no separate check is needed. After
  // 599 s there are still 25 units against the 26 asked for; one second later the unit is
  // complete.
  EXPECT_FALSE(Ext::HasEnoughEnergy(Save(), kMax - 4));
  Advance(1);
  EXPECT_TRUE(Ext::HasEnoughEnergy(Save(), kMax - 4));

  // A store above the cap restarts too, even when the spend leaves it at or above the cap.
  currency.Energy = kMax + 10;
  // A stamp far from Now() makes the restart visible. 40 minus 5 leaves 35, still above the cap of
  // 30, so what counts is the amount before the spend.
  currency.LastRecoverEnergyTimeStamp = 0;
  Ext::MinusCurrency(Save(), CurrencyTypes::Energy, 5);
  EXPECT_EQ(currency.Energy, kMax + 5);
  EXPECT_EQ(currency.LastRecoverEnergyTimeStamp, Now());
}

TEST_F(EconomyRulesTest, CurrencyChangesAreSavedAndAnnouncedWithTheirSign) {
  CurrencyData& currency = CurrencyRecord();
  // TakeEvents() returns what was recorded and clears it, so this call drops anything announced
  // during the start.
  TakeEvents();
  Ext::AddCurrency(Save(), CurrencyTypes::Gem, 15);
  Ext::AddCurrency(Save(), CurrencyTypes::Money, 200);
  Ext::MinusCurrency(Save(), CurrencyTypes::Gem, 5);
  // More than held leaves 0; the event tells the amount asked for.
  Ext::MinusCurrency(Save(), CurrencyTypes::Money, 500);
  // Gem is held in Diamond and Money in GoldCoin: 15 - 5 leaves 10, and 200 - 500 stops at 0.
  EXPECT_EQ(currency.Diamond, 10);
  EXPECT_EQ(currency.GoldCoin, 0);
  EXPECT_EQ(TakeEvents().currency, (std::vector<Currency>{{CurrencyTypes::Gem, 15},
                                                          {CurrencyTypes::Money, 200},
                                                          {CurrencyTypes::Gem, -5},
                                                          {CurrencyTypes::Money, -500}}));
  // Nothing here calls Save() on the record, so the amount read after the restart shows that the
  // changes were stored by the operations themselves.
  Restart();
  EXPECT_EQ(Ext::GetCurrency(Save(), CurrencyTypes::Gem), 10);
  EXPECT_EQ(Ext::GetCurrency(Save(), CurrencyTypes::Fragment), 0);

  // Sums stop at the int range.
  CurrencyRecord().GoldCoin = INT_MAX - 5;
  // The plain sum would be 5 past INT_MAX, and overflow of a signed int is undefined in C++, so
  // the limit has to be applied without first forming that sum in an int.
  Ext::AddCurrency(Save(), CurrencyTypes::Money, 10);
  EXPECT_EQ(CurrencyRecord().GoldCoin, INT_MAX);
}

// Two kinds of refusal: an Unknown type or a number below 1 is a warning, while a valid number
// with a type that these calls do not handle is an error. Fragments belong to the second kind
// because they are counted per item id and have their own operations.
TEST_F(EconomyRulesTest, InvalidCurrencyChangesChangeNothing) {
  struct Case {
    CurrencyTypes type;
    int number;
    eng::LogLevel level;
    const char* message;
  };
  const Case cases[] = {
      {CurrencyTypes::Unknown, 5, eng::LogLevel::Warning, "货币类型错误或值无效"},
      {CurrencyTypes::Gem, 0, eng::LogLevel::Warning, "货币类型错误或值无效"},
      {CurrencyTypes::Money, -3, eng::LogLevel::Warning, "货币类型错误或值无效"},
      {CurrencyTypes::Fragment, 5, eng::LogLevel::Error, "货币类型错误：Fragment"},
      {static_cast<CurrencyTypes>(9), 5, eng::LogLevel::Error, "货币类型错误：9"},
  };
  // The whole text is compared at the end, so a change to any stored member would be noticed, not
  // just one to the currency named in the row.
  const std::string before = CurrencyRecord().ToJson();
  TakeEvents();
  for (const Case& c : cases) {
    for (bool add : {true, false}) {
      SCOPED_TRACE(testing::Message() << c.message << (add ? " add " : " minus ") << c.number);
      // A new capture for each call, so a message logged by an earlier row or by the other
      // operation cannot satisfy the check.
      eng::LogCapture log;
      add ? Ext::AddCurrency(Save(), c.type, c.number) : Ext::MinusCurrency(Save(), c.type, c.number);
      EXPECT_TRUE(log.Has(c.level, c.message));
    }
  }
  EXPECT_EQ(CurrencyRecord().ToJson(), before);
  EXPECT_TRUE(TakeEvents().currency.empty());
}

// Follows the same rules as the currencies: 7 - 3 leaves 4, taking 10 more stops at 0, and the
// event still carries -10. Each accepted change also asks for the Backpack mark to be checked
// again.
TEST_F(EconomyRulesTest, FragmentsChangeWithEventsAndABackpackRecheck) {
  TakeEvents();
  Ext::AddItemFragment(Save(), 1005, 7);
  Ext::MinusItemFragment(Save(), 1005, 3);
  Ext::MinusItemFragment(Save(), 1005, 10);
  EXPECT_EQ(Ext::GetItemFragment(Save(), 1005), 0);
  // An id that was never added reads as 0.
  EXPECT_EQ(Ext::GetItemFragment(Save(), 1002), 0);
  RecordedEvents events = TakeEvents();
  EXPECT_EQ(events.currency,
            (std::vector<Currency>{
                {CurrencyTypes::Fragment, 7}, {CurrencyTypes::Fragment, -3}, {CurrencyTypes::Fragment, -10}}));
  EXPECT_EQ(events.notify, std::vector<MenuOptionTypes>(3, MenuOptionTypes::Backpack));

  // From here on the amounts are 0 and negative. They are refused with a warning, and neither a
  // currency event nor a Backpack notification follows.
  eng::LogCapture log;
  Ext::AddItemFragment(Save(), 1005, 0);
  Ext::MinusItemFragment(Save(), 1005, -2);
  EXPECT_TRUE(log.Has(eng::LogLevel::Warning, "无效的增加数量：0"));
  EXPECT_TRUE(log.Has(eng::LogLevel::Warning, "无效的减少数量：-2"));
  events = TakeEvents();
  EXPECT_TRUE(events.currency.empty());
  EXPECT_TRUE(events.notify.empty());
}

TEST_F(EconomyRulesTest, AddRewardsAppliesAMixedListWithOneSave) {
  // Fills the new record's energy to 30 first. Otherwise that first fill would fall into the
  // AddRewards() call and blur its counts and events.
  Ext::CheckEnergy(Save());
  TakeEvents();
  const int& saves = CountSaves();
  Ext::AddRewards(Save(),
                  {RewardInfo::Create(CurrencyTypes::Gem, 10), RewardInfo::Create(CurrencyTypes::Fragment, 1005, 3),
                   RewardInfo::Create(CurrencyTypes::Unknown, 5), RewardInfo::Create(CurrencyTypes::Energy, 4),
                   RewardInfo::Create(CurrencyTypes::Money, 0)});
  // The list is applied in memory and written once at the end; going through the single operations
  // would write for each reward.
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(CurrencyRecord().Diamond, 10);
  EXPECT_EQ(CurrencyRecord().ItemFragments, (std::map<int, int>{{1005, 3}}));
  // Rewards may lift the energy past the cap.
  EXPECT_EQ(CurrencyRecord().Energy, kMax + 4);
  const RecordedEvents events = TakeEvents();
  // Events come in list order. The Unknown reward leaves none, while Money with 0 is still
  // announced, unlike in AddCurrency(), which refuses 0.
  EXPECT_EQ(events.currency, (std::vector<Currency>{{CurrencyTypes::Gem, 10},
                                                    {CurrencyTypes::Fragment, 3},
                                                    {CurrencyTypes::Energy, 4},
                                                    {CurrencyTypes::Money, 0}}));
  // One notification, from the only fragment reward in the list.
  EXPECT_EQ(events.notify, std::vector<MenuOptionTypes>{MenuOptionTypes::Backpack});
  Restart();
  EXPECT_EQ(Ext::GetItemFragment(Save(), 1005), 3);
}

TEST_F(EconomyRulesTest, RewardsThatWouldTakeAwayAreLeftOut) {
  TakeEvents();
  eng::LogCapture log;
  Ext::AddRewards(
      Save(),
      {RewardInfo::Create(CurrencyTypes::Fragment, 1005, 0), RewardInfo::Create(CurrencyTypes::Fragment, 1001, -4),
       RewardInfo::Create(CurrencyTypes::Gem, -10), RewardInfo::Create(static_cast<CurrencyTypes>(7), 10)});
  EXPECT_TRUE(CurrencyRecord().ItemFragments.empty());
  EXPECT_EQ(CurrencyRecord().Diamond, 0);
  // One warning each for the fragment rewards of 0 and -4 and for the Gem reward of -10. Type 7 is
  // counted apart, as an error.
  EXPECT_EQ(log.Count(eng::LogLevel::Warning, ""), 3);
  EXPECT_TRUE(log.Has(eng::LogLevel::Error, "货币类型错误：7"));
  EXPECT_TRUE(TakeEvents().currency.empty());

  // The single form goes through the checked operations.
  Ext::AddReward(Save(), RewardInfo::Create(CurrencyTypes::Fragment, 1002, 2));
  Ext::AddReward(Save(), RewardInfo::Create(CurrencyTypes::Money, 30));
  Ext::AddReward(Save(), RewardInfo::Create(CurrencyTypes::Unknown, 30));
  EXPECT_EQ(Ext::GetItemFragment(Save(), 1002), 2);
  EXPECT_EQ(CurrencyRecord().GoldCoin, 30);
  // The Unknown reward has changed nothing and left no event; the other two are announced as if
  // added directly.
  EXPECT_EQ(TakeEvents().currency, (std::vector<Currency>{{CurrencyTypes::Fragment, 2}, {CurrencyTypes::Money, 30}}));
}

TEST_F(EconomyRulesTest, BaseLevelsRiseToTheMaximumAndSayWhenTheyDid) {
  // An item without an entry counts as level 1, so nine upgrades lead from there to 10.
  EXPECT_EQ(Ext::GetItemBaseLevel(Save(), 1001), 1);
  for (int level = 2; level <= 10; ++level) {
    ASSERT_TRUE(Ext::UpgradeItemBaseLevel(Save(), 1001));
    EXPECT_EQ(Ext::GetItemBaseLevel(Save(), 1001), level);
  }
  // Counting starts after the nine successful upgrades, so it covers only the refused one, which
  // must not write.
  const int& saves = CountSaves();
  EXPECT_FALSE(Ext::UpgradeItemBaseLevel(Save(), 1001));
  EXPECT_EQ(Ext::GetItemBaseLevel(Save(), 1001), 10);
  EXPECT_EQ(saves, 0);

  Ext::DowngradeItemBaseLevel(Save(), 1001);
  EXPECT_EQ(Ext::GetItemBaseLevel(Save(), 1001), 9);
  // Level 1 is the floor. Lowering an item that has no entry must not create one either, as the
  // last check shows.
  Ext::DowngradeItemBaseLevel(Save(), 1002);
  EXPECT_EQ(Ext::GetItemBaseLevel(Save(), 1002), 1);
  EXPECT_FALSE(CurrencyRecord().ItemBaseLevelDic.contains(1002));
}

// The counter of level n sits at index n - 1, and only levels 1 to 3 have one. Passing a level
// clears its counter; failing raises it up to 2.
TEST_F(EconomyRulesTest, PassingAndFailingLevelsMoveTheIndexAndThePityCounters) {
  GameProgressData& progress = ProgressRecord();
  progress.CurrentLevelIndex = 5;
  progress.HightestRound = 8;
  progress.RefreshMechanismReduceByFail = {2, 2, 2};
  // An older level: the index and best round stay, its counter clears.
  Ext::PassLevel(Save(), 2);
  EXPECT_EQ(Ext::GetCurrentLevelIndex(Save()), 5);
  EXPECT_EQ(Ext::GetCurrentHightestRound(Save()), 8);
  EXPECT_EQ(progress.RefreshMechanismReduceByFail, (std::array<int, 3>{2, 0, 2}));
  // The current level: the next one opens and its best round starts over.
  Ext::PassLevel(Save(), 5);
  EXPECT_EQ(Ext::GetCurrentLevelIndex(Save()), 6);
  EXPECT_EQ(Ext::GetCurrentHightestRound(Save()), 0);

  progress.RefreshMechanismReduceByFail = {0, 0, 0};
  std::vector<int> seen;
  for (int i = 0; i < 3; ++i) {
    Ext::PassLevelFail(Save(), 1);
    seen.push_back(progress.RefreshMechanismReduceByFail[0]);
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 2}));
  // These levels would give the indices -1, 3 and -2, all outside the array, so they have to be
  // turned away before the access.
  for (int level : {0, 4, -1}) Ext::PassLevelFail(Save(), level);
  EXPECT_EQ(progress.RefreshMechanismReduceByFail, (std::array<int, 3>{2, 0, 0}));
  Restart();
  EXPECT_EQ(ProgressRecord().RefreshMechanismReduceByFail, (std::array<int, 3>{2, 0, 0}));
  EXPECT_EQ(ProgressRecord().CurrentLevelIndex, 6);
}

// A level counts as current when its id is the current index plus 10000: index 3 goes with 10003.
// The bare number 3 does not match, and neither does 10003 once the index is 4.
TEST_F(EconomyRulesTest, OnlyTheCurrentLevelRecordsItsBestRound) {
  struct Case {
    int currentLevelIndex;
    int stored;
    int levelId;
    int round;
    int expected;
  };
  const Case cases[] = {
      {3, 9, 10003, 7, 9}, {3, 5, 10003, 7, 7}, {4, 9, 10003, 12, 9}, {3, 9, 3, 12, 9}, {1, 0, 10001, 4, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "index " << c.currentLevelIndex << " id " << c.levelId);
    GameProgressData& progress = ProgressRecord();
    progress.CurrentLevelIndex = c.currentLevelIndex;
    progress.HightestRound = c.stored;
    const int& saves = CountSaves();
    Ext::SetHightestRound(Save(), c.levelId, c.round);
    EXPECT_EQ(Ext::GetCurrentHightestRound(Save()), c.expected);
    // A matching level is written even when the stored round is better, as in the first row, where
    // 9 stays. Other levels cause no write.
    EXPECT_EQ(saves, c.levelId == c.currentLevelIndex + 10000 ? 1 : 0);
  }
}

// The rows build on each other: the same record passes levels 1 to 5 in turn, so their order
// matters. New entries are appended, which is why 1004 follows 1005.
TEST_F(EconomyRulesTest, PassingLevelsUnlocksEquipmentTabsAndSlots) {
  struct Case {
    int passed;
    std::vector<int> unlocked;
    std::vector<int> menus;
    int slots;
  };
  // Equipment unlock levels: 1004 at 2, 1006 and 1013 at 3, 1007 at 4, 1008 at 5 ...; tabs: Shop after
  // level 1, Adventure after 2; slots 5 and 6 open after levels 2 and 4.
  const std::vector<int> start{1001, 1002, 1003, 1005};
  const Case cases[] = {
      {1, start, {2, 3, 1}, 4},
      {2, {1001, 1002, 1003, 1005, 1004}, {2, 3, 1, 4}, 5},
      {3, {1001, 1002, 1003, 1005, 1004, 1006, 1013}, {2, 3, 1, 4}, 5},
      {4, {1001, 1002, 1003, 1005, 1004, 1006, 1013, 1007}, {2, 3, 1, 4}, 6},
      {5, {1001, 1002, 1003, 1005, 1004, 1006, 1013, 1007, 1008}, {2, 3, 1, 4}, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "passed " << c.passed);
    Ext::PassLevel(Save(), c.passed);
    const GameProgressData& progress = ProgressRecord();
    EXPECT_EQ(progress.UnlockedEquipments, c.unlocked);
    EXPECT_EQ(progress.UnlockedMenu, c.menus);
    EXPECT_EQ(progress.UnlockedEquippedSlotNumber, c.slots);
    // Only the starting equipment is remembered as shown; the loadout tab tells about the rest.
    EXPECT_EQ(progress.RemindEquipments, start);
    EXPECT_EQ(Ext::IsMenuUnlocked(Save(), MenuOptionTypes::Adventure), c.passed >= 2);
  }
  Restart();
  EXPECT_EQ(ProgressRecord().UnlockedEquippedSlotNumber, 6);
  // 1008 opens with level 5, the last one passed; 1009 is still closed.
  EXPECT_TRUE(Ext::IsEquipmentUnlocked(Save(), 1008));
  EXPECT_FALSE(Ext::IsEquipmentUnlocked(Save(), 1009));
  EXPECT_FALSE(Ext::IsEquipmentUnlocked(Save(), 1000)) << "the coin bag is never unlocked";
}

// Only four slots are open on a new record and the starting equipment fills them. The loadout
// calls look at space and position; whether an item is unlocked plays no part, as 1004 and 1013
// are not yet unlocked here.
TEST_F(EconomyRulesTest, TheLoadoutHoldsAsManyAsTheOpenSlots) {
  GameProgressData& progress = ProgressRecord();
  ASSERT_EQ(progress.EquippedEquipments, (std::vector<int>{1001, 1002, 1003, 1005}));
  EXPECT_TRUE(Ext::IsFullEquippedEquipment(Save()));
  eng::LogCapture log;
  Ext::AddEquippedEquipment(Save(), 1004);
  EXPECT_TRUE(log.Has(eng::LogLevel::Warning, "Equipment slot is full"));
  EXPECT_EQ(progress.EquippedEquipments.size(), 4u);

  // The new id comes first, the one to replace second, and the newcomer takes over its position.
  // If the second is not equipped, as with 1999 below, the list stays as it is.
  Ext::ReplaceEquippedEquipment(Save(), 1004, 1002);
  EXPECT_EQ(progress.EquippedEquipments, (std::vector<int>{1001, 1004, 1003, 1005}));
  Ext::ReplaceEquippedEquipment(Save(), 1006, 1999);
  EXPECT_EQ(progress.EquippedEquipments, (std::vector<int>{1001, 1004, 1003, 1005}));
  Ext::RemoveEquippedEquipment(Save(), 1003);
  Ext::RemoveEquippedEquipment(Save(), 1999);
  EXPECT_EQ(progress.EquippedEquipments, (std::vector<int>{1001, 1004, 1005}));
  EXPECT_FALSE(Ext::IsFullEquippedEquipment(Save()));
  // Removing 1003 has left 3 items for 4 slots, so this one is accepted and goes to the end.
  Ext::AddEquippedEquipment(Save(), 1013);
  Restart();
  EXPECT_EQ(ProgressRecord().EquippedEquipments, (std::vector<int>{1001, 1004, 1005, 1013}));
}

TEST_F(EconomyRulesTest, ClaimsTutorialsAndTheShortcutAreRecordedOnce) {
  EXPECT_FALSE(Ext::IsAcquiredPassLevelReward(Save(), 2));
  EXPECT_TRUE(Ext::AcquirePassLevelReward(Save(), 2));
  EXPECT_TRUE(Ext::IsAcquiredPassLevelReward(Save(), 2));
  eng::LogCapture log;
  EXPECT_FALSE(Ext::AcquirePassLevelReward(Save(), 2));
  EXPECT_TRUE(log.Has(eng::LogLevel::Error, "领取奖励失败，已领取奖励id为2的过关奖励"));
  // Pass and challenge rewards are kept in separate lists, so id 2 can be claimed once in each.
  EXPECT_TRUE(Ext::AcquireChallengeReward(Save(), 2));
  EXPECT_FALSE(Ext::AcquireChallengeReward(Save(), 2));
  EXPECT_TRUE(log.Has(eng::LogLevel::Error, "领取奖励失败，已领取奖励id为2的挑战奖励"));

  Ext::FinishGuide(Save(), 1003);
  // Counts from after the first FinishGuide(), so a repeated call is shown to write nothing.
  const int& saves = CountSaves();
  Ext::FinishGuide(Save(), 1003);
  EXPECT_EQ(saves, 0);
  Ext::CompleteAddShortcut(Save());
  Restart();
  EXPECT_TRUE(Ext::IsGuideFinished(Save(), 1003));
  EXPECT_FALSE(Ext::IsGuideFinished(Save(), 1001));
  // A single entry in each list: the refused second claims have added nothing.
  EXPECT_EQ(ProgressRecord().AcquiredPassLevelRewards, std::vector<int>{2});
  EXPECT_EQ(ProgressRecord().AcquiredChallengeRewards, std::vector<int>{2});
  EXPECT_TRUE(ProgressRecord().CompletedAddShortcut);
}

}  // namespace
}  // namespace ashgrave::testing_progress
