// The main menu's rules over the save records and the shipped tables: red dots, the level-select
// page, the play and sweep guards, the challenge chests and the energy shop.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/Template.h"
#include "framework/DataTableComponent.h"
#include "game/data/DRItem.h"
#include "game/data/DRItemUpgradeCost.h"
#include "game/data/DRLevel.h"
#include "game/data/DataTableExtension.h"
#include "game/menus/adventure/ChallengePanel.h"
#include "game/menus/battle/MainFormBattlePanel.h"
#include "game/menus/battle/PassLevelChestDetailCell.h"
#include "game/menus/currency/EnergyBar.h"
#include "game/menus/currency/EnergyShopForm.h"
#include "game/menus/main/MainForm.h"
#include "game/menus/widgets/ItemCard.h"
#include "game/progress/CurrencyData.h"
#include "game/progress/GameProgressData.h"
#include "game/progress/PersistentDataExtension.h"
#include "game/progress/ProgressFixture.h"

namespace ashgrave {
namespace {

using testing_progress::ProgressFixture;
namespace PDE = PersistentDataExtension;

// Fixture for checking rules without opening the menu. The helpers write fields of the save
// records directly, and the tests then call static rule functions that take the save or plain
// numbers. State written for one case stays for the next within a test, so a looped case must
// reset every field that its rule reads.
class MenuRulesTest : public ProgressFixture {
 protected:
  GameProgressData& Progress() { return *Save().GetData<GameProgressData>(); }
  CurrencyData& Currency() { return *Save().GetData<CurrencyData>(); }
  // Level rows have ids of 10000 plus the index, so Level(1) reads row 10001. The row pointer is
  // dereferenced unchecked, so the index must exist in the table.
  const DRLevel& Level(int index) {
    return *framework_->DataTable().GetDataTable<DRLevel>()->GetDataRow(10000 + index);
  }
  // Energy that does not regenerate during the test.
  void SetEnergy(int energy) {
    Currency().Energy = energy;
    // Stamping the last recovery with the present leaves no elapsed time to turn into points, so
    // the tests can compare exact balances such as 30 - 5 = 25.
    Currency().LastRecoverEnergyTimeStamp = Now();
  }
  // Player at level L with the best round of L and the claimed chest numbers.
  void SetProgress(int level, int hightestRound, std::vector<int> claimed) {
    // Claimed numbers run on across levels, three to a level: level 1 has 1 to 3, level 2 has 4 to
    // 6 and level 3 starts at 7. The best round counts for the current level only.
    Progress().CurrentLevelIndex = level;
    Progress().HightestRound = hightestRound;
    Progress().AcquiredPassLevelRewards = std::move(claimed);
  }
};

// ---- Red dots

TEST_F(MenuRulesTest, TheLevelSelectDotLightsWhileAReachedChestIsUnclaimed) {
  // Level 1's chests open at rounds 3, 6 and 10; level 2's the same.
  struct Case {
    const char* name;
    int level, hightest;
    std::vector<int> claimed;
    bool lit;
  };
  // Passing a level opens all three of its chests whatever the best round, so level 2 with round 0
  // still lights for chests 1 to 3. In the last case chests 1 to 4 are open and 2 is missing:
  // looking only at the newest chest, 4, would miss it.
  const Case cases[] = {
      {"nothing reached on level 1", 1, 2, {}, false},
      {"round 3 reached exactly", 1, 3, {}, true},
      {"round 3 reached and claimed", 1, 5, {1}, false},
      {"round 6 reached, only the first claimed", 1, 6, {1}, true},
      {"level 1 passed, its chests unclaimed", 2, 0, {}, true},
      {"level 1 all claimed, level 2 below its first round", 2, 2, {1, 2, 3}, false},
      {"a later chest claimed but an earlier one not", 2, 3, {1, 3, 4}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetProgress(c.level, c.hightest, c.claimed);
    EXPECT_EQ(MainForm::NotifyOfBattle(Save()), c.lit);
  }
}

// The costs come from the shipped table rather than fixed numbers, so the cases hold their meaning
// when the table is rebalanced, as long as the two cost assertions below still pass.
TEST_F(MenuRulesTest, TheLoadoutDotLightsWhenAnUnlockedItemCanBeUpgraded) {
  const auto& costs = *framework_->DataTable().GetDataTable<DRItemUpgradeCost>();
  const auto& items = *framework_->DataTable().GetDataTable<DRItem>();
  ASSERT_FALSE(Progress().UnlockedEquipments.empty());
  const int unlocked = Progress().UnlockedEquipments.front();
  // Zero stands for "none found". The loop keeps the last locked row with an id above 1000, and
  // the assertion after it stops the test if the save has every such item unlocked.
  int locked = 0;
  for (const DRItem* row : items.GetAllDataRows())
    if (row->Id() > 1000 && !PDE::IsEquipmentUnlocked(Save(), row->Id())) locked = row->Id();
  ASSERT_NE(locked, 0);
  const Quality quality = items.GetDataRow(unlocked)->Quality();
  // The x part of the cost is the number of fragments, looked up by the item's quality and its
  // present level.
  const int costAt1 = DataTableExtension::GetItemUpgradeCost(costs, quality, 1).x;
  const int costAt2 = DataTableExtension::GetItemUpgradeCost(costs, quality, 2).x;
  // A positive cost keeps costAt1 - 1 from going negative, and two different costs let the level 2
  // case tell whether the item's own level is used.
  ASSERT_GT(costAt1, 0);
  ASSERT_NE(costAt1, costAt2);
  struct Case {
    const char* name;
    int item, fragments, baseLevel;  // baseLevel 0: no entry (read as 1)
    bool lit;
  };
  // The level 2 case works out its answer from the table: with costs of, say, 10 and 20, holding
  // 10 leaves the dot dark, because the level 2 cost is the one that counts.
  const Case cases[] = {
      {"one short of the cost", unlocked, costAt1 - 1, 0, false},
      {"exactly the cost, no level entry", unlocked, costAt1, 0, true},
      {"enough for level 1 but it is at level 2", unlocked, costAt1, 2, costAt1 >= costAt2},
      {"enough but the item is locked", locked, 100000, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Replacing the whole map leaves one item with fragments, so no other item can light the dot.
    // Clearing the levels keeps the level 2 entry of one case out of the next.
    Currency().ItemFragments = {{c.item, c.fragments}};
    Currency().ItemBaseLevelDic.clear();
    if (c.baseLevel) Currency().ItemBaseLevelDic[c.item] = c.baseLevel;
    EXPECT_EQ(MainForm::NotifyOfBackpack(Save()), c.lit);
  }
}

TEST_F(MenuRulesTest, TheAdventureDotFollowsTodaysTries) {
  // The day's renewal runs before the tries are set, so that a renewal falling due later cannot
  // replace the values under test.
  PDE::CheckDailyTimeCanRefresh(Save());
  for (int tries : {3, 1, 0}) {
    SCOPED_TRACE(tries);
    Progress().ChallengeRemainTimes = tries;
    EXPECT_EQ(MainForm::NotifyOfAdventure(Save()), tries > 0);
  }
}

// ---- Level-select page

TEST_F(MenuRulesTest, ThePageShowsButtonsByTheShownAndTheCurrentLevel) {
  using Page = MainFormBattlePanel::PageState;
  // The inputs are the level of the page, the player's current level and the number of level rows.
  // playX is the play button's horizontal place: 0 when it stands alone, 132 when it makes room
  // for the sweep button.
  struct Case {
    int shown, current, rows;
    bool play;
    float playX;
    bool strike, unlockText, prev, next, lock;
  };
  // Forward paging ends at two levels past the current one or at the last row, whichever comes
  // first. With level 3 current, page 4 still has a next arrow and page 5 has none. In the last
  // case the player is at 10 but the table has 9 rows, so page 9 counts as passed and still has no
  // next page.
  const Case cases[] = {
      // A passed level: play beside the sweep button.
      {2, 3, 10, true, 132, true, false, true, true, false},
      // The current level: play centred, no sweep.
      {3, 3, 10, true, 0, false, false, true, true, false},
      // Up to two levels past the current one.
      {4, 3, 10, false, 0, false, true, true, true, true},
      {5, 3, 10, false, 0, false, true, true, false, true},
      // The first level has no previous page; the last none after it.
      {1, 1, 10, true, 0, false, false, false, true, false},
      {10, 10, 10, true, 0, false, false, true, false, false},
      {9, 10, 9, true, 132, true, false, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "S " << c.shown << " L " << c.current << " rows " << c.rows);
    const Page p = MainFormBattlePanel::ComputePageState(c.shown, c.current, c.rows);
    EXPECT_EQ(p.playActive, c.play);
    // Exact float comparison is fine here, since 0 and 132 have exact values. The position is
    // checked even when play is hidden, where it must be 0.
    EXPECT_EQ(p.playX, c.playX);
    EXPECT_EQ(p.strikeActive, c.strike);
    EXPECT_EQ(p.unlockConditionActive, c.unlockText);
    EXPECT_EQ(p.prevActive, c.prev);
    EXPECT_EQ(p.nextActive, c.next);
    EXPECT_EQ(p.lockActive, c.lock);
  }
}

// The states are 0 for closed, 1 for open and unclaimed, and 2 for claimed. The level is compared
// first: below the current level the round is ignored, and above it neither a round of 99 nor a
// recorded claim opens anything.
TEST_F(MenuRulesTest, ChestsOpenByLevelAndRound) {
  struct Case {
    int shown, current, hightest, round;
    bool claimed;
    int state;
  };
  const Case cases[] = {
      {1, 2, 0, 10, false, 1},  // a passed level: every chest open
      {1, 2, 0, 10, true, 2},   // and claimed
      {2, 2, 6, 6, false, 1},   // the current level, the round reached exactly
      {2, 2, 5, 6, false, 0},   // one round short
      {3, 2, 99, 3, false, 0},  // a level not yet reached
      {3, 2, 99, 3, true, 0},   // even if its number were recorded
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.shown << "/" << c.current << " round " << c.hightest << " of " << c.round);
    EXPECT_EQ(MainFormBattlePanel::ChestState(c.shown, c.current, c.hightest, c.round, c.claimed), c.state);
  }
}

TEST_F(MenuRulesTest, PageArrowsPointAtUnclaimedChestsBeforeAndAfter) {
  // Level 3 current with its first round (4) reached: chests 1..7 can be claimed.
  SetProgress(3, 4, {1, 2, 3, 4, 5, 6, 7});
  // Two passed levels give 3 + 3 chests and round 4 of level 3 gives one more. The count covers
  // open chests whether claimed or not: all seven are claimed here and it is still 7.
  EXPECT_EQ(MainFormBattlePanel::ClaimableChestCount(Save()), 7);
  for (int shown : {1, 2, 3}) {
    EXPECT_FALSE(MainFormBattlePanel::PrevPageNotify(Save(), shown)) << shown;
    EXPECT_FALSE(MainFormBattlePanel::NextPageNotify(Save(), shown)) << shown;
  }
  // The only unclaimed open chest is the first of level 2.
  Progress().AcquiredPassLevelRewards = {1, 2, 3, 5, 6, 7};
  // Chest 4 belongs to level 2, so it lies ahead of page 1 and behind page 3. On page 2 neither
  // arrow lights, because an arrow speaks for the other pages and leaves out the chests of the
  // page being shown.
  EXPECT_TRUE(MainFormBattlePanel::NextPageNotify(Save(), 1));
  EXPECT_TRUE(MainFormBattlePanel::PrevPageNotify(Save(), 3));
  EXPECT_FALSE(MainFormBattlePanel::PrevPageNotify(Save(), 2));
  EXPECT_FALSE(MainFormBattlePanel::NextPageNotify(Save(), 2));
  // Chest 8 (round 8 of level 3) is not reached, so leaving it unclaimed lights nothing.
  Progress().AcquiredPassLevelRewards = {1, 2, 3, 4, 5, 6, 7};
  EXPECT_FALSE(MainFormBattlePanel::NextPageNotify(Save(), 2));
}

TEST_F(MenuRulesTest, AChestPaysItsMapAndEndFragmentsOnce) {
  // With level 2 current, level 1 counts as passed, so its chests are open.
  SetProgress(2, 0, {});
  const DRLevel& row = Level(1);
  const int money = PDE::GetCurrency(Save(), CurrencyTypes::Money);
  const auto rewards = MainFormBattlePanel::AcquirePassLevelReward(Save(), row, 1);
  ASSERT_FALSE(rewards.empty());
  EXPECT_EQ(rewards.front().RewardType, CurrencyTypes::Money);
  // The balance must grow by exactly the first reward, so a second Money entry further down the
  // list would fail this check.
  EXPECT_EQ(PDE::GetCurrency(Save(), CurrencyTypes::Money), money + rewards.front().Quantity);
  // Chest 3 holds the end fragments as well: the map first, then fragments.
  const auto third = MainFormBattlePanel::AcquirePassLevelReward(Save(), row, 3);
  ASSERT_GE(third.size(), 2u);
  EXPECT_TRUE(std::any_of(third.begin(), third.end(),
                          [](const RewardInfo& r) { return r.RewardType == CurrencyTypes::Fragment; }));
  // A chest number outside 1..3 pays nothing.
  EXPECT_TRUE(MainFormBattlePanel::AcquirePassLevelReward(Save(), row, 4).empty());
}

// ---- Play and sweep

TEST_F(MenuRulesTest, PlayNeedsAFullLoadoutEnergyAndTheMenu) {
  // The guards are tried one at a time with the other conditions met, so each result can come from
  // one cause only.
  SetProgress(3, 0, {});
  // The value -1 marks that no game was started. It must survive every refusal until the final
  // call replaces it with the level.
  int started = -1;
  auto start = [&](int level) { started = level; };
  SetEnergy(30);
  const int full = 30;
  using R = MainFormBattlePanel::StartResult;

  // An empty start callback means there is no menu to start from. It is refused before anything is
  // paid, so the full 30 energy is still there.
  EXPECT_EQ(MainFormBattlePanel::TryPlay(Save(), 2, nullptr), R::NotInMenu);
  EXPECT_EQ(PDE::GetCurrency(Save(), CurrencyTypes::Energy), full);

  // The loadout is copied before one item is removed and put back afterwards; otherwise the energy
  // cases below would stop at NeedEquipment.
  const std::vector<int> loadout = Progress().EquippedEquipments;
  Progress().EquippedEquipments.pop_back();
  EXPECT_EQ(MainFormBattlePanel::TryPlay(Save(), 2, start), R::NeedEquipment);
  Progress().EquippedEquipments = loadout;

  // Playing costs 5 energy, so 4 is one short. The refusal takes nothing, and started is still -1
  // after both this and the loadout refusal.
  SetEnergy(4);
  EXPECT_EQ(MainFormBattlePanel::TryPlay(Save(), 2, start), R::NeedEnergy);
  EXPECT_EQ(PDE::GetCurrency(Save(), CurrencyTypes::Energy), 4);
  EXPECT_EQ(started, -1);

  // Exactly the price is enough: 5 energy starts level 2 and leaves 0.
  SetEnergy(5);
  EXPECT_EQ(MainFormBattlePanel::TryPlay(Save(), 2, start), R::Started);
  EXPECT_EQ(started, 2);
  EXPECT_EQ(PDE::GetCurrency(Save(), CurrencyTypes::Energy), 0);
}

TEST_F(MenuRulesTest, ASweepSpendsEnergyAndOneOfTodaysSweeps) {
  SetProgress(3, 0, {});
  using R = MainFormBattlePanel::StartResult;
  const DRLevel& row = Level(1);
  const int sweeps = PDE::GetStrikeRemainTimes(Save(), 1);
  // The save begins with three sweeps for the level, which the later counts build on.
  ASSERT_EQ(sweeps, 3);

  SetEnergy(4);
  EXPECT_EQ(MainFormBattlePanel::TryStrike(Save(), row, 1), R::NeedEnergy);
  // A sweep refused for lack of energy must not use up one of the day's sweeps.
  EXPECT_EQ(PDE::GetStrikeRemainTimes(Save(), 1), sweeps);

  SetEnergy(30);
  const int money = PDE::GetCurrency(Save(), CurrencyTypes::Money);
  std::vector<RewardInfo> granted;
  // The list of granted rewards is an optional output, which the refused calls leave out. This
  // call both pays into the save and reports what it paid, and the two are compared below.
  EXPECT_EQ(MainFormBattlePanel::TryStrike(Save(), row, 1, &granted), R::Started);
  EXPECT_EQ(PDE::GetCurrency(Save(), CurrencyTypes::Energy), 25);
  EXPECT_EQ(PDE::GetStrikeRemainTimes(Save(), 1), sweeps - 1);
  ASSERT_FALSE(granted.empty());
  // Half the full pass's Money.
  EXPECT_EQ(granted.front().RewardType, CurrencyTypes::Money);
  EXPECT_EQ(granted.front().Quantity, row.EndRewardCoin() / 2);
  EXPECT_EQ(PDE::GetCurrency(Save(), CurrencyTypes::Money), money + granted.front().Quantity);

  while (PDE::GetStrikeRemainTimes(Save(), 1) > 0) PDE::ConsumeStrikeCount(Save(), 1);
  // The loop has used up the remaining sweeps without touching energy. The 25 left would cover
  // another sweep, so only the daily limit can refuse it, and the energy stays at 25.
  EXPECT_EQ(MainFormBattlePanel::TryStrike(Save(), row, 1), R::NoSweepsLeft);
  EXPECT_EQ(PDE::GetCurrency(Save(), CurrencyTypes::Energy), 25);
}

// ---- Daily challenge

TEST_F(MenuRulesTest, ChallengeAmountsAreFlooredInSinglePrecision) {
  // row picks a chest's line in RewardMap, pair picks one of the number pairs in that line, and m
  // is the multiplier handed to Amount.
  struct Case {
    int row, pair, m, amount;
  };
  // At m 0 the amount is the base alone: 30 for the first pair, which reaches 530 at m 10. Small
  // steps show the flooring: row 1, pair 3 gives 0 up to m 4 and its first fragment at m 5.
  const Case cases[] = {
      {0, 0, 0, 30}, {0, 0, 10, 530}, {0, 2, 0, 4}, {0, 2, 10, 14}, {1, 1, 0, 80}, {1, 3, 0, 0}, {1, 3, 4, 0},
      {1, 3, 5, 1},  {2, 3, 3, 2},    {2, 3, 4, 3}, {2, 2, 3, 29},  {3, 4, 10, 2}, {3, 4, 9, 1}, {2, 0, 1, 600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "row " << c.row << " pair " << c.pair << " m " << c.m);
    const auto& r = ChallengePanel::RewardMap[c.row];
    // The first element of a line is not part of a pair, hence the offset of one: pair 0 reads
    // elements 1 and 2, and pair 2 reads elements 5 and 6.
    EXPECT_EQ(ChallengePanel::Amount(r[1 + 2 * c.pair], r[2 + 2 * c.pair], c.m), c.amount);
  }
}

TEST_F(MenuRulesTest, ChallengeChestsOpenAtTheirScores) {
  struct Case {
    int score;
    std::vector<int> claimed;
    std::vector<int> states;
  };
  // A score equal to the threshold opens the chest: 2499 opens none, 2500 the first and 5000 the
  // second. Challenge chests are numbered from 0 and claimed by that index, unlike the level
  // chests, whose numbers start at 1.
  const Case cases[] = {
      {2499, {}, {0, 0, 0, 0}},
      {2500, {}, {1, 0, 0, 0}},
      {5000, {}, {1, 1, 0, 0}},
      {5000, {0}, {2, 1, 0, 0}},
      {10000, {0, 1, 2, 3}, {2, 2, 2, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.score);
    for (int i = 0; i < 4; ++i) {
      const bool claimed = std::find(c.claimed.begin(), c.claimed.end(), i) != c.claimed.end();
      EXPECT_EQ(ChallengePanel::ChestState(i, c.score, claimed), c.states[i]) << "chest " << i;
    }
  }
}

// The displayed cells and the paid rewards follow different rules. The cells keep an entry whose
// amount is 0, while the rewards drop empty shares and any quality for which the player has no
// unlocked item.
TEST_F(MenuRulesTest, AChallengeChestSplitsFragmentsOverUnlockedItemsOfTheQuality) {
  // Chest 1 at m 0: Gem 80, and B fragments of base 0 that still count (amount 0).
  EXPECT_EQ(ChallengePanel::DetailCells(1, 0), (std::vector<std::pair<int, int>>{{1, 80}, {5, 0}}));
  // Chest 0 at m 10: 530 Money and 14 C fragments over the C pool.
  auto pool = [](Quality q) { return q == Quality::C ? std::vector<int>{1001, 1002} : std::vector<int>{}; };
  // The pool callback supplies the unlocked items of a quality. This one knows two C items and
  // nothing else, so the result does not depend on the save.
  const auto rewards = ChallengePanel::ChestRewards(0, 10, pool);
  ASSERT_FALSE(rewards.empty());
  EXPECT_EQ(rewards[0].RewardType, CurrencyTypes::Money);
  EXPECT_EQ(rewards[0].Quantity, 530);
  int fragments = 0;
  // Money takes the first place and every entry after it must be fragments. The test fixes the
  // total of 14 but not how it is split between the two items, and an item with no share must be
  // absent rather than listed with 0.
  for (size_t k = 1; k < rewards.size(); ++k) {
    EXPECT_EQ(rewards[k].RewardType, CurrencyTypes::Fragment);
    EXPECT_GT(rewards[k].Quantity, 0);
    fragments += rewards[k].Quantity;
  }
  EXPECT_EQ(fragments, 14);
  // With no B item unlocked, chest 2 holds no B reward.
  const auto third = ChallengePanel::ChestRewards(2, 0, pool);
  // The pool's ids end at 1002, so a higher id would be a fragment reward for an item the player
  // does not have.
  EXPECT_TRUE(std::none_of(third.begin(), third.end(), [](const RewardInfo& r) { return r.RewardId > 1002; }));
}

// TryPlay only checks that a try is left and passes the stored challenge level to the callback.
// The count is still 2 afterwards, so the try has to be spent elsewhere.
TEST_F(MenuRulesTest, ChallengePlayNeedsATryButDoesNotSpendIt) {
  using R = ChallengePanel::PlayResult;
  int started = 0;
  auto start = [&](int id) { started = id; };
  Progress().ChallengeRemainTimes = 0;
  EXPECT_EQ(ChallengePanel::TryPlay(Save(), start), R::NoTriesLeft);
  Progress().ChallengeRemainTimes = 2;
  Progress().ChallengeLevelId = 102;
  EXPECT_EQ(ChallengePanel::TryPlay(Save(), start), R::Started);
  EXPECT_EQ(started, 102);
  EXPECT_EQ(Progress().ChallengeRemainTimes, 2);
}

TEST_F(MenuRulesTest, DetailCellsNameCurrenciesAndQualityFragments) {
  // These are the type numbers that DetailCells returns as the first of each pair: the {5, 0} cell
  // of challenge chest 1 is Fragment_B with amount 0.
  const std::pair<int, const char*> cases[] = {{0, "Unknown"},    {1, "Gem"},        {2, "Money"},
                                               {3, "Energy"},     {4, "Fragment_C"}, {5, "Fragment_B"},
                                               {6, "Fragment_A"}, {7, "Fragment_S"}};
  for (const auto& [type, name] : cases) EXPECT_EQ(PassLevelChestDetailCell::IconName(type), name);
}

// ---- Currency bars and the energy shop, built from small templates

class MenuWidgetTest : public MenuRulesTest {
 protected:
  // Builds a template in the test scene and returns the component from its root object, or null
  // when nothing was created or the root lacks that component. Callers assert on the result before
  // using it.
  template <class T>
  T* Build(const char* json) {
    eng::GameObject* object = eng::Instantiate(engine_.GetScene(), nlohmann::json::parse(json));
    return object ? object->GetComponent<T>() : nullptr;
  }
};

TEST_F(MenuWidgetTest, TheEnergyBarCountsDownToTheNextPoint) {
  Currency().Energy = 10;
  // A point takes 600 seconds. With 100 already gone, 500 remain, which reads 08:20.
  Currency().LastRecoverEnergyTimeStamp = Now() - 100;
  auto* bar = Build<EnergyBar>(R"({"name": "Energy", "rect": {}, "components": [
      {"type": "Ashgrave.EnergyBar", "currencyText": "Text", "countdownText": "Countdown"}],
      "children": [{"name": "Text", "rect": {}, "components": [{"type": "Label"}]},
                   {"name": "Countdown", "rect": {}, "components": [{"type": "Label"}]}]})");
  ASSERT_NE(bar, nullptr);
  auto* countdown = bar->gameObject()->transform()->Find("Countdown")->gameObject()->GetComponent<eng::Label>();
  EXPECT_EQ(bar->CurrencyText()->text(), "10/30");
  ASSERT_TRUE(bar->CountdownRunning());
  EXPECT_EQ(countdown->text(), "08:20");
  struct Step {
    float seconds;
    const char* text;
  };
  // Seconds are floored: after 0.5 the remaining 499.5 reads 08:19, after 300 in all it is 200 or
  // 03:20, and at 499.5 the last half second reads 00:00. Only engine time moves in these steps;
  // the clock behind the save stands still.
  for (const Step& step : {Step{0.5f, "08:19"}, Step{299.5f, "03:20"}, Step{199.5f, "00:00"}}) {
    engine_.Tick(step.seconds);
    EXPECT_EQ(countdown->text(), step.text) << step.seconds;
  }
  // The point is due: the record regenerates and the countdown starts again.
  Advance(500);
  // The save's clock was moved first, making the record 600 seconds old. This half second then
  // ends the countdown, and the bar finds a point due. In the other order the countdown would run
  // out with nothing to collect.
  engine_.Tick(0.5f);
  EXPECT_EQ(bar->CurrencyText()->text(), "11/30");
  EXPECT_EQ(countdown->text(), "10:00");
  // Above the maximum the countdown hides.
  Currency().Energy = 45;
  // Energy was written straight into the record, so the bar has to be told to read it again.
  bar->RefreshDisplay();
  EXPECT_FALSE(bar->CountdownRunning());
  EXPECT_FALSE(countdown->gameObject()->activeSelf());
  EXPECT_EQ(bar->CurrencyText()->text(), "45/30");
}

TEST_F(MenuWidgetTest, TheEnergyShopSellsForExactlyItsPriceWithinTodaysLimit) {
  // One child named Gem carries the image, button and label, and so serves three of the form's
  // references. The template holds only what the purchase needs.
  auto* form = Build<EnergyShopForm>(R"({"name": "Shop", "rect": {}, "components": [
      {"type": "Ashgrave.EnergyShopForm", "gemPurchaseButton": "Gem", "adPurchaseButton": "Ad", "closeButton": "Close",
       "gemRemainText": "Gem", "gemBackground": "Gem"}],
      "children": [{"name": "Gem", "rect": {}, "components": [{"type": "Image"}, {"type": "Button"}, {"type": "Label"}]},
                   {"name": "Ad", "rect": {}, "components": [{"type": "Button"}]},
                   {"name": "Close", "rect": {}, "components": [{"type": "Button"}]}]})");
  ASSERT_NE(form, nullptr);
  struct Case {
    const char* name;
    int gem, remain;
    int gemAfter, energyGained, remainAfter;
  };
  // A purchase costs 150 Gems and gives 15 energy. Each refusal has a single cause: 149 Gems with
  // purchases left, then 1000 Gems with none left. Both must leave Gems, energy and the count
  // unchanged.
  const Case cases[] = {
      {"exactly the price", 150, 3, 0, 15, 2},
      {"one Gem short", 149, 3, 149, 0, 3},
      {"no purchase left today", 1000, 0, 1000, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Currency().Diamond = c.gem;
    SetEnergy(0);
    while (PDE::GetPurchaseEnergyRemainTimes(Save(), 0) > c.remain) PDE::ConsumePurchaseEnergyRemainTimes(Save(), 0);
    // The loop above can only lower the count, so this confirms that the day began with at least
    // as many purchases as the case asks for.
    ASSERT_EQ(PDE::GetPurchaseEnergyRemainTimes(Save(), 0), c.remain);
    form->OnGemPurchaseButtonClick();
    EXPECT_EQ(PDE::GetCurrency(Save(), CurrencyTypes::Gem), c.gemAfter);
    EXPECT_EQ(PDE::GetCurrency(Save(), CurrencyTypes::Energy), c.energyGained);
    EXPECT_EQ(PDE::GetPurchaseEnergyRemainTimes(Save(), 0), c.remainAfter);
    // A new day restores the purchases: the first case leaves 2 and the second needs 3. SetEnergy
    // then stamps the new time at the start of the next case, so the day that passed adds no
    // energy.
    Advance(testing_progress::kDay);
  }
}

TEST_F(MenuWidgetTest, TheShippedCardShowsItsItemAndGreysAsOne) {
  const std::string text =
      testing_progress::ReadText(testing_progress::DataFilesDir().parent_path() / "Templates/ItemCard.prefab");
  ASSERT_FALSE(text.empty());
  eng::GameObject* object = eng::Instantiate(engine_.GetScene(), nlohmann::json::parse(text));
  ASSERT_NE(object, nullptr);
  auto* card = object->GetComponent<ItemCard>();
  ASSERT_NE(card, nullptr);
  // Find's result is used unchecked, so each path must exist in the prefab. Renaming a child there
  // breaks this test as well.
  auto child = [&](const char* path) { return object->transform()->Find(path)->gameObject(); };
  const auto& items = *framework_->DataTable().GetDataTable<DRItem>();
  const auto& costs = *framework_->DataTable().GetDataTable<DRItemUpgradeCost>();
  const int unlocked = Progress().UnlockedEquipments.front();
  const DRItem& row = *items.GetDataRow(unlocked);
  // Exactly the level 1 cost in fragments, the smallest amount that makes the card offer the
  // upgrade.
  Currency().ItemFragments[unlocked] = DataTableExtension::GetItemUpgradeCost(costs, row.Quality(), 1).x;

  card->Show(unlocked, true);
  EXPECT_EQ(card->ItemId(), unlocked);
  EXPECT_TRUE(child("Upgrade")->activeSelf());
  EXPECT_FALSE(child("Fragments/Flag")->activeSelf());
  EXPECT_FALSE(child("Locked")->activeSelf());
  EXPECT_EQ(object->GetComponent<eng::Image>()->gray(), 0);
  // Counts the images under Slots, leaving out the prefab's own Slot object, so that what remains
  // is one image for each slot in the item's row.
  int cells = 0;
  for (eng::Image* image : child("Slots")->GetComponentsInChildren<eng::Image>())
    cells += image->gameObject() != child("Slots/Slot");
  EXPECT_EQ(cells, static_cast<int>(row.Slots().size()));

  // Locked: the unlock text, and one grey over the frame and the picture together.
  card->Show(unlocked, false);
  // The save still has this item unlocked with enough fragments, so the second argument of Show
  // alone decides the locked look, and it hides the upgrade mark too.
  EXPECT_TRUE(child("Locked")->activeSelf());
  EXPECT_FALSE(child("Upgrade")->activeSelf());
  EXPECT_FALSE(child("Name")->activeSelf());
  // The frame's image sits on the root and the picture on Icon. Both must turn grey, because
  // greying one does not show that the other followed.
  EXPECT_EQ(object->GetComponent<eng::Image>()->gray(), 1);
  EXPECT_EQ(child("Icon")->GetComponent<eng::Image>()->gray(), 1);
  card->Hide();
  EXPECT_FALSE(card->IsActive);
}

}  // namespace
}  // namespace ashgrave
