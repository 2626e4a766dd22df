// The refresh pity counter: when a piece is forced, and how failures and forced pieces move the target.

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "game/battle/GameDifficultyAdjuster.h"
#include "game/progress/GameProgressData.h"
#include "game/progress/ProgressFixture.h"

namespace ashgrave::testing_progress {
namespace {

class DifficultyAdjusterTest : public ProgressFixture {};

TEST_F(DifficultyAdjusterTest, APieceIsForcedOnceTheCountReachesTheRolledTarget) {
  GameDifficultyAdjuster adjuster;
  random_.PushInt(4);  // the target drawn from [3, 5]
  adjuster.Initialize(10005, {3, 5});
  EXPECT_EQ(adjuster.Target(), 4);
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(adjuster.CheckAndResetRefreshMechanism(1));
    adjuster.CountingRefreshMechanism(1);
  }
  EXPECT_EQ(adjuster.RefreshMechanismRemainCount(), 1);
  EXPECT_FALSE(adjuster.CheckAndResetRefreshMechanism(1));
  adjuster.CountingRefreshMechanism(1);
  EXPECT_EQ(adjuster.RefreshMechanismRemainCount(), 0) << "the next counted refresh forces the piece";
  // The forced piece: the counter restarts and the next target is one more, once only.
  random_.PushInt(3);
  EXPECT_TRUE(adjuster.CheckAndResetRefreshMechanism(1));
  EXPECT_EQ(adjuster.Target(), 4);
  adjuster.CountingRefreshMechanism(4);
  random_.PushInt(3);
  EXPECT_TRUE(adjuster.CheckAndResetRefreshMechanism(1));
  EXPECT_EQ(adjuster.Target(), 4) << "the addition stops at 1";
  // A piece that came by itself restarts the count.
  adjuster.CountingRefreshMechanism(2);
  adjuster.ResetRefreshMechanism();
  EXPECT_EQ(adjuster.RefreshMechanismRemainCount(), 4);
}

TEST_F(DifficultyAdjusterTest, FailuresOfTheFirstLevelsLowerTheTargetAndABadRangeGivesItsMinimum) {
  struct Case {
    const char* name;
    int levelId;
    int failures;  // of that level, in the record
    Int2 range;
    int draw;
    int target;
  };
  const Case cases[] = {
      {"level 1 after two failures", 10001, 2, {3, 5}, 5, 3},
      {"level 3 after one", 10003, 1, {3, 5}, 3, 2},
      {"level 4 keeps no count", 10004, 2, {3, 5}, 3, 3},
      {"an inverted range answers its minimum", 10006, 0, {6, 2}, 9, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameProgressData& progress = *Save().GetData<GameProgressData>();
    progress.RefreshMechanismReduceByFail = {};
    if (c.levelId <= 10003) progress.RefreshMechanismReduceByFail[static_cast<size_t>(c.levelId - 10001)] = c.failures;
    eng::LogCapture log;
    random_.PushInt(c.draw);
    GameDifficultyAdjuster adjuster;
    adjuster.Initialize(c.levelId, c.range);
    EXPECT_EQ(adjuster.Target(), c.target);
    EXPECT_EQ(log.Has(eng::LogLevel::Warning, "is inverted"), c.range.y < c.range.x);
  }
}

}  // namespace
}  // namespace ashgrave::testing_progress
