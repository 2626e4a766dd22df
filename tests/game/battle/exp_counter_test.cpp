// Experience and battle levels over a small experience table.

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "engine/Log.h"
#include "game/battle/ExpCounter.h"
#include "game/data/DRUpgradeExp.h"
#include "game/progress/ProgressFixture.h"

namespace ashgrave::testing_progress {
namespace {

class ExpCounterTest : public ProgressFixture {
 protected:
  // Levels 1 to 3 need 10, 20 and 30; past them the last row holds.
  void SetUp() override { ReplaceTable<DRUpgradeExp>({"\t1\t10", "\t2\t20", "\t3\t30"}); }
};

TEST_F(ExpCounterTest, ExperienceFillsLevelsAndCarriesTheSurplus) {
  struct Case {
    const char* name;
    std::vector<int> adds;
    int levelsGained;  // by the last add
    int level, exp, need;
  };
  const Case cases[] = {
      {"short of the first level", {9}, 0, 1, 9, 10},
      {"exactly a level: a surplus of 0 levels up", {10}, 1, 2, 0, 20},
      {"two levels at once, the rest carried", {35}, 2, 3, 5, 30},
      {"past the last row the last row holds", {10, 20, 30, 30}, 1, 5, 0, 30},
      {"in steps", {4, 4, 4}, 1, 2, 2, 20},
      {"nothing", {0}, 0, 1, 0, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpCounter counter;
    counter.Reset();
    int gained = 0;
    for (int add : c.adds) gained = counter.AddExp(add);
    EXPECT_EQ(gained, c.levelsGained);
    EXPECT_EQ(counter.currentLevel, c.level);
    EXPECT_EQ(counter.currentExp, c.exp);
    EXPECT_EQ(counter.nextLevelExpNeed, c.need);
  }
}

TEST_F(ExpCounterTest, ARestoredCounterGoesOnFromItsLevel) {
  ExpCounter counter;
  counter.Init(3, 25);
  EXPECT_EQ(counter.nextLevelExpNeed, 30);
  EXPECT_EQ(counter.AddExp(5), 1);
  EXPECT_EQ(counter.currentLevel, 4);
}

TEST_F(ExpCounterTest, ANeedBelowOneIsOneAndHugeAmountsStop) {
  ReplaceTable<DRUpgradeExp>({"\t1\t0", "\t2\t-5"});
  eng::LogCapture log;
  ExpCounter counter;
  counter.Reset();
  EXPECT_EQ(counter.nextLevelExpNeed, 1);
  EXPECT_EQ(counter.AddExp(3), 3) << "one level a point, never endless";
  EXPECT_EQ(counter.currentLevel, 4);
  EXPECT_TRUE(log.Has(eng::LogLevel::Warning, "1 is used."));
  // The largest amount stops at the cap instead of looping for billions of levels or overflowing.
  EXPECT_EQ(counter.AddExp(INT_MAX), ExpCounter::kMaxLevelsAtOnce);
  EXPECT_EQ(counter.currentExp, 0);
  // An empty table still gives a need of 1.
  ReplaceTable<DRUpgradeExp>({});
  counter.CalculateNextLevelExpNeed();
  EXPECT_EQ(counter.nextLevelExpNeed, 1);
}

}  // namespace
}  // namespace ashgrave::testing_progress
