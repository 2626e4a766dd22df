// The wave: groups and monsters at their intervals, six lanes, counts per round, the end of the wave,
// splitting monsters, and the battle's questions about the enemies.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "game/battle/FieldFixture.h"

namespace ashgrave::testing_field {
namespace {

// Runs waves on the real spawner frame by frame and checks when monsters appear, in which lanes
// and how many, when the wave counts as complete, and what the battle can ask about its enemies. A
// test calls StartSpawn with monster ids, counts per group and a difficulty, then steps game time
// and reads Enemies(). Dead monsters stay in that list, so indices hold across kills and split
// children are appended behind their parent. Time passes through Step alone, so positions set by
// hand stay put until the next step.
class SpawnerTest : public FieldFixture {
 protected:
  SpawnerTest() { StartWave(); }
  // Game-time seconds (from the wave's start) at which each monster appeared, over `seconds`.
  std::vector<float> SpawnTimes(float seconds) {
    // A time is the start of the frame that spawned the monster, so one spawned by the first step
    // is noted at 0. The inner loop notes the same time again if one frame spawns several.
    std::vector<float> times;
    int seen = 0;
    for (float t = 0; t < seconds; t += kFrame) {
      Step();
      for (; seen < Spawner().SpawnedCount(); ++seen) times.push_back(t);
    }
    return times;
  }
  // The hit exceeds health and armour together, so it kills whatever the armour. A splitting
  // monster adds children to Enemies() inside TakeDamage, so this is for waves whose living
  // monsters no longer split.
  void KillAll() {
    for (const auto& e : Spawner().Enemies())
      if (e && !e->IsDeath()) e->TakeDamage(e->GetHp() + e->GetArmor() + 1, false, false);
  }
};

TEST_F(SpawnerTest, MonstersComeHalfASecondApartAndTheNextGroupThreeAndAHalfSecondsLater) {
  Spawner().StartSpawn({1015, 1001}, {3, 1}, {1, 1});
  const std::vector<float> times = SpawnTimes(6);
  ASSERT_EQ(times.size(), 4u);
  EXPECT_NEAR(times[0], 0, 1e-4f) << "the first in the first frame";
  EXPECT_NEAR(times[1], 0.5f, 0.02f);
  EXPECT_NEAR(times[2], 1.0f, 0.02f);
  // The third monster comes at 1.0 s and the next group 3.5 s after it: 4.5 s.
  EXPECT_NEAR(times[3], 4.5f, 0.03f);
}

TEST_F(SpawnerTest, EachRoundSpawnsItsCountsAndAGroupOfZeroStillOne) {
  struct Case {
    const char* name;
    std::vector<int> monsters, numbers;
    int spawned;
  };
  const Case cases[] = {
      {"one group", {1001}, {4}, 4},
      {"three groups", {1001, 1002, 1011}, {3, 2, 1}, 6},
      {"a group of zero", {1001, 1002}, {0, 2}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Spawner().StartSpawn(c.monsters, c.numbers, {1, 1});
    // Long enough for the slowest case: groups of 3, 2 and 1 start at 0, 4.5 and 8.5 s.
    SpawnTimes(20);
    EXPECT_EQ(Spawner().SpawnedCount(), c.spawned);
    std::vector<int> ids;
    for (const auto& e : Spawner().Enemies()) ids.push_back(e->Config()->Id());
    for (int id : c.monsters) EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
    // Empties the field so that the next case counts its own monsters alone.
    Spawner().StopSpawn();
  }
}

// A pick is an index into the lanes still free, not a lane number: after 3 and 0 are taken, 1, 2,
// 4, 5 remain, and pick 3 means lane 5.
TEST_F(SpawnerTest, SixSpawnsInARowUseSixDifferentLanes) {
  // Lane picks among those left: 3, 0, 3, 1, 0, 0 -> lanes 3, 0, 5, 2, 1, 4.
  for (int pick : {3, 0, 3, 1, 0, 0}) random_.PushInt(pick);
  Spawner().StartSpawn({1001}, {6}, {1, 1});
  SpawnTimes(3);
  ASSERT_EQ(Spawner().Enemies().size(), 6u);
  const float half = Spawner().spawnWidth;
  // spawnWidth is half the width of the spawn area, hence the doubling.
  const float lane = 2 * half / 6;
  const float origin = Spawner().transform()->position().x;
  std::vector<int> lanes;
  for (const auto& e : Spawner().Enemies()) {
    const float x = e->Position2D().x - origin + half;
    // The small addition keeps a monster on a lane's left edge from being floored into the lane
    // below by rounding.
    lanes.push_back(static_cast<int>(std::floor(x / lane + 1e-4f)));
  }
  EXPECT_EQ(lanes, (std::vector<int>{3, 0, 5, 2, 1, 4}));
}

TEST_F(SpawnerTest, AWaveIsCompleteOnlyOnceTheLastCorpseIsGone) {
  Spawner().StartSpawn({1001}, {2}, {1, 1});
  SpawnTimes(1);
  EXPECT_FALSE(Spawner().Complete());
  KillAll();
  Step(60);
  EXPECT_FALSE(Spawner().Complete()) << "the corpses lie for 1.2 s";
  // 60 and 74 frames after the kill lie on either side of the corpse time.
  Step(14);
  EXPECT_TRUE(Spawner().Complete());
  EXPECT_FLOAT_EQ(Spawner().GetDeathEnemyPercent(), 1);
}

TEST_F(SpawnerTest, ASplittingMonsterLeavesTwoWeakerChildrenAndTheWaveWaitsForThem) {
  Spawner().StartSpawn({1005}, {1}, {1, 1});  // Puffball: Fission
  Step();
  Enemy* parent = Spawner().Enemies().front().Get();
  const eng::Vector2 at = parent->Position2D();
  const int parentHp = parent->GetHpMax();
  parent->TakeDamage(parentHp + 1, false, false);
  // The children exist as soon as the killing hit returns, with no step in between.
  ASSERT_EQ(Spawner().Enemies().size(), 3u);
  for (size_t i = 1; i < 3; ++i) {
    Enemy* child = Spawner().Enemies()[i].Get();
    SCOPED_TRACE(i);
    // The product is cut down, not rounded: a parent with 11 health would give 6.
    EXPECT_EQ(child->GetHpMax(), static_cast<int>(0.6f * static_cast<float>(parentHp)));
    EXPECT_FLOAT_EQ(child->ParamModify().x, 0.8f);
    EXPECT_FLOAT_EQ(child->ScaleModify(), 0.75f);
    EXPECT_EQ(child->State(), EnemyStates::Invincible);
    EXPECT_FALSE(child->HasExp());
    EXPECT_EQ(child->AbilityCount(), 0u) << "a plain split does not split again";
    // This also ages the second child, so its Invincible check comes 10 frames after the split and
    // its position is read after 20.
    Step(10);
    const eng::Vector2 p = child->Position2D();
    EXPECT_GE(std::abs(p.x - at.x), 0.15f - 1e-4f);
    EXPECT_LE(std::abs(p.x - at.x), 0.3f + 1e-4f);
  }
  Step(80);
  EXPECT_FALSE(Spawner().Complete()) << "the parent's corpse is gone, its children are not";
  KillAll();
  Step(80);
  EXPECT_TRUE(Spawner().Complete());
  EXPECT_FLOAT_EQ(Spawner().GetDeathEnemyPercent(), 1) << "three deaths of one spawned monster";
}

TEST_F(SpawnerTest, ASeniorSplitsChildrenSplitOnceMore) {
  Spawner().StartSpawn({1009}, {1}, {1, 1});  // GreatPuffball: SeniorFission
  Step();
  Spawner().Enemies().front()->TakeDamage(100000, false, false);
  ASSERT_EQ(Spawner().Enemies().size(), 3u);
  Enemy* child = Spawner().Enemies()[1].Get();
  EXPECT_EQ(child->AbilityCount(), 1u);
  Step(70);  // out of its invincible and delay states
  child->TakeDamage(100000, false, false);
  // Both corpses are still listed, so the two grandchildren take indices 3 and 4.
  EXPECT_EQ(Spawner().Enemies().size(), 5u);
  EXPECT_EQ(Spawner().Enemies()[3]->AbilityCount(), 0u);
  // The factor compounds over generations: 0.6 x 0.6.
  EXPECT_NEAR(Spawner().Enemies()[3]->ParamModify().y, 0.36f, 1e-5f);
}

TEST_F(SpawnerTest, TheNearestLivingEnemyWithinRangeAndNothingAtAHundredOrMore) {
  Spawner().StartSpawn({1015}, {3}, {1, 1});
  SpawnTimes(1.2f);
  ASSERT_EQ(Spawner().Enemies().size(), 3u);
  Enemy* a = Spawner().Enemies()[0].Get();
  Enemy* b = Spawner().Enemies()[1].Get();
  Enemy* c = Spawner().Enemies()[2].Get();
  a->transform()->set_position({0, 3, 0});
  b->transform()->set_position({0, -3, 0});
  c->transform()->set_position({0, 1, 0});
  // The nearest of the three dies, so the searches below must pass over it; within range 2 it
  // would be the sole match.
  c->TakeDamage(100000, false, false);
  EXPECT_EQ(Spawner().GetEnemyByRange({0, 0}, 10, false), a) << "equal distances: the earlier one";
  const std::vector<Enemy*> ignore{a};
  EXPECT_EQ(Spawner().GetEnemyByRange({0, 0}, 10, false, &ignore), b);
  EXPECT_EQ(Spawner().GetEnemyByRange({0, 0}, 2, false), nullptr);
  a->transform()->set_position({0, 100, 0});
  b->transform()->set_position({0, 101, 0});
  // The distance of exactly 100 is already too far, although the range given is 1000.
  EXPECT_EQ(Spawner().GetEnemyByRange({0, 0}, 1000, false), nullptr);
  // The third argument is left out of the result: b is 1 away and within range, yet a alone is
  // returned.
  EXPECT_EQ(Spawner().GetEnemies({0, 100}, 2, b), std::vector<Enemy*>{a});
}

TEST_F(SpawnerTest, ABossIsAnnouncedAndStoppingTheWaveHidesEveryone) {
  float shownFor = 0;
  BattleHooks::ShowBossTitle = [&shownFor](float seconds) { shownFor = seconds; };
  Spawner().StartSpawn({1001, 1011}, {1, 1}, {1, 1});
  SpawnTimes(5);
  // The hook outlives the test and refers to a local variable, so it must be cleared before that
  // variable goes.
  BattleHooks::ShowBossTitle = nullptr;
  EXPECT_TRUE(Spawner().LastRoundHasBoss());
  EXPECT_FLOAT_EQ(shownFor, 3.5f);
  Spawner().PauseAction();
  for (const auto& e : Spawner().Enemies()) EXPECT_EQ(e->State(), EnemyStates::Idle);
  Spawner().StopSpawn();
  EXPECT_TRUE(Spawner().Enemies().empty());
  // Stopped monsters leave Enemies() but remain in the pool, with their state reset.
  for (const auto& e : Spawner().Pool()) EXPECT_EQ(e->State(), EnemyStates::None);
}

}  // namespace
}  // namespace ashgrave::testing_field
