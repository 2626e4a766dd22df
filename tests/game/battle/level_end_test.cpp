// What a battle pays when it ends: a chapter level's pass rewards and a challenge's score.

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "framework/DataTableComponent.h"
#include "game/battle/ChallengeGame.h"
#include "game/battle/GameBase.h"
#include "game/data/DRLevel.h"
#include "game/progress/GameProgressData.h"
#include "game/progress/ProgressFixture.h"

namespace ashgrave::testing_progress {
namespace {

class PassRewardsTest : public ProgressFixture {
 protected:
  // Level 1 as shipped: 10 rounds, 100 Money and 15 C, 3 B, 0 A fragments for a full pass.
  const DRLevel& Level1() {
    const DRLevel* row = framework_->DataTable().GetDataTable<DRLevel>()->GetDataRow(10001);
    EXPECT_NE(row, nullptr);
    return *row;
  }
  void Unlock(std::vector<int> items) { Save().GetData<GameProgressData>()->UnlockedEquipments = std::move(items); }
  // Money, and the fragments of each item.
  static std::map<int, int> Totals(const std::vector<RewardInfo>& rewards) {
    std::map<int, int> totals;
    for (const RewardInfo& r : rewards) totals[r.RewardType == CurrencyTypes::Money ? 0 : r.RewardId] += r.Quantity;
    return totals;
  }
};

TEST_F(PassRewardsTest, TheShareOfRoundsPassedAndTheTreasureBonusScaleEveryReward) {
  // One C item (the knife) and one B item (the katana) unlocked: every fragment of a quality goes to it.
  Unlock({1001, 1002});
  struct Case {
    const char* name;
    int passRound;
    bool onlyFragment;
    float treasureUp;
    std::map<int, int> totals;  // 0: Money, else an item's fragments
  };
  const Case cases[] = {
      {"lost in the first round: no share", 1, false, 0, {}},
      {"won with a fifth more treasure", 11, false, 0.2f, {{0, 120}, {1001, 18}, {1002, 3}}},
      {"half the rounds", 6, false, 0, {{0, 50}, {1001, 7}, {1002, 1}}},
      {"the sweep's half of everything", 11, false, -0.5f, {{0, 50}, {1001, 7}, {1002, 1}}},
      {"a pass chest: fragments only", 11, true, 0, {{1001, 15}, {1002, 3}}},
      {"more rounds than the level counts as a full pass", 30, false, 0, {{0, 100}, {1001, 15}, {1002, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto rewards = GameBase::GetTargetLevelRandomPassRewards(Level1(), c.passRound, c.onlyFragment, c.treasureUp);
    EXPECT_EQ(Totals(rewards), c.totals);
    // Money comes first.
    if (!rewards.empty() && c.totals.count(0)) {
      EXPECT_EQ(rewards.front().RewardType, CurrencyTypes::Money);
    }
  }
}

TEST_F(PassRewardsTest, FragmentsAreSplitAtRandomOverTheUnlockedItemsOfTheirQuality) {
  // Three C items unlocked, no B item: the B fragments are lost, not moved to another quality.
  Unlock({1006, 1001, 1003});
  EXPECT_EQ(GameBase::GetUnlockedEquipmentByQuanlity(1), (std::vector<int>{1001, 1003, 1006})) << "table order";
  EXPECT_TRUE(GameBase::GetUnlockedEquipmentByQuanlity(2).empty());
  // A full pass: 15 C fragments, one unit at a time to a drawn share: 14 to the first, 1 to the third.
  for (int i = 0; i < 14; ++i) random_.PushInt(0);
  random_.PushInt(2);
  const auto rewards = GameBase::GetTargetLevelRandomPassRewards(Level1(), 11, true, 0);
  EXPECT_EQ(rewards, (std::vector<RewardInfo>{RewardInfo::Create(CurrencyTypes::Fragment, 1001, 14),
                                              RewardInfo::Create(CurrencyTypes::Fragment, 1006, 1)}))
      << "a share of 0 gives no reward";
}

TEST(ChallengeScore, RoundsPassedAndTheKilledShareOfTheLastWaveMakeTheScore) {
  struct Case {
    int round, roundMax;
    float killed;
    int score;
  };
  const Case cases[] = {
      {3, 10, 0.45f, 980},                                    // ceiling(800 + 180)
      {3, 10, 0.46f, 980},                                    // ceiling(984), down to a multiple of 10
      {11, 10, 0, 5000},                                      // won, whatever was killed
      {11, 10, 1, 5000},   {1, 10, 0, 0}, {10, 10, 1, 4000},  // a lost challenge scores at most 4000
      {2, 3, 0.5f, 2000},                                     // 1333.3 + 666.7 rounds up to 2001, down to 2000
      {5, 0, 0.5f, 0},                                        // no rounds: nothing, not a division by zero
  };
  for (const Case& c : cases)
    EXPECT_EQ(ChallengeGame::ChallengeScore(c.round, c.roundMax, c.killed), c.score)
        << c.round << " of " << c.roundMax << ", " << c.killed << " killed";
}

}  // namespace
}  // namespace ashgrave::testing_progress
