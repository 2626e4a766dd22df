// One monster: its opening states and their lengths on game time, walking, striking in melee or with
// a missile, the boss's strength, and a pooled object that starts its next life clean.

#include <gtest/gtest.h>

#include <memory>

#include "framework/EntityComponent.h"
#include "game/battle/FieldFixture.h"
#include "game/battle/abilities/Constant.h"
#include "game/battle/buffs/AxeDamageUpBuff.h"
#include "game/battle/buffs/FreezeBuff.h"
#include "game/battle/buffs/MeleeModifyDamageBuff.h"
#include "game/battle/buffs/SlowdownBuff.h"
#include "game/battle/buffs/StunBuff.h"
#include "game/battle/entities/EnemyProjectile.h"

namespace ashgrave::testing_field {
namespace {

// Places monsters at known distances from the hero, steps the field, and reads back state,
// animation, position and hit points. Durations are checked by counting frames: at 60 a second, an
// interval of 1.25 s is 75 steps. A monster placed within its range uses the first step to stop
// and acts on the second, which is why several tests open with two steps. Buffs and changes to the
// hero have to be in place before the steps they should influence.
class EnemyTest : public FieldFixture {
 protected:
  EnemyTest() { StartWave(); }
  // Game-time seconds the enemy spends in `state` from now, stepped frame by frame.
  float TimeIn(Enemy& enemy, EnemyStates state) {
    float t = 0;
    // The 30 s cap ends the loop for a state that is never left; the result is then far from the
    // expected length and the caller's check fails. An enemy that is not in the state gives 0.
    while (enemy.State() == state && t < 30) {
      Step();
      t += kFrame;
    }
    return t;
  }
  // The enemy `distance` above the hero.
  eng::Vector2 Above(float distance) { return {HeroAt().x, HeroAt().y + distance}; }
};

TEST_F(EnemyTest, AFissionChildIsInvincibleThenWaitsThenWalksAndACorpseGoesAfterItsDelay) {
  Enemy& enemy = Place(1015, Above(10));
  // The last two arguments are the invincible time and the delay after it. Init runs again on an
  // enemy already placed, to give it these opening states.
  enemy.Init(Monster(1015), Above(10), {1, 1}, {1, 1}, 1, false, 0.5f, 0.5f);
  EXPECT_EQ(enemy.State(), EnemyStates::Invincible);
  EXPECT_TRUE(enemy.Invincible());
  EXPECT_EQ(enemy.CurrentAnimation(), "Zombie_idle");
  // The tolerance is a little over one frame of 1/60 s, since TimeIn can only count whole frames.
  EXPECT_NEAR(TimeIn(enemy, EnemyStates::Invincible), 0.5f, 0.02f);
  EXPECT_EQ(enemy.State(), EnemyStates::Delay);
  EXPECT_NEAR(TimeIn(enemy, EnemyStates::Delay), 0.5f, 0.02f);
  EXPECT_EQ(enemy.State(), EnemyStates::Walk);
  EXPECT_EQ(enemy.CurrentAnimation(), "Zombie_walk");

  enemy.TakeDamage(enemy.GetHp() + 1, false, false);
  EXPECT_EQ(enemy.State(), EnemyStates::Death);
  EXPECT_EQ(enemy.CurrentAnimation(), "Zombie_death");
  EXPECT_NEAR(TimeIn(enemy, EnemyStates::Death), Enemy::DeathHideDelay, 0.02f);
  // The corpse keeps its object active for the whole delay; only then does the state become None
  // and the object inactive.
  EXPECT_EQ(enemy.State(), EnemyStates::None);
  EXPECT_FALSE(enemy.gameObject()->activeSelf());
}

TEST_F(EnemyTest, AtGameSpeedZeroNoStateMoves) {
  Enemy& enemy = Place(1015, Above(10));
  enemy.Init(Monster(1015), Above(10), {1, 1}, {1, 1}, 1, false, 0.5f, 0);
  engine_.SetTimeScale(0);
  // 300 frames are 5 s of real time, ten times the invincible time, so a timer running on unscaled
  // time would show here.
  Step(300);
  EXPECT_EQ(enemy.State(), EnemyStates::Invincible);
  EXPECT_EQ(enemy.StateTimer(), 0);
  engine_.SetTimeScale(2);
  // 16 frames at double speed are about 0.53 s of game time, just past the 0.5 s. With a delay of
  // 0 the enemy goes on to Walk within the same steps.
  Step(16);
  EXPECT_EQ(enemy.State(), EnemyStates::Walk) << "twice the speed: 0.5 s in a quarter second";
}

TEST_F(EnemyTest, FarAwayItWalksStraightDownAndWithinFourUnitsTowardsTheHero) {
  const float speed = Monster(1015).MoveSpeed() * 0.01f * 0.3f;
  struct Case {
    const char* name;
    eng::Vector2 offset;  // from the hero
    bool straightDown;
  };
  const Case cases[] = {
      {"4.01 units off: straight down", {3.0f, 2.66f}, true},  // 4.0101
      {"4 units off: towards the hero", {2.4f, 3.2f}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const eng::Vector2 start{HeroAt().x + c.offset.x, HeroAt().y + c.offset.y};
    Enemy& enemy = Place(1015, start);
    // One call with a full second makes the distance moved equal to the speed per second, and the
    // direction is chosen once, from the starting offset.
    enemy.OnCharacterUpdate(1);
    const eng::Vector2 end = enemy.Position2D();
    if (c.straightDown) {
      EXPECT_FLOAT_EQ(end.x, start.x);
      EXPECT_NEAR(start.y - end.y, speed, 1e-4f);
    } else {
      // The offset (2.4, 3.2) has length 4, so its direction is (0.6, 0.8) and the speed splits in
      // those parts.
      EXPECT_NEAR(start.x - end.x, speed * 0.6f, 1e-4f);
      EXPECT_NEAR(start.y - end.y, speed * 0.8f, 1e-4f);
    }
    enemy.Hide();
  }
}

TEST_F(EnemyTest, SlowsNeverTakeTheSpeedBelowAFifth) {
  const float speed = Monster(1015).MoveSpeed() * 0.01f * 0.3f;
  Enemy& enemy = Place(1015, Above(10));
  // Two slows of a half from different sources: the ability parameter and a buff on the enemy.
  // Multiplied they would leave 0.25 of the speed; the expected 0.2 is the floor that applies
  // because they add up to 1 and would leave nothing.
  game_.GetAbilityCenter().AddParam(Constant::Ability::ParamEnemySpeedDown, 0.5f);
  enemy.AddBuff(std::make_unique<SlowdownBuff>(0, nullptr, &enemy, -1, 0.5f));
  const float y0 = enemy.Position2D().y;
  enemy.OnCharacterUpdate(1);
  EXPECT_NEAR(y0 - enemy.Position2D().y, 0.2f * speed, 1e-4f);
}

TEST_F(EnemyTest, AMeleeMonsterStrikesAtItsIntervalWithADirectBlow) {
  const DRMonster& row = Monster(1015);  // Zombie: melee, attack 8, 0.8 blows a second
  Enemy& enemy = Place(1015, Above(row.Range() - 0.1f));
  Step();
  ASSERT_EQ(enemy.State(), EnemyStates::Attack);
  Step();
  EXPECT_EQ(Hero()->GetHp(), 100 - 8) << "the first blow comes in the frame after the stop";
  EXPECT_EQ(enemy.CurrentAnimation(), "Zombie_attack");
  // The next one a full interval (1.25 s) later, its animation 0.5 s before it.
  Step(44);
  EXPECT_EQ(enemy.CurrentAnimation(), "Zombie_idle");
  // Counted from the first blow, the next is due at frame 75 and its animation at frame 45. So
  // frame 44 is still idle, frame 46 shows the attack, and by frame 76 the second blow has landed:
  // 100 - 2 x 8 = 84.
  Step(2);
  EXPECT_EQ(enemy.CurrentAnimation(), "Zombie_attack");
  EXPECT_EQ(Hero()->GetHp(), 92);
  Step(30);
  EXPECT_EQ(Hero()->GetHp(), 84);

  // A blow is melee: the hero's melee guard stops all of it.
  Hero()->AddBuff(std::make_unique<MeleeModifyDamageBuff>(0, nullptr, Hero(), -1, 1.0f, 1.0f));
  // 75 frames are one full interval, so a blow does fall in them; without the guard the hero would
  // be at 76.
  Step(75);
  EXPECT_EQ(Hero()->GetHp(), 84);
}

TEST_F(EnemyTest, ARangedMonsterFiresAMissileThatHitsTheHeroAsARangedBlow) {
  const DRMonster& row = Monster(1004);  // Bone archer: range 6, attack 5
  // The guard is there from the start, so any hit points lost below must come from a blow that is
  // not melee.
  Hero()->AddBuff(std::make_unique<MeleeModifyDamageBuff>(0, nullptr, Hero(), -1, 1.0f, 1.0f));
  // Offsets of 3 and 4 put the archer 5 units away, inside its range of 6, so it stops and shoots
  // without walking closer.
  Enemy& enemy = Place(1004, {HeroAt().x + 3, HeroAt().y + 4});
  Step(2);
  ASSERT_EQ(enemy.State(), EnemyStates::Attack);
  EXPECT_EQ(Hero()->GetHp(), 100) << "nothing lands at once";
  ASSERT_EQ(framework_->Entity().GetEntityGroup("Projectile") != nullptr, true);
  // 5 units at 6 units a second, and a frame or two for the missile's template.
  ASSERT_TRUE(StepUntil([&] { return Hero()->GetHp() < 100; }, 120));
  EXPECT_EQ(Hero()->GetHp(), 100 - row.Attack()) << "the melee guard lets a missile through";
  EXPECT_TRUE(framework_->Entity().GetAllLoadedEntities().empty()) << "the missile is gone after its hit";
}

TEST_F(EnemyTest, AMissileThatMeetsNothingIsGoneAfterTenUnits) {
  Place(1004, {HeroAt().x + 3, HeroAt().y + 4});
  Hero()->gameObject()->SetActive(false);  // nothing to hit, but the hero still stands there
  Step(2);
  // The missile must first be seen to exist, or the wait for an empty list below would succeed
  // before anything was fired.
  ASSERT_TRUE(StepUntil([&] { return !framework_->Entity().GetAllLoadedEntities().empty(); }, 10));
  // 10 units at 6 units a second take 100 frames, with 10 to spare.
  EXPECT_TRUE(StepUntil([&] { return framework_->Entity().GetAllLoadedEntities().empty(); }, 60 * 10 / 6 + 10));
  EXPECT_EQ(Hero()->GetHp(), 100);
}

TEST_F(EnemyTest, AFrozenAttackerKeepsItsTimerWhereItStopped) {
  Enemy& enemy = Place(1015, Above(0.5f));
  Step(2);  // the first blow
  Step(30);
  const float timer = enemy.StateTimer();
  enemy.AddBuff(std::make_unique<FreezeBuff>(0, nullptr, &enemy, 2.0f));
  // The freeze lasts 2 s, so all 60 frames lie inside it. Had the timer run on, 30 + 60 = 90
  // frames would have passed the interval of 75 and brought a second blow; 92 hit points show that
  // none came.
  Step(60);
  EXPECT_EQ(enemy.StateTimer(), timer);
  EXPECT_EQ(Hero()->GetHp(), 92);
}

TEST_F(EnemyTest, ABossIgnoresTheWavesDifficultyButKeepsItsMultiplier) {
  const DRMonster& boss = Monster(1011);
  const DRMonster& minion = Monster(1015);
  random_.PushFloat(1.5f);
  Enemy& b = Place(1011, Above(10), {1.5f, 1.5f});
  EXPECT_EQ(b.GetHp(), boss.Hp());
  EXPECT_EQ(b.GetArmor(), boss.Armor());
  EXPECT_TRUE(b.HpBarShown());
  EXPECT_FLOAT_EQ(std::abs(b.transform()->localScale().y), 2);
  Enemy& m = Place(1015, Above(10), {1.5f, 1.5f});
  // The cast drops the fraction, so the expected value is rounded down the same way.
  EXPECT_EQ(m.GetHp(), static_cast<int>(1.5f * static_cast<float>(minion.Hp())));
  EXPECT_FALSE(m.HpBarShown());
  // The {0.8, 0.6} pair applies to a boss too: the first scales its damage, the second its hit
  // points. The 1.5 difficulty is passed again and still has no effect.
  b.Init(boss, Above(10), {1.5f, 1.5f}, {0.8f, 0.6f}, 0.75f, false, 0, 0);
  EXPECT_EQ(b.GetHp(), static_cast<int>(0.6f * static_cast<float>(boss.Hp())));
  EXPECT_EQ(b.GetCurrentDamage(), 14) << "18 x 0.8 = 14.4";
}

TEST_F(EnemyTest, AnAttackSpeedOfZeroStrikesEveryFrameInsteadOfDividingByIt) {
  framework_->DataTable().DestroyDataTable<DRMonster>();
  fw::DataTableBase* table = framework_->DataTable().CreateDataTable("DRMonster");
  ASSERT_TRUE(table->AddDataRow(
      std::string_view("\t1099\tStill\tZombie\tMinion\tMelee\t10201\t30\t2\t1.2\t0\t100\t0\t0\t1\t\t0\t0")));
  Enemy& enemy = Place(1099, Above(0.5f));
  EXPECT_FLOAT_EQ(enemy.AttackInterval(), Enemy::MinAttackInterval);
  Step(4);
  // The row's attack is 2. The first frame goes to stopping and the other three land a blow each,
  // so 94 is left.
  EXPECT_EQ(Hero()->GetHp(), 100 - 2 * 3);
}

TEST_F(EnemyTest, APooledEnemyStartsItsNextLifeWithNothingOfItsLast) {
  Spawner().StartSpawn({1015}, {1}, {1, 1});
  Step();
  ASSERT_EQ(Spawner().Enemies().size(), 1u);
  Enemy* enemy = Spawner().Enemies().front().Get();
  enemy->AddBuff(std::make_unique<FreezeBuff>(0, nullptr, enemy, -1));
  enemy->AddBuff(std::make_unique<SlowdownBuff>(0, nullptr, enemy, -1, 0.4f));
  enemy->AddBuff(std::make_unique<StunBuff>(0, nullptr, enemy, -1));
  enemy->AddBuff(std::make_unique<AxeDamageUpBuff>(0, nullptr, enemy, -1, 0.5f));
  enemy->Knockback(2);
  ASSERT_NE(enemy->StunEffectId(), 0);
  // The id is kept here because the enemy's own is back to 0 in its next life, and the effect
  // still has to be looked up by it.
  const int stunEffect = enemy->StunEffectId();
  Spawner().StopSpawn();

  Spawner().StartSpawn({1001}, {1}, {1, 1});
  Step();
  ASSERT_EQ(Spawner().Pool().size(), 1u) << "the same object serves again";
  // Being the same pointer is what gives the checks below their meaning; a newly made enemy would
  // pass them without any cleaning up.
  ASSERT_EQ(Spawner().Enemies().front().Get(), enemy);
  EXPECT_TRUE(enemy->Buffs().empty());
  EXPECT_TRUE(enemy->CanAct());
  EXPECT_EQ(enemy->AnimationTimeScale(), 1);
  EXPECT_FALSE(enemy->FreezeShown());
  EXPECT_FALSE(enemy->SlowdownShown());
  EXPECT_EQ(enemy->StunEffectId(), 0);
  // Both are asked, since an effect still loading is not yet an entity but could appear later on
  // the reused enemy.
  EXPECT_FALSE(framework_->Entity().HasEntity(stunEffect) || framework_->Entity().IsLoadingEntity(stunEffect));
  EXPECT_EQ(enemy->StatsDic().GetStats(Constant::Ability::ParamEnemySpeedDown), 0);
  EXPECT_EQ(enemy->Cover(), 0);
  EXPECT_EQ(enemy->CurrentAnimation(), "Slime_walk");
  const float y = enemy->Position2D().y;
  Step(12);
  EXPECT_LT(enemy->Position2D().y, y) << "walking down, not pushed by the old knockback";
}

}  // namespace
}  // namespace ashgrave::testing_field
