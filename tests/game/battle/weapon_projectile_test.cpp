// The weapon shot's hit rule, its on-hit actions, the placed items' firing and the serial ids,
// on the loaded field with real enemies and a scripted random source.

#include <gtest/gtest.h>

#include <memory>

#include "FieldFixture.h"
#include "engine/Log.h"
#include "engine/SpriteRenderer.h"
#include "engine/Transform.h"
#include "framework/EntityComponent.h"
#include "game/backpack/CommonItem.h"
#include "game/battle/abilities/Constant.h"
#include "game/battle/buffs/FreezeBuff.h"
#include "game/battle/buffs/KnifeDamageUpBuff.h"
#include "game/battle/buffs/PoisonBuff.h"
#include "game/battle/buffs/SlowdownBuff.h"
#include "game/battle/entities/EntityData.h"
#include "game/battle/entities/EntityExtension.h"
#include "game/battle/entities/ParticleEffect.h"
#include "game/battle/entities/ProjectileAction.h"
#include "game/battle/entities/WeaponProjectile.h"
#include "game/battle_ui/EquippedItem.h"
#include "game/battle_ui/EquippedItemBar.h"
#include "game/data/DRItem.h"

namespace ashgrave::testing_field {
namespace {

namespace P = Constant::Ability;

// Drives shots through the entity system a real game frame uses and checks their effect on live
// enemies, the hero and the placed cells. A test builds a record with Shot, changes its fields,
// has Show step frames until the entity is up, then calls HitEnemy itself, so which hit happens
// when is decided by the test. Tough hands out enemies of one spawned wave, and random_ supplies
// scripted draws. Changes to the record must come before Show, while the shot's own stats can be
// set only afterwards. Later tests cover firing from cells, pooled models and the bar's layout.
class WeaponProjectileTest : public FieldFixture {
 protected:
  // GoogleTest builds a new fixture for each test, so every test starts its own wave with wave_
  // empty and next_ at 0.
  WeaponProjectileTest() { StartWave(); }

  fw::EntityComponent& Entities() { return framework_->Entity(); }
  // The row is dereferenced unchecked, so the id must exist in the item table.
  const DRItem& ItemRow(int id) { return *framework_->DataTable().GetDataTable<DRItem>()->GetDataRow(id); }
  // The component belongs to a scene object, so the returned reference is good only as long as the
  // scene keeps that object. Each call makes a separate item, even for the same id.
  CommonItem& MakeItem(int id, int level = 1) {
    auto* item = engine_.GetScene().CreateObject("Item", nullptr, true)->AddComponent<CommonItem>();
    EXPECT_TRUE(item->Init(&ItemRow(id), nullptr, level, nullptr, false));
    return *item;
  }
  // A shot of the knife that stands still where it is shown and lives long, with these numbers.
  std::shared_ptr<WeaponProjectileData> Shot(int damage, float critical = 0, int itemId = 1001) {
    // Create fills the record from the item and the lines below replace only some of it. Fields
    // such as attackCount keep what Create gave them, which is why tests that need several hits
    // set them explicitly.
    auto data = WeaponProjectileData::Create(MakeItem(itemId));
    data->damage = damage;
    data->criticalRatio = critical;
    data->moveSpeed = 0;
    data->moveDistance = 1000;
    data->Position = {0, -3, 0};
    return data;
  }
  // Returns null when no shot with the record's id comes up while stepping, so callers assert on
  // the result before using it. Frames pass in here, so a shot with a speed may already have moved
  // on return.
  WeaponProjectile* Show(const std::shared_ptr<WeaponProjectileData>& data, const std::string& name = "Knife") {
    EntityExtension::ShowWeaponProjectile(&Entities(), name, data);
    WeaponProjectile* shot = nullptr;
    StepUntil([&] {
      // The cast gives null both for an id that is not shown yet and for an entity of another
      // class, so either case keeps the loop stepping.
      shot = dynamic_cast<WeaponProjectile*>(EntityExtension::GetGameEntity(&Entities(), data->Id()));
      return shot != nullptr;
    });
    return shot;
  }
  // Tough enemies of a real wave (the area and range queries know only those), put where the test
  // wants them, far from the shot, so only the test's calls hit them.
  Enemy& Tough(eng::Vector2 at) {
    // Only the first call in a test spawns, and it may step up to 1200 frames. Later calls just
    // take the next enemy of the same wave.
    if (wave_.empty()) {
      Spawner().StartSpawn({1003}, {kWave}, {100, 1});
      EXPECT_TRUE(StepUntil([&] { return Spawner().SpawnedCount() >= kWave; }, 1200));
      for (const eng::Ref<Enemy>& e : Spawner().Enemies()) wave_.push_back(e.Get());
    }
    // A test can ask for at most kWave enemies, since none is handed out twice.
    EXPECT_LT(next_, wave_.size());
    Enemy* enemy = wave_[next_++];
    enemy->transform()->set_position({at.x, at.y, 0});
    return *enemy;
  }
  static constexpr int kWave = 6;
  // Raw pointers taken from the spawner's references; the list owns nothing and is filled once,
  // when the whole wave is out.
  std::vector<Enemy*> wave_;
  size_t next_ = 0;
  AbilityCenter& Abilities() { return game_.GetAbilityCenter(); }
};

// Damage is base x (1 + own bonus), times 1.5 plus the item's critical bonus when critical, then
// rounded with halves to even. So 10 x 1.25 = 12.5 gives 12, while 9 x 1.5 = 13.5 gives 14, and a
// critical 10 with a 0.5 bonus gives 10 x 2 = 20.
TEST_F(WeaponProjectileTest, CriticalChanceAndDamageBonusesRoundHalvesToEven) {
  struct Case {
    const char* name;
    int damage;
    float ratio;
    float ownCriticalUp;   // the shot's own "ParamCriticalUp"
    float ownDamageUp;     // the shot's own "ParamDamageUp"
    float criticalDamage;  // the item's "ParamCriticalDamageUp"
    float draw;
    int dealt;
    float ratioAfter;
  };
  const Case cases[] = {
      {"not critical", 10, 0, 0, 0, 0, 0, 10, 0},
      {"critical x1.5", 10, 1, 0, 0, 0, 1, 15, 1},
      {"critical damage bonus", 10, 1, 0, 0, 0.5f, 1, 20, 1},
      {"12.5 goes down to even", 10, 0, 0, 0.25f, 0, 0, 12, 0},
      {"13.5 goes up to even", 9, 1, 0, 0, 0, 0.5f, 14, 1},
      {"own critical bonus adds to the ratio", 10, 0.2f, 0.1f, 0, 0, 0.3f, 15, 0.3f},
      {"a draw above the ratio is not critical", 10, 0.2f, 0.1f, 0, 0, 0.31f, 10, 0.3f},
  };
  Enemy& enemy = Tough({-3, 4});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Ability parameters outlive a shot, so without this the critical damage bonus of one case
    // would carry over into the next.
    Abilities().Clear();
    if (c.criticalDamage != 0) Abilities().AddParam(P::ParamCriticalDamageUp, 1001, c.criticalDamage, true);
    WeaponProjectile* shot = Show(Shot(c.damage, c.ratio));
    ASSERT_NE(shot, nullptr);
    // With 0 the shot is not ended by its hit, so its results can still be read afterwards.
    shot->SetAttackCount(0);
    // These bonuses sit on the shown shot and not on the record, so they can be set only after
    // Show and before the hit that should use them.
    shot->GetStatsDic().SetStats(P::ParamCriticalUp, c.ownCriticalUp);
    shot->GetStatsDic().SetStats(P::ParamDamageUp, c.ownDamageUp);
    random_.PushFloat(c.draw);
    shot->HitEnemy(enemy);
    EXPECT_EQ(shot->FinallyDamage(), c.dealt);
    EXPECT_FLOAT_EQ(shot->CriticalRatio(), c.ratioAfter);
  }
}

// Each hit adds the shot's own bonus to the ratio it already has, and nothing resets it between
// hits: 0.2 becomes 0.3 on the first enemy and 0.4 on the second.
TEST_F(WeaponProjectileTest, TheOwnCriticalBonusAccumulatesOverHits) {
  Enemy& a = Tough({-3, 4});
  Enemy& b = Tough({3, 4});
  WeaponProjectile* shot = Show(Shot(10, 0.2f));
  ASSERT_NE(shot, nullptr);
  shot->SetAttackCount(0);
  shot->GetStatsDic().SetStats(P::ParamCriticalUp, 0.1f);
  random_.PushFloat(1);
  shot->HitEnemy(a);
  EXPECT_FLOAT_EQ(shot->CriticalRatio(), 0.3f);
  random_.PushFloat(1);
  shot->HitEnemy(b);
  EXPECT_FLOAT_EQ(shot->CriticalRatio(), 0.4f);
}

TEST_F(WeaponProjectileTest, PiercingCountsHitsAndEndsOnTheLast) {
  Enemy& a = Tough({-3, 4});
  Enemy& b = Tough({0, 6});
  Enemy& c = Tough({3, 4});
  auto data = Shot(10);
  // Three counted hits are allowed: the first two leave the shot flying and the third sets
  // Shutdown.
  data->attackCount = 3;
  WeaponProjectile* shot = Show(data);
  ASSERT_NE(shot, nullptr);
  shot->HitEnemy(a);
  shot->HitEnemy(b);
  EXPECT_FALSE(shot->Shutdown());
  shot->HitEnemy(c);
  EXPECT_TRUE(shot->Shutdown());

  // Across: attack count 0, so no number of hits ends it.
  auto across = Shot(10);
  across->AddProjectileAction(std::make_shared<AddAcross>());
  WeaponProjectile* piercing = Show(across);
  ASSERT_NE(piercing, nullptr);
  // Alternates between two enemies that were already hit by the other shot; five hits are more
  // than the three that ended that one.
  for (int i = 0; i < 5; ++i) piercing->HitEnemy(i % 2 ? a : b);
  EXPECT_FALSE(piercing->Shutdown());
  EXPECT_EQ(piercing->AttackCount(), 0);
}

TEST_F(WeaponProjectileTest, AJumpRaisesTheBaseTurnsToTheNextEnemyAndSplitsFromTheRecord) {
  Abilities().AddParam(P::ParamBounceDamageUp, 1001, 0.1f, true);
  Enemy& hit = Tough({0, 3});
  Enemy& next = Tough({1, 3});  // within 0.2 x the knife's range of 7
  Tough({-1.5f, 3});            // only within 0.5 x range: the split's target
  auto data = Shot(25);
  data->bounceCount = 1;
  data->bounceSpiltCount = 1;
  WeaponProjectile* shot = Show(data);
  ASSERT_NE(shot, nullptr);
  // Ids count down by one, so after this call uses one up, the next entity created gets the value
  // one lower. Reading it between Show and HitEnemy makes that next entity the split copy; any
  // other id drawn in between would break the lookup.
  const int copyId = EntityExtension::GenerateSerialId() - 1;
  shot->HitEnemy(hit);
  EXPECT_EQ(shot->FinallyDamage(), 25);
  EXPECT_EQ(shot->Damage(), 28);   // 27.5 to even
  EXPECT_FALSE(shot->Shutdown());  // a jump is no attack
  const eng::Vector3 from = shot->transform()->position();
  const eng::Vector3 to = next.GetCenterPosition();
  // The heading runs from the shot's own position to the enemy's centre, not to its transform
  // position.
  EXPECT_NEAR(shot->transform()->rotation(), EntityExtension::SignedAngleFromUp({to.x - from.x, to.y - from.y}), 0.01f);
  WeaponProjectile* copy = nullptr;
  // The copy goes through the normal show request, so it may appear some frames after the hit. The
  // assignment inside the condition keeps the pointer once it is found.
  StepUntil(
      [&] { return (copy = dynamic_cast<WeaponProjectile*>(EntityExtension::GetGameEntity(&Entities(), copyId))); },
      10);
  ASSERT_NE(copy, nullptr);
  // The copy is made from the record, which still says 25, and not from the shot's raised 28. Its
  // bounce count is 0, so it cannot jump again.
  EXPECT_EQ(copy->Damage(), 25);
  EXPECT_EQ(copy->ProjectileData()->bounceCount, 0);
  ASSERT_NE(copy->ProjectileData()->ignoreTargets, nullptr);
  EXPECT_EQ(*copy->ProjectileData()->ignoreTargets, WeaponProjectileData::EnemyList{&hit});
  // Its own ignore list keeps the first target out.
  copy->HitEnemy(hit);
  // Zero means the hit was refused before any damage was worked out.
  EXPECT_EQ(copy->FinallyDamage(), 0);
}

// The other enemy is 3 units from the one hit, outside the 1.4 reach, so there is no jump to spend
// the hit on. It counts as an attack instead and ends the shot.
TEST_F(WeaponProjectileTest, AJumpWithNobodyNearCountsAsTheAttack) {
  Enemy& hit = Tough({0, 3});
  Tough({3, 3});  // beyond 0.2 x range
  auto data = Shot(25);
  data->bounceCount = 1;
  WeaponProjectile* shot = Show(data);
  ASSERT_NE(shot, nullptr);
  shot->HitEnemy(hit);
  EXPECT_TRUE(shot->Shutdown());
}

TEST_F(WeaponProjectileTest, ReflectingOnHitReAimsWithoutCountingAndANegativeCountIs99) {
  Enemy& enemy = Tough({0, 3});
  auto data = Shot(10);
  data->reflectCount = 1;
  // With this off, hitting an enemy also uses up a reflection. The first hit takes the count from
  // 1 to 0 and leaves the shot alive; the second finds none left and ends it.
  data->onlyReflectWall = false;
  WeaponProjectile* shot = Show(data);
  ASSERT_NE(shot, nullptr);
  random_.PushFloat(0);    // no critical draw is made at ratio 0, so this is the new angle
  random_.PushFloat(123);  // (scripted draws are not clamped)
  shot->HitEnemy(enemy);
  EXPECT_FALSE(shot->Shutdown());
  EXPECT_EQ(shot->ReflectCount(), 0);
  shot->HitEnemy(enemy);
  EXPECT_TRUE(shot->Shutdown());

  auto endless = Shot(10);
  endless->reflectCount = -1;
  WeaponProjectile* bouncing = Show(endless);
  ASSERT_NE(bouncing, nullptr);
  EXPECT_EQ(bouncing->ReflectCount(), 99);
}

// Both shots start in the same place below the wall, so position alone cannot decide the bounce:
// the flight direction must. Otherwise a shot leaving the hero upwards would be thrown back and
// lose a reflection at once.
TEST_F(WeaponProjectileTest, TheBottomWallTurnsOnlyAShotFlyingIntoIt) {
  const eng::Rect rect = Scene().WorldRect();
  const float nearBottom = rect.yMin() + 1.0f;  // below the raised wall
  struct Case {
    const char* name;
    float rotation;  // 0 flies up, 180 down
    bool turns;
  };
  for (const Case& c : {Case{"flying up from the hero", 0, false}, Case{"flying down into the wall", 180, true}}) {
    SCOPED_TRACE(c.name);
    auto data = Shot(10);
    data->moveSpeed = 1;
    data->reflectCount = 1;
    data->Position = {0, nearBottom, 0};
    data->Rotation = c.rotation;
    WeaponProjectile* shot = Show(data);
    ASSERT_NE(shot, nullptr);
    Step();
    EXPECT_EQ(shot->ReflectCount(), c.turns ? 0 : 1);
    // Rotation 0 points up, so the cosine is the upward part of the direction: 1 for straight up,
    // -1 for straight down.
    const float up = std::cos(shot->transform()->rotation() * 3.14159265f / 180.0f);
    EXPECT_GT(up, 0.99f);  // either way it now flies up
    // Each case puts its shot away, and the step lets the hide take effect before the next one is
    // shown.
    Entities().HideEntity(shot);
    Step();
  }
}

// When the 0.2 seconds run out, canBack spends the ending on a half turn made within a single
// frame. The turn is granted once, so the very next step ends the shot.
TEST_F(WeaponProjectileTest, ATimedShotTurnsBackOnceThenEnds) {
  auto data = Shot(10);
  data->moveSpeed = 1;
  data->duration = 0.2f;
  data->canBack = true;
  data->Rotation = 0;
  WeaponProjectile* shot = Show(data);
  ASSERT_NE(shot, nullptr);
  const float before = shot->transform()->rotation();
  StepUntil([&] { return std::abs(shot->transform()->rotation() - before) > 1; }, 60);
  EXPECT_NEAR(std::abs(shot->transform()->rotation() - before), 180, 0.01f);
  EXPECT_FALSE(shot->Shutdown());
  Step();
  EXPECT_TRUE(shot->Shutdown());
}

TEST_F(WeaponProjectileTest, SerialIdsCountDownAndCopiesShareTheirSourcesLists) {
  CommonItem& knife = MakeItem(1001);
  auto a = WeaponProjectileData::Create(knife);
  // Effects draw from the same counter as shots, so this one takes the id between those of a and
  // b.
  const int effect = EntityExtension::ShowParticleEffect(&Entities(), 3001, 1, {0, 0}, 1);
  auto b = WeaponProjectileData::Create(knife);
  EXPECT_EQ(effect, a->Id() - 1);
  EXPECT_EQ(b->Id(), effect - 1);

  EXPECT_EQ(a->targetCamp, "Enemy");
  EXPECT_EQ(a->TypeId(), 4001);
  EXPECT_EQ(a->itemId, 1001);
  EXPECT_EQ(a->damage, knife.GetCurrentDamage());

  a->AddProjectileAction(std::make_shared<AddAcross>());
  // A copy gets a fresh id but points to the same action list, so the push through the copy makes
  // a's list grow from one to two. Anyone changing a copy's list changes its source too.
  auto copy = WeaponProjectileData::Create(*a);
  EXPECT_EQ(copy->Id(), b->Id() - 1);
  copy->projectileActions->push_back(std::make_shared<KnifeDamageUp>());
  EXPECT_EQ(a->projectileActions->size(), 2u);

  // A copy of a record without actions starts its own list.
  auto bare = WeaponProjectileData::Create(*b);
  // There was no list to share when the copy was made, so adding an action creates one for the
  // copy alone and b stays without.
  bare->AddProjectileAction(std::make_shared<AddAcross>());
  EXPECT_EQ(b->projectileActions, nullptr);
}

// The name picks the projectile class. An unknown one is skipped quietly, and the id already given
// to the record never leads to an entity.
TEST_F(WeaponProjectileTest, AnItemNameWithoutAProjectileClassShowsNothing) {
  auto data = Shot(10);
  EntityExtension::ShowWeaponProjectile(&Entities(), "Glove", data);
  Step(3);
  EXPECT_EQ(EntityExtension::GetGameEntity(&Entities(), data->Id()), nullptr);
}

// AddFreeze exists as a class but is built with arguments elsewhere in these tests; a bare name
// cannot supply them, and the factory answers null for it as for an unknown name.
TEST_F(WeaponProjectileTest, OnlyTheFourPlainActionsComeFromTheirTableNames) {
  for (const char* name : {"AddAcross", "AddPoison", "AddSlowdown", "KnifeDamageUp"})
    EXPECT_NE(ProjectileActionFactory::CreateProjectileAction(name), nullptr) << name;
  for (const char* name : {"AddFreeze", "Thunder", "Nothing", ""})
    EXPECT_EQ(ProjectileActionFactory::CreateProjectileAction(name), nullptr) << name;
}

// ---- on-hit actions ----

TEST_F(WeaponProjectileTest, KnifeMarksRaiseTheShotsOwnBonusByAtMostFiveSteps) {
  Enemy& marked = Tough({0, 3});
  for (int i = 0; i < 7; ++i) marked.AddBuff(std::make_unique<KnifeDamageUpBuff>(0, Hero(), &marked), true);
  Enemy& fresh = Tough({2, 3});
  auto data = Shot(10);
  data->attackCount = 0;
  data->AddProjectileAction(std::make_shared<KnifeDamageUp>());
  WeaponProjectile* shot = Show(data);
  ASSERT_NE(shot, nullptr);
  shot->HitEnemy(fresh);
  EXPECT_FLOAT_EQ(shot->GetStatsDic().GetStats(P::ParamDamageUp), 0);
  EXPECT_EQ(shot->FinallyDamage(), 10);
  shot->HitEnemy(marked);
  EXPECT_EQ(marked.CountBuffs<KnifeDamageUpBuff>(), 8);
  EXPECT_FLOAT_EQ(shot->GetStatsDic().GetStats(P::ParamDamageUp), 1.0f);
  EXPECT_EQ(shot->FinallyDamage(), 20);
}

TEST_F(WeaponProjectileTest, ChanceActionsNeedTheirChanceAndAZeroChanceNeverSucceeds) {
  Enemy& enemy = Tough({0, 3});
  auto data = Shot(10);
  data->attackCount = 0;
  // The scripted draw of 0 is the lowest there is, the one value an inclusive comparison with a
  // zero chance would let through.
  data->AddProjectileAction(std::make_shared<AddFreeze>(0, 0.0f, 1));
  WeaponProjectile* shot = Show(data);
  ASSERT_NE(shot, nullptr);
  random_.PushFloat(0);
  shot->HitEnemy(enemy);
  EXPECT_EQ(enemy.CountBuffs<FreezeBuff>(), 0);

  auto sure = Shot(10);
  sure->AddProjectileAction(std::make_shared<AddFreeze>(0, 0.5f, 1));
  WeaponProjectile* freezing = Show(sure);
  ASSERT_NE(freezing, nullptr);
  random_.PushFloat(0.5f);
  freezing->HitEnemy(enemy);
  EXPECT_EQ(enemy.CountBuffs<FreezeBuff>(), 1);
}

TEST_F(WeaponProjectileTest, PoisonAndSlowdownFollowTheDealtDamage) {
  Enemy& enemy = Tough({0, 3});
  auto data = Shot(25);
  data->attackCount = 0;
  data->AddProjectileAction(std::make_shared<AddSlowdown>());
  data->AddProjectileAction(std::make_shared<SlowdownDamageUp>(0.2f));
  data->AddProjectileAction(std::make_shared<AddPoison>());
  WeaponProjectile* shot = Show(data);
  ASSERT_NE(shot, nullptr);
  // With the 0.2 bonus for a slowed enemy the hit deals 25 x 1.2 = 30; without it 25.
  shot->HitEnemy(enemy);
  // The slowdown lands before the check, so this hit already counts the bonus.
  EXPECT_EQ(shot->FinallyDamage(), 30);
  EXPECT_EQ(enemy.CountBuffs<SlowdownBuff>(), 1);
  EXPECT_EQ(enemy.CountBuffs<PoisonBuff>(), 1);
  shot->HitEnemy(enemy);
  EXPECT_EQ(enemy.CountBuffs<SlowdownBuff>(), 2);  // stacked
  EXPECT_EQ(enemy.CountBuffs<PoisonBuff>(), 1);    // merged
}

// The area deals half of the shot's 20 to everyone within 1 unit, the target included. The target
// therefore loses 20 + 10 = 30, its neighbour 10 and the enemy 3 units away nothing.
TEST_F(WeaponProjectileTest, AreaDamageHurtsTheAreaWithoutEffectOrSound) {
  Enemy& target = Tough({0, 3});
  Enemy& near = Tough({0.5f, 3});
  Enemy& far = Tough({3, 3});
  auto data = Shot(20);
  data->AddProjectileAction(std::make_shared<AOEDamage>(0.5f, 1, 0, 0));
  WeaponProjectile* shot = Show(data);
  ASSERT_NE(shot, nullptr);
  const int nearHp = near.GetHp(), farHp = far.GetHp(), targetHp = target.GetHp();
  shot->HitEnemy(target);
  EXPECT_EQ(near.GetHp(), nearHp - 10);
  EXPECT_EQ(far.GetHp(), farHp);
  EXPECT_EQ(target.GetHp(), targetHp - 30);
}

TEST_F(WeaponProjectileTest, PoisonKnifeBurstsOnAKillAndPoisonsOnlyTheLiving) {
  Enemy& weak = Tough({0, 3});  // 5500 HP
  Enemy& near = Tough({0.5f, 3});
  // More than the 5500 HP of the target, so the hit kills and sets off the burst. That deals 6000
  // x 0.5 = 3000 to the neighbour, which survives and serves for the poison check below.
  auto data = Shot(6000);
  data->attackCount = 0;
  data->AddProjectileAction(std::make_shared<PoisonKnife>(1, 0.2f, 3, 0.5f, 1));
  WeaponProjectile* shot = Show(data);
  ASSERT_NE(shot, nullptr);
  const int nearHp = near.GetHp();
  shot->HitEnemy(weak);
  ASSERT_TRUE(weak.IsDeath());
  EXPECT_EQ(weak.CountBuffs<PoisonBuff>(), 0);
  EXPECT_EQ(near.GetHp(), nearHp - 3000);
  EXPECT_EQ(near.CountBuffs<PoisonBuff>(), 0);  // not reinforced: the explosion only
  auto light = Shot(10);
  light->AddProjectileAction(std::make_shared<PoisonKnife>(1, 0.2f, 3, 0.5f, 1));
  WeaponProjectile* poisoning = Show(light);
  ASSERT_NE(poisoning, nullptr);
  poisoning->HitEnemy(near);
  EXPECT_EQ(near.CountBuffs<PoisonBuff>(), 1);
}

// The steal is 20 x 0.5 = 10 HP, given only when the hero is strictly below half: at 50 of 100
// nothing happens, at 49 he ends at 59.
TEST_F(WeaponProjectileTest, LifeStealHealsTheHeroAndTheAxesOnlyBelowHalf) {
  auto data = Shot(20);
  data->attackCount = 0;
  data->AddProjectileAction(std::make_shared<AxeLifeSteal>(0.5f));
  WeaponProjectile* shot = Show(data);
  ASSERT_NE(shot, nullptr);
  Enemy& enemy = Tough({0, 3});
  Hero()->InitStatus(100, 50, 0);  // exactly half
  shot->HitEnemy(enemy);
  EXPECT_EQ(Hero()->GetHp(), 50);
  Hero()->InitStatus(100, 49, 0);
  shot->HitEnemy(enemy);
  EXPECT_EQ(Hero()->GetHp(), 59);
}

// ---- firing ----

TEST_F(WeaponProjectileTest, APlacedWeaponSpendsItsCooldownWithOrWithoutATarget) {
  CommonItem& knife = MakeItem(1001);
  auto* cell = engine_.GetScene().CreateObject("Cell", nullptr, true)->AddComponent<EquippedItem>();
  random_.PushFloat(0);  // starts at the beginning of its cooldown
  cell->Init(&knife, 1, {0, 0});
  const int before = EntityExtension::GenerateSerialId();
  // Nobody in range: the cooldown runs out and starts again, nothing is shown.
  cell->Tick(knife.Cooldown());
  EXPECT_FLOAT_EQ(cell->Timer(), 0);
  // Getting before - 1 proves that the tick drew no id and so made no shot. The check uses that id
  // up itself, which is why the real shot below gets before - 2.
  EXPECT_EQ(EntityExtension::GenerateSerialId(), before - 1);

  Enemy& enemy = Tough({HeroAt().x, HeroAt().y + 3});
  cell->Tick(knife.Cooldown());
  const int shotId = before - 2;
  EXPECT_TRUE(StepUntil([&] { return EntityExtension::GetGameEntity(&Entities(), shotId) != nullptr; }, 10));
  // This shot keeps the item's own speed and has to fly 3 units, hence the longer wait. The damage
  // is booked under the item's id.
  ASSERT_TRUE(StepUntil([&] { return game_.GetDamageStatistician().GetDamage(1001) > 0; }, 120));
  EXPECT_LT(enemy.GetHp(), enemy.GetHpMax());
}

TEST_F(WeaponProjectileTest, ArmourHealsAndArmoursAndAMixedItemAlsoFires) {
  Hero()->InitStatus(100, 50, 0);
  CommonItem& glove = MakeItem(1005);
  auto* cell = engine_.GetScene().CreateObject("Cell", nullptr, true)->AddComponent<EquippedItem>();
  cell->Init(&glove, 1, {0, 0});
  // Calls the item's action directly, without waiting for the cooldown.
  cell->Execute();
  EXPECT_GT(Hero()->GetArmor(), 0);
  const int armour = Hero()->GetArmor();

  Enemy& enemy = Tough({HeroAt().x, HeroAt().y + 3});
  CommonItem& shield = MakeItem(1011);
  cell->Init(&shield, 1, {0, 0});
  // Drawn just before Execute, so the shield's shot is expected at the next lower id.
  const int next = EntityExtension::GenerateSerialId();
  cell->Execute();
  EXPECT_GT(Hero()->GetArmor(), armour);
  EXPECT_TRUE(StepUntil([&] { return EntityExtension::GetGameEntity(&Entities(), next - 1) != nullptr; }, 10));
  EXPECT_TRUE(StepUntil([&] { return enemy.GetHp() < enemy.GetHpMax(); }, 120));
}

TEST_F(WeaponProjectileTest, ParticleEffectsEndAfterTheirTimeUnlessItIsNegative) {
  const int brief = EntityExtension::ShowParticleEffect(&Entities(), 3001, 0.1f, {0, 0}, 2);
  const int lasting = EntityExtension::ShowParticleEffect(&Entities(), 3004, -1, {0, 0}, 1);
  // A null lookup cannot tell an ended effect from one not shown yet, so the test first waits for
  // the effect that was asked for last.
  ASSERT_TRUE(StepUntil([&] { return EntityExtension::GetGameEntity(&Entities(), lasting) != nullptr; }));
  Step(30);
  EXPECT_EQ(EntityExtension::GetGameEntity(&Entities(), brief), nullptr);
  EXPECT_NE(EntityExtension::GetGameEntity(&Entities(), lasting), nullptr);
}

}  // namespace
}  // namespace ashgrave::testing_field

namespace ashgrave::testing_field {
namespace {

// The arrow's sprite comes some frames after the shot is shown, and the model stays disabled until
// then. If the shot is hidden first, the late arrival must not switch on the model of a pooled
// entity. The second shot is the counter-check: left alone, it does get its arrow.
TEST_F(WeaponProjectileTest, AnArrowArrivingAfterItsShotWentBackToThePoolIsDropped) {
  auto late = Shot(10, 0, 1004);
  WeaponProjectile* shot = Show(late, "Bow");
  ASSERT_NE(shot, nullptr);
  ASSERT_NE(shot->Model(), nullptr);
  EXPECT_FALSE(shot->Model()->enabled()) << "hidden until its arrow arrives";
  Entities().HideEntity(shot);
  Step(10);
  EXPECT_FALSE(shot->Model()->enabled());

  auto kept = Shot(10, 0, 1004);
  WeaponProjectile* bow = Show(kept, "Bow");
  ASSERT_NE(bow, nullptr);
  EXPECT_TRUE(StepUntil([&] { return bow->Model()->enabled(); }, 20));
  EXPECT_NE(bow->Model()->sprite, nullptr);
}

}  // namespace
}  // namespace ashgrave::testing_field

namespace ashgrave::testing_field {
namespace {

TEST(EquippedItemBarLayoutTest, TheGridWrapsAtTheRowMaximumAndCentresTheRow) {
  // Eight cells of 150 in a 1080 bar, 7 a row: the eighth starts the second row at the first column.
  const EquippedItemLayout grid = EquippedItemBar::GridLayout(8, 1080, 150, 1080, {40, 40}, 20, 7);
  ASSERT_EQ(grid.positions.size(), 8u);
  // Six gaps of 20 and 80 of padding leave 880 for seven cells, about 125.7 each, which is below
  // 150 and so sets the scale to about 0.84.
  const float c = std::min((1080.0f - 20 * 6 - 80) / 7, 150.0f);
  EXPECT_FLOAT_EQ(grid.scale, c / 150);
  EXPECT_FLOAT_EQ(grid.positions[7].x, grid.positions[0].x);
  EXPECT_FLOAT_EQ(grid.positions[7].y, grid.positions[0].y - (c + 20));
  EXPECT_FLOAT_EQ(grid.positions[1].x - grid.positions[0].x, c + 20);
  EXPECT_FLOAT_EQ(grid.contentSize.y, 80 + 2 * c + 20);
  // Three cells: centred on the screen.
  const EquippedItemLayout few = EquippedItemBar::GridLayout(3, 1080, 150, 1080, {40, 40}, 20, 7);
  // Equal distances from both screen edges make the outer positions add up to the full width of
  // 1080.
  EXPECT_FLOAT_EQ(few.positions[0].x + few.positions[2].x, 1080);

  const EquippedItemLayout row = EquippedItemBar::RowLayout(2, 150, 1080, {40, 40}, 20);
  EXPECT_FLOAT_EQ(row.scale, 0.8f);
  EXPECT_FLOAT_EQ(row.contentSize.x, 1080);
  // At scale 0.8 a cell is 120 high, and the position is its centre, hence the 60. Y grows
  // upwards, so lower places are negative.
  EXPECT_FLOAT_EQ(row.positions[0].y, -20 - 60);
  EXPECT_FLOAT_EQ(row.positions[0].x + row.positions[1].x, 1080);
}

// The bag gets no cell, so three items give two. Hide empties the current list and deactivates the
// cells without destroying them, which keeps the pointer in first usable; showing again must also
// lift the pause left from before.
TEST_F(WeaponProjectileTest, TheBarGivesCellsOnlyToEquipmentAndReusesThem) {
  auto* bar = engine_.GetScene().CreateObject("Bar", nullptr, true)->AddComponent<EquippedItemBar>();
  auto* bag = engine_.GetScene().CreateObject("Bag", nullptr, true)->AddComponent<CommonItem>();
  ASSERT_TRUE(bag->Init(&ItemRow(1000), nullptr, 1, nullptr, false));
  std::vector<Item*> items{bag, &MakeItem(1001), &MakeItem(1005)};
  bar->Show(items);
  ASSERT_EQ(bar->CurrentItems().size(), 2u);
  EXPECT_EQ(bar->CurrentItems()[0]->Item()->ItemId(), 1001);
  EquippedItem* first = bar->CurrentItems()[0];
  bar->PauseAction();
  EXPECT_TRUE(first->Paused());
  bar->Hide();
  EXPECT_TRUE(bar->CurrentItems().empty());
  EXPECT_FALSE(first->Activity());
  bar->Show(items);
  EXPECT_EQ(bar->CurrentItems()[0], first) << "a cleared cell is reused";
  EXPECT_FALSE(bar->CurrentItems()[0]->Paused());
}

}  // namespace
}  // namespace ashgrave::testing_field

namespace ashgrave::testing_field {
namespace {

TEST_F(WeaponProjectileTest, AnEntityTypeWithoutARowIsLoggedAndShowsNothing) {
  // Must exist before the show request, or the warning would be logged unseen.
  eng::LogCapture log;
  auto data = Shot(10);
  // Built directly and not through Create, so that the type id can be one without a row; the other
  // record only lends its item.
  auto orphan = std::make_shared<WeaponProjectileData>(EntityExtension::GenerateSerialId(), 4999, 0, 100, 10, 0,
                                                       data->item.Get());
  EntityExtension::ShowWeaponProjectile(&Entities(), "Knife", orphan);
  Step(3);
  EXPECT_TRUE(log.Has(eng::LogLevel::Warning, "Can not load entity id '4999' from data table."));
  EXPECT_EQ(EntityExtension::GetGameEntity(&Entities(), orphan->Id()), nullptr);
}

}  // namespace
}  // namespace ashgrave::testing_field
