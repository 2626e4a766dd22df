// Fighters: armour before HP, death only below 0, the hit flash and numbers, the buff list's merging,
// healing and armour caps, and the hero's own rules (placed items' HP, injuries, attack animations).

#include <gtest/gtest.h>

#include <memory>

#include "game/battle/FieldFixture.h"
#include "game/battle/PopupManager.h"
#include "game/battle/buffs/AxeDamageUpBuff.h"
#include "game/battle/buffs/FreezeBuff.h"
#include "game/battle/buffs/KnifeDamageUpBuff.h"
#include "game/battle/buffs/SlowdownBuff.h"

namespace ashgrave::testing_field {
namespace {

// Counts the numbers shown over hits.
class CountingPopups : public PopupManager {
 public:
  int shown = 0;
  // Starts at -1 so that "no number shown yet" differs from a shown 0.
  int lastDamage = -1;
  // Does not call the base class, so a number is only recorded and nothing is spawned for it.
  void SpawnDamage(eng::Vector2, int damage, bool) override {
    ++shown;
    lastDamage = damage;
  }
};

// A buff whose own update clears its taker's buffs (a death that returns the taker to the pool).
class ClearingBuff : public Buff {
 public:
  using Buff::Buff;
  // The base update runs first because it advances LifeTimer, which is read again after the clear.
  // That read touches this object after it has left the list, so the list must not destroy a buff
  // while its update is still running.
  void OnUpdate(float elapseSeconds) override {
    Buff::OnUpdate(elapseSeconds);
    if (Character* taker = Taker()) taker->ClearBuffs();
    updatedAfterClear = LifeTimer() > 0;  // this object must still be alive here
  }
  bool updatedAfterClear = false;
};

class CharacterTest : public FieldFixture {
 protected:
  CharacterTest() {
    // The scene's object holds the component; popups_ only borrows it.
    popups_ = engine_.GetScene().CreateObject("Popups", nullptr, true)->AddComponent<CountingPopups>();
    StartWave();
  }
  CountingPopups* popups_ = nullptr;
};

TEST_F(CharacterTest, ArmourTakesTheHitFirstAndOnlyHpBelowZeroKills) {
  struct Case {
    const char* name;
    int hp, armor, damage;
    int hpAfter, armorAfter;
    bool dead;
  };
  // In the last case armour takes 5 of 16 and the other 11 bring 10 HP to -1, which kills and is
  // stored as 0. In the case before it 10 damage on 10 HP stops at exactly 0, and the enemy lives.
  const Case cases[] = {
      {"less than the armour", 100, 10, 5, 100, 5, false},
      {"equal to the armour: all armour, no HP", 100, 10, 10, 100, 0, false},
      {"one above the armour: all armour and 1 HP", 100, 10, 11, 99, 0, false},
      {"exactly to 0 HP lives on", 10, 0, 10, 0, 0, false},
      {"below 0 dies at 0", 10, 5, 16, 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Enemy& enemy = Place(1001, {0, 0});
    enemy.InitStatus(c.hp, c.hp, c.armor);
    enemy.TakeDamage(c.damage, true, false);
    EXPECT_EQ(enemy.GetHp(), c.hpAfter);
    EXPECT_EQ(enemy.GetArmor(), c.armorAfter);
    EXPECT_EQ(enemy.State() == EnemyStates::Death, c.dead);
    EXPECT_EQ(popups_->lastDamage, c.damage) << "the number includes what armour absorbed";
  }
}

// Being at 0 HP is not enough to die; some damage has to pass the armour. The hit of 3 is used up
// by the 3 armour and leaves HP at 0, then the hit of 1 would make it -1.
TEST_F(CharacterTest, AtZeroHpTheNextHitThatGetsThroughKills) {
  Enemy& enemy = Place(1001, {0, 0});
  enemy.InitStatus(10, 10, 0);
  enemy.TakeDamage(10, true, false);
  ASSERT_FALSE(enemy.IsDeath());
  enemy.ReinForce(3);
  enemy.TakeDamage(3, true, false);
  EXPECT_FALSE(enemy.IsDeath()) << "fully absorbed by armour";
  enemy.TakeDamage(1, true, false);
  EXPECT_TRUE(enemy.IsDeath());
}

TEST_F(CharacterTest, ASecondHitDuringTheFlashShowsItsNumberButDoesNotRestartTheFlash) {
  Enemy& enemy = Place(1015, {0, 0});
  enemy.TakeDamage(1, true, false);
  ASSERT_TRUE(enemy.IsInTakeDamageAnimation());
  // 0.1 s later a second hit; the flash still ends 0.15 s after the first.
  Step(6);
  enemy.TakeDamage(1, true, false);
  EXPECT_EQ(popups_->shown, 2);
  // Ten frames, about 0.167 s, have now passed since the first hit, so its flash is over. A flash
  // restarted by the second hit would last until 0.25 s and still be running here.
  Step(4);
  EXPECT_FALSE(enemy.IsInTakeDamageAnimation());
}

// The first constructor argument is the kind. For the same class and kind the durations decide: a
// shorter newcomer only resets the timer of the running buff, a longer one takes its place.
TEST_F(CharacterTest, ABuffOfTheSameClassAndKindIsResetOrReplacedNeverPiledUp) {
  Enemy& enemy = Place(1015, {0, 0});
  enemy.AddBuff(std::make_unique<FreezeBuff>(7, nullptr, &enemy, 3.0f));
  Step(60);  // 1 s into the freeze
  Buff* first = enemy.Buffs().front();
  ASSERT_NEAR(first->LifeTimer(), 1.0f, 0.02f);

  // A shorter one only resets the first; the new object is not kept.
  enemy.AddBuff(std::make_unique<FreezeBuff>(7, nullptr, &enemy, 2.0f));
  ASSERT_EQ(enemy.Buffs().size(), 1u);
  // The same address proves that the running buff was kept; its size and timer alone would look
  // the same after a replacement.
  EXPECT_EQ(enemy.Buffs().front(), first);
  EXPECT_EQ(first->LifeTimer(), 0);

  // Another kind is a buff of its own.
  enemy.AddBuff(std::make_unique<FreezeBuff>(8, nullptr, &enemy, 2.0f));
  EXPECT_EQ(enemy.Buffs().size(), 2u);

  // A longer one replaces the first at the next update.
  enemy.AddBuff(std::make_unique<FreezeBuff>(7, nullptr, &enemy, 5.0f));
  Step();
  ASSERT_EQ(enemy.Buffs().size(), 2u);
  // The kind 8 freeze has moved to the front: the replaced buff left the list and its successor
  // was added at the end. Code that keeps an index into Buffs() across an update would therefore
  // point at another buff.
  EXPECT_EQ(enemy.Buffs()[0]->Duration(), 2.0f);
  EXPECT_EQ(enemy.Buffs()[1]->Duration(), 5.0f);
  EXPECT_FALSE(enemy.CanAct()) << "the replaced freeze's end does not thaw the enemy under the new one";

  // Added at once, markers pile up.
  for (int i = 0; i < 3; ++i) enemy.AddBuff(std::make_unique<KnifeDamageUpBuff>(0, nullptr, &enemy), true);
  // The second argument, true, adds without waiting for an update, so all three count right away
  // although they share class and kind.
  EXPECT_EQ(enemy.CountBuffs<KnifeDamageUpBuff>(), 3);
}

TEST_F(CharacterTest, HealingAndArmourStopAtTheHpMaximum) {
  Enemy& enemy = Place(1015, {0, 0});
  // Maximum 50, current HP 20. The heal of 12.9 counts as 12, giving 32, and the heal of 100 then
  // stops at 50.
  enemy.InitStatus(50, 20, 0);
  enemy.Heal(12.9f);
  EXPECT_EQ(enemy.GetHp(), 32) << "truncated";
  enemy.Heal(100);
  EXPECT_EQ(enemy.GetHp(), 50);
  // Armour has no maximum of its own: 80 is cut to the HP maximum of 50.
  enemy.ReinForce(80);
  EXPECT_EQ(enemy.GetArmor(), 50);
}

// The injury is the part of the damage that goes below the hero's base maximum of 100, not all
// damage taken. It is kept apart from the items' HP, so that placing and removing items neither
// heals the hero nor wounds him.
TEST_F(CharacterTest, ThePlacedItemsHpJoinsTheHerosAndTheInjuryOutlivesThem) {
  Player& hero = *Hero();
  hero.SetEquippedItemHp(50);
  EXPECT_EQ(hero.GetHp(), 150);
  EXPECT_EQ(hero.GetHpMax(), 150);
  // 150 - 30 = 120 is still above the base 100, so the items' HP bore the blow and the injury
  // stays 0.
  hero.TakeDamage(30, true, false);
  EXPECT_EQ(hero.GetHp(), 120);
  EXPECT_EQ(hero.PlayerInjury(), 0);
  // Simply subtracting the 50 would give 70; the result is held at the base 100 less the injury of
  // 0.
  hero.SetEquippedItemHp(0);
  EXPECT_EQ(hero.GetHp(), 100) << "removing the items never takes the hero below the base maximum";
  hero.TakeDamage(40, true, false);
  EXPECT_EQ(hero.PlayerInjury(), 40);
  // The hero has 60 of 100 left after the blow of 40. The new item raises both values by 20, to 80
  // of 120, and the injury stays.
  hero.SetEquippedItemHp(20);
  EXPECT_EQ(hero.GetHp(), 80) << "an item placed after the blow adds its HP to the wounded hero";
  EXPECT_EQ(hero.GetHpMax(), 120);
}

TEST_F(CharacterTest, TheHerosDeathEndsTheBattleAndTheRevivalHealsToFull) {
  Player& hero = *Hero();
  game_.SetRunning();  // no revival left: the death ends the level
  // Brings the hero to exactly 0 HP, where he still lives by the same rule as the enemies; the
  // next point of damage kills.
  hero.TakeDamage(100, true, false);
  EXPECT_FALSE(hero.IsDeath());
  EXPECT_NE(game_.GetState(), GameStates::GameOver);
  hero.TakeDamage(1, true, false);
  EXPECT_TRUE(hero.IsDeath());
  EXPECT_EQ(game_.GetState(), GameStates::GameOver);
  hero.TakeDamage(5, true, false);
  EXPECT_EQ(hero.GetHp(), 0) << "the dead take no more hits";
  hero.Comeback();
  EXPECT_FALSE(hero.IsDeath());
  EXPECT_EQ(hero.GetHp(), 100);
}

TEST_F(CharacterTest, TheHerosAttacksAlternateAndOneDuringAnAttackIsIgnored) {
  Player& hero = *Hero();
  EXPECT_EQ(hero.CurrentAnimation(), "player_idle");
  hero.OnAttack();
  EXPECT_EQ(hero.CurrentAnimation(), "player_attack1");
  // The ignored attack must not advance the alternation either: if it did, the next accepted
  // attack would show player_attack1 instead of player_attack2.
  hero.OnAttack();
  EXPECT_EQ(hero.CurrentAnimation(), "player_attack1");
  // The limit of 60 frames makes an attack that never ends fail the test instead of stepping on
  // forever.
  ASSERT_TRUE(StepUntil([&] { return !hero.InAttackAnimation(); }, 60));
  EXPECT_EQ(hero.CurrentAnimation(), "player_idle");
  hero.OnAttack();
  EXPECT_EQ(hero.CurrentAnimation(), "player_attack2");
  ASSERT_TRUE(StepUntil([&] { return !hero.InAttackAnimation(); }, 60));
  hero.OnAttack();
  EXPECT_EQ(hero.CurrentAnimation(), "player_attack1");
}

TEST_F(CharacterTest, AWaveShowsTheWeaponsOnTheBackAndItsEndTakesTheArmour) {
  Player& hero = *Hero();
  // Slots are optional: slot 1 stays empty between two filled ones, and only the filled ones count
  // as shown.
  Player::DisplaySlotList slots;
  slots[0] = DisplayWeapon{"Assets/GameMain/Sprites/Battle/shape_bolt.png", {1, 30, 0.2f, 0.1f, 1, 1}};
  slots[2] = DisplayWeapon{"Assets/GameMain/Sprites/Battle/shape_box.png", {0, -30, -0.2f, 0.1f, 1, 1}};
  hero.StartBattle(slots);
  EXPECT_EQ(hero.ShownWeaponCount(), 2);
  slots[2].reset();
  // A second start has to replace the display of the first; adding to it would leave 3 weapons
  // instead of 1.
  hero.StartBattle(slots);
  EXPECT_EQ(hero.ShownWeaponCount(), 1);
  hero.ReinForce(30);
  // Armour lasts for one wave only, so the 30 must not carry over into the next.
  hero.StopBattle();
  EXPECT_EQ(hero.GetArmor(), 0);
  EXPECT_FALSE(hero.gameObject()->activeSelf());
}

TEST_F(CharacterTest, ABuffThatClearsTheListDuringItsOwnUpdateOutlivesThatUpdate) {
  Enemy& enemy = Place(1015, {0, 0});
  enemy.AddBuff(std::make_unique<ClearingBuff>(0, nullptr, &enemy, -1));
  // Stands behind the clearing buff, so it is removed before its own turn in the same update. The
  // loop must cope with a list that is emptied under it, and the removal must still take back the
  // 0.3 slow.
  enemy.AddBuff(std::make_unique<SlowdownBuff>(1, nullptr, &enemy, -1, 0.3f));
  enemy.OnCharacterUpdate(kFrame);
  EXPECT_TRUE(enemy.Buffs().empty());
  EXPECT_EQ(enemy.StatsDic().GetStats("ParamEnemySpeedDown"), 0);
  enemy.OnCharacterUpdate(kFrame);  // nothing left to run
}

TEST_F(CharacterTest, ClearingBuffsRunsEachOnesRemoval) {
  Enemy& enemy = Place(1015, {0, 0});
  enemy.AddBuff(std::make_unique<SlowdownBuff>(1, nullptr, &enemy, -1, 0.3f));
  enemy.AddBuff(std::make_unique<AxeDamageUpBuff>(2, nullptr, &enemy, -1, 0.5f));
  // Neither buff would end by itself (duration -1), so the slow share and the tint can only return
  // to 0 through the removal that the clear runs for each.
  enemy.ClearBuffs();
  EXPECT_TRUE(enemy.Buffs().empty());
  EXPECT_EQ(enemy.StatsDic().GetStats("ParamEnemySpeedDown"), 0);
  EXPECT_EQ(enemy.Cover(), 0);
  EXPECT_FALSE(enemy.SlowdownShown());
}

}  // namespace
}  // namespace ashgrave::testing_field
