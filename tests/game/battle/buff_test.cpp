// Every buff's start, tick and end on game time.

#include <gtest/gtest.h>

#include <memory>

#include "game/battle/FieldFixture.h"
#include "game/battle/abilities/Constant.h"
#include "game/battle/buffs/AxeDamageUpBuff.h"
#include "game/battle/buffs/ExplosiveGloveBuff.h"
#include "game/battle/buffs/FreezeBuff.h"
#include "game/battle/buffs/FullHealthBuff.h"
#include "game/battle/buffs/KnifeDamageUpBuff.h"
#include "game/battle/buffs/MeleeDamageDownBuff.h"
#include "game/battle/buffs/MeleeModifyDamageBuff.h"
#include "game/battle/buffs/PoisonBuff.h"
#include "game/battle/buffs/RangeDamageDownBuff.h"
#include "game/battle/buffs/RangeModifyDamageBuff.h"
#include "game/battle/buffs/SlowdownBuff.h"
#include "game/battle/buffs/StunBuff.h"

namespace ashgrave::testing_field {
namespace {

namespace P = Constant::Ability;

class BuffTest : public FieldFixture {
 protected:
  BuffTest() { StartWave(); }
  // A sturdy monster standing far from the hero: it walks and takes hits.
  Enemy& Target() {
    Enemy& e = Place(1015, {0, 5});
    // Maximum HP, current HP, armour. With 1000 HP no hit in these tests kills, and without armour
    // each point of damage shows directly as lost HP.
    e.InitStatus(1000, 1000, 0);
    return e;
  }
};

TEST_F(BuffTest, ATimedBuffEndsInTheFrameItsTimerReachesItsDurationAndALastingOneNever) {
  Enemy& enemy = Target();
  enemy.AddBuff(std::make_unique<KnifeDamageUpBuff>(0, nullptr, &enemy, 3.0f));
  // The different first argument (1, not 0) makes this another kind of buff; with the same one it
  // would be merged with the buff above.
  enemy.AddBuff(std::make_unique<KnifeDamageUpBuff>(1, nullptr, &enemy, -1));
  enemy.OnCharacterUpdate(2.5f);
  EXPECT_EQ(enemy.CountBuffs<KnifeDamageUpBuff>(), 2);
  enemy.OnCharacterUpdate(0.5f);
  EXPECT_EQ(enemy.CountBuffs<KnifeDamageUpBuff>(), 1) << "gone in the frame its timer reached 3";
  enemy.OnCharacterUpdate(1000);
  EXPECT_EQ(enemy.CountBuffs<KnifeDamageUpBuff>(), 1);
}

TEST_F(BuffTest, NothingTicksWhileTheGameIsPaused) {
  Enemy& enemy = Target();
  enemy.AddBuff(std::make_unique<FreezeBuff>(0, nullptr, &enemy, 0.5f));
  engine_.SetTimeScale(0);
  Step(120);
  EXPECT_FALSE(enemy.CanAct());
  engine_.SetTimeScale(1);
  // 0.5 s is 30 frames at 60 per second, and one more absorbs the rounding of the summed frame
  // times. If the 120 paused frames had counted, the freeze would have ended before the CanAct
  // check above.
  Step(31);
  EXPECT_TRUE(enemy.CanAct());
}

TEST_F(BuffTest, AFreezeStopsTheEnemyAndItsAnimationUntilItEnds) {
  Enemy& enemy = Target();
  const float y0 = enemy.Position2D().y;
  enemy.AddBuff(std::make_unique<FreezeBuff>(0, nullptr, &enemy, 1.0f));
  EXPECT_EQ(enemy.AnimationTimeScale(), 0);
  EXPECT_TRUE(enemy.FreezeShown());
  Step(30);
  EXPECT_EQ(enemy.Position2D().y, y0);
  // 30 + 31 frames make 61, one more than the 1 s of the freeze.
  Step(31);
  EXPECT_EQ(enemy.AnimationTimeScale(), 1);
  EXPECT_FALSE(enemy.FreezeShown());
  Step(5);
  EXPECT_LT(enemy.Position2D().y, y0) << "walking again";
}

// Unlike a freeze, which sets the animation's time scale to 0, a stun switches to the idle
// animation and shows an effect; an id of 0 means that no effect is shown.
TEST_F(BuffTest, AStunIdlesTheEnemyAndItsEndResumesTheWalk) {
  Enemy& enemy = Target();
  ASSERT_EQ(enemy.CurrentAnimation(), "Zombie_walk");
  enemy.AddBuff(std::make_unique<StunBuff>(0, nullptr, &enemy, 0.5f));
  EXPECT_EQ(enemy.CurrentAnimation(), "Zombie_idle");
  EXPECT_NE(enemy.StunEffectId(), 0);
  EXPECT_FALSE(enemy.CanAct());
  Step(31);
  EXPECT_EQ(enemy.CurrentAnimation(), "Zombie_walk");
  EXPECT_EQ(enemy.StunEffectId(), 0);
  EXPECT_TRUE(enemy.CanAct());
}

TEST_F(BuffTest, ASlowAddsToTheEnemysOwnShareAndTheStrongerOneWins) {
  Enemy& enemy = Target();
  enemy.AddBuff(std::make_unique<SlowdownBuff>(0, nullptr, &enemy, 1.0f, 0.3f));
  EXPECT_FLOAT_EQ(enemy.StatsDic().GetStats(P::ParamEnemySpeedDown), 0.3f);
  EXPECT_TRUE(enemy.SlowdownShown());
  enemy.AddBuff(std::make_unique<SlowdownBuff>(0, nullptr, &enemy, 1.0f, 0.2f));
  EXPECT_FLOAT_EQ(enemy.StatsDic().GetStats(P::ParamEnemySpeedDown), 0.3f) << "a weaker one only resets";
  enemy.AddBuff(std::make_unique<SlowdownBuff>(0, nullptr, &enemy, 1.0f, 0.5f));
  // A stronger slow replaces the running one only at the next update, so the step has to come
  // before the check. The result is 0.5 and not 0.8, because the old share is taken back when its
  // buff goes.
  Step();
  EXPECT_FLOAT_EQ(enemy.StatsDic().GetStats(P::ParamEnemySpeedDown), 0.5f);
  EXPECT_TRUE(enemy.SlowdownShown());
  // The replacement brings its own full second, 60 frames plus one for rounding. After it the
  // share must be back at 0, with nothing left over from the 0.3 that was replaced.
  Step(61);
  EXPECT_FLOAT_EQ(enemy.StatsDic().GetStats(P::ParamEnemySpeedDown), 0);
  EXPECT_FALSE(enemy.SlowdownShown());
}

TEST_F(BuffTest, APoisonTicksAtMostOnceAFrameCarriesTheRestAndCreditsItsItem) {
  Enemy& enemy = Target();
  enemy.AddBuff(std::make_unique<PoisonBuff>(0, nullptr, &enemy, 1009, 10.0f, 7, 0.5f));
  // The enemy owns the buff and this pointer only borrows it; the 10 s duration keeps the buff in
  // the list for the whole test.
  auto* poison = dynamic_cast<PoisonBuff*>(enemy.Buffs().front());
  // 1.2 s would hold two ticks of 0.5 s, but one update deals only one: 1000 - 7 = 993, and 1.2 -
  // 0.5 = 0.7 s is carried over. The next 0.1 s makes 0.8, enough for the second tick: 986.
  enemy.OnCharacterUpdate(1.2f);
  EXPECT_EQ(enemy.GetHp(), 993);
  EXPECT_NEAR(poison->TickTime(), 0.7f, 1e-5f);
  enemy.OnCharacterUpdate(0.1f);
  EXPECT_EQ(enemy.GetHp(), 986);
  EXPECT_EQ(game_.GetDamageStatistician().GetDamage(1009), 14);
}

TEST_F(BuffTest, DamageReductionsActOnTheirKindOfHitOnly) {
  struct Case {
    const char* name;
    int buff;  // 0 melee modify, 1 range modify, 2 melee down, 3 range down
    float probability;
    bool melee;
    int damage, taken;
  };
  // The odd damages show the rounding: 2.5 becomes 2, 3.5 becomes 4 and 4.5 becomes 4, where plain
  // rounding up of halves would give 3, 4 and 5. Probabilities of 1 and 0 keep chance out of the
  // results.
  const Case cases[] = {
      {"melee guard halves a blow, half to even", 0, 1, true, 5, 2},
      {"melee guard leaves a missile", 0, 1, false, 5, 5},
      {"range guard halves a missile", 1, 1, false, 7, 4},
      {"range guard leaves a blow", 1, 1, true, 7, 7},
      {"melee softening halves a blow", 2, 1, true, 9, 4},
      {"range softening halves a missile", 3, 1, false, 9, 4},
      {"no chance, no change", 0, 0, true, 5, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Enemy& enemy = Target();
    std::unique_ptr<Buff> buff;
    switch (c.buff) {
      case 0:
        buff = std::make_unique<MeleeModifyDamageBuff>(0, nullptr, &enemy, -1, c.probability, 0.5f);
        break;
      case 1:
        buff = std::make_unique<RangeModifyDamageBuff>(0, nullptr, &enemy, -1, c.probability, 0.5f);
        break;
      case 2:
        buff = std::make_unique<MeleeDamageDownBuff>(0, nullptr, &enemy, -1, c.probability, 0.5f);
        break;
      default:
        buff = std::make_unique<RangeDamageDownBuff>(0, nullptr, &enemy, -1, c.probability, 0.5f);
        break;
    }
    enemy.AddBuff(std::move(buff));
    enemy.TakeDamage(c.damage, c.melee, false);
    // Holds because Target() starts each case at 1000 HP without armour.
    EXPECT_EQ(1000 - enemy.GetHp(), c.taken);
  }
}

TEST_F(BuffTest, TheAxeMarkTintsItsTakerAndRaisesEveryHit) {
  Enemy& enemy = Target();
  enemy.AddBuff(std::make_unique<AxeDamageUpBuff>(0, nullptr, &enemy, 3.0f, 0.5f));
  EXPECT_FLOAT_EQ(enemy.Cover(), 0.3f);
  EXPECT_EQ(enemy.CoverColor(), (eng::Color{1, 0, 0, 1}));
  // A missile, to show that the mark is not limited to blows: 5 * 1.5 = 7.5, which rounds to the
  // even 8.
  enemy.TakeDamage(5, false, false);
  EXPECT_EQ(enemy.GetHp(), 1000 - 8) << "7.5 rounds half to even";
  enemy.OnCharacterUpdate(3);
  EXPECT_EQ(enemy.Cover(), 0);
}

TEST_F(BuffTest, TheFullHealthBonusHoldsExactlyWhileTheCasterIsAtFullHp) {
  Player& hero = *Hero();
  hero.AddBuff(std::make_unique<FullHealthBuff>(20907, &hero, &hero, -1, std::string(P::ParamSpeedUp), 0.25f, 1009));
  AbilityCenter& center = game_.GetAbilityCenter();
  // Reads the centre anew at each call, so every check sees the bonus of that moment.
  auto bonus = [&] { return center.GetParam(P::ParamSpeedUp, 1009, false, true); };
  Step();
  EXPECT_FLOAT_EQ(bonus(), 0.25f);
  // A second update at full HP must not add the bonus again, which would give 0.5.
  Step();
  EXPECT_FLOAT_EQ(bonus(), 0.25f) << "applied once";
  // One point below the maximum is enough to lose the bonus. The buff notices it in its own
  // update, so a step must follow each change of HP before the check.
  hero.TakeDamage(1, true, false);
  Step();
  EXPECT_FLOAT_EQ(bonus(), 0);
  hero.Heal(1);
  Step();
  EXPECT_FLOAT_EQ(bonus(), 0.25f);
  // No step follows here: the removal itself has to take the bonus back, since a removed buff gets
  // no further update.
  hero.ClearBuffs();
  EXPECT_FLOAT_EQ(bonus(), 0) << "a removed buff leaves no bonus";
}

TEST_F(BuffTest, TheGloveSpeedsUpOnlyDuringAWaveAndOnceUntilItIsReset) {
  Player& hero = *Hero();
  AbilityCenter& center = game_.GetAbilityCenter();
  hero.AddBuff(std::make_unique<ExplosiveGloveBuff>(30601, &hero, &hero, 2.0f, 0.5f, 0.4f));
  auto* glove = dynamic_cast<ExplosiveGloveBuff*>(hero.Buffs().front());
  game_.SetInBattle(false);
  // Leaves the hero at 40 of 100 HP. The glove does not act on the blow itself but in an update
  // during a wave, so the same injury still triggers it once the battle flag is set.
  hero.TakeDamage(60, true, false);
  Step();
  EXPECT_FALSE(glove->IsInAction()) << "not between waves";
  game_.SetInBattle(true);
  Step();
  EXPECT_TRUE(glove->IsInAction());
  EXPECT_FLOAT_EQ(center.GetParam(P::ParamSpeedUp), 0.4f);
  // 121 frames are just over the 2 s of the speed-up. The duration ends the action and not the
  // buff: the glove stays in the list, so the pointer remains usable below.
  Step(121);
  EXPECT_FALSE(glove->IsInAction());
  EXPECT_FLOAT_EQ(center.GetParam(P::ParamSpeedUp), 0);
  Step(60);
  EXPECT_FALSE(glove->IsInAction()) << "once until reset";

  // The next wave's glove resets this one instead of adding a second.
  hero.AddBuff(std::make_unique<ExplosiveGloveBuff>(30601, &hero, &hero, 2.0f, 0.5f, 0.4f), true);
  EXPECT_EQ(hero.CountBuffs<ExplosiveGloveBuff>(), 1);
  Step();
  // The old pointer shows the action, so the first object was kept and reset, and the one just
  // passed in was not added.
  EXPECT_TRUE(glove->IsInAction());
  hero.AddBuff(std::make_unique<ExplosiveGloveBuff>(30601, &hero, &hero, 2.0f, 0.5f, 0.4f), true);
  // Checked before a step: the reset has to remove the running 0.4 itself, or the next start would
  // bring the total to 0.8.
  EXPECT_FLOAT_EQ(center.GetParam(P::ParamSpeedUp), 0) << "the reset takes the running speed-up back";
  Step();
  EXPECT_FLOAT_EQ(center.GetParam(P::ParamSpeedUp), 0.4f) << "never twice";
}

}  // namespace
}  // namespace ashgrave::testing_field
