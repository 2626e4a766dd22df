// The weapons' own abilities, acquired in the battle's ability centre from the shipped ability table,
// on the loaded field: what one attack of a placed item shoots, the parameters they write, the buffs
// they put on the hero and what their on-hit actions do to real enemies (scripted random source).

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "FieldFixture.h"
#include "framework/EntityComponent.h"
#include "game/backpack/CommonItem.h"
#include "game/battle/abilities/AbilityCenter.h"
#include "game/battle/abilities/AbilityFactory.h"
#include "game/battle/abilities/BowAbility.h"
#include "game/battle/abilities/Constant.h"
#include "game/battle/abilities/IntensivePreviewer.h"
#include "game/battle/abilities/KatanaAbility.h"
#include "game/battle/abilities/ShurikenAbility.h"
#include "game/battle/abilities/WeaponAbility.h"
#include "game/battle/buffs/AxeDamageUpBuff.h"
#include "game/battle/buffs/ExplosiveGloveBuff.h"
#include "game/battle/buffs/FreezeBuff.h"
#include "game/battle/buffs/FullHealthBuff.h"
#include "game/battle/buffs/MeleeModifyDamageBuff.h"
#include "game/battle/buffs/PoisonBuff.h"
#include "game/battle/buffs/RangeModifyDamageBuff.h"
#include "game/battle/buffs/StunBuff.h"
#include "game/battle/entities/EntityData.h"
#include "game/battle/entities/EntityExtension.h"
#include "game/battle/entities/ProjectileAction.h"
#include "game/battle/entities/WeaponProjectile.h"
#include "game/battle_ui/EquippedItem.h"
#include "game/data/ConfigHelper.h"
#include "game/data/DRAbility.h"
#include "game/data/DRAdvancedItem.h"
#include "game/data/DRItem.h"

namespace ashgrave::testing_field {
namespace {

namespace P = Constant::Ability;
using Shots = std::vector<std::shared_ptr<WeaponProjectileData>>;

// Any value but Plain makes MakeItem look up an advanced row and use the top merge level, so form
// and level change together.
enum Form { Plain = 0, First = 1, Second = 2 };

// Counts by dynamic_cast, so an action of a class derived from A counts too. A shot without an
// action list gives 0, the same as an empty list.
template <class A>
int CountActions(const WeaponProjectileData& shot) {
  int n = 0;
  if (shot.projectileActions)
    for (const auto& action : *shot.projectileActions)
      if (dynamic_cast<const A*>(action.get())) ++n;
  return n;
}
// Called without a template argument, the count takes in the whole list whatever the types. The
// tests use it to show that an ability left no action at all on a shot.
int CountActions(const WeaponProjectileData& shot) {
  return shot.projectileActions ? static_cast<int>(shot.projectileActions->size()) : 0;
}

class WeaponAbilitiesTest : public FieldFixture {
 protected:
  // gtest builds a new fixture for each test, so the wave is already running when a test body
  // starts.
  WeaponAbilitiesTest() { StartWave(); }

  AbilityCenter& Abilities() { return game_.GetAbilityCenter(); }
  // The id must exist in the shipped table, because the row is dereferenced without a check. The
  // same holds for AbilityRow.
  const DRItem& ItemRow(int id) { return *framework_->DataTable().GetDataTable<DRItem>()->GetDataRow(id); }
  const DRAbility& AbilityRow(int id) { return *framework_->DataTable().GetDataTable<DRAbility>()->GetDataRow(id); }
  // Gives the k-th number of an ability's row as it stands in the table; at() throws when the row
  // is shorter. Percentages are stored whole, so the expectations scale them: 10 in the row
  // becomes 10 * 0.01f, a tenth.
  float V(int abilityId, size_t k = 0) { return AbilityRow(abilityId).Value().at(k); }

  // An item at merge level 1, or at the top level in the first or second of its advanced forms.
  CommonItem& MakeItem(int id, Form form = Plain) {
    const DRItem& row = ItemRow(id);
    const DRAdvancedItem* advanced = nullptr;
    if (form != Plain) {
      // The item's row holds the ids of its two advanced rows as a pair, x for First and y for
      // Second.
      const int advancedId = form == First ? row.Advanced().x : row.Advanced().y;
      advanced = framework_->DataTable().GetDataTable<DRAdvancedItem>()->GetDataRow(advancedId);
      EXPECT_NE(advanced, nullptr) << id;
    }
    auto* item = engine_.GetScene().CreateObject("Item", nullptr, true)->AddComponent<CommonItem>();
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and so
    // cannot stand in a function that returns a reference.
    EXPECT_TRUE(item->Init(&row, advanced, form == Plain ? 1 : CommonItem::MergeLevelMax(), nullptr, false));
    return *item;
  }
  // Each call makes a new cell with a new item. Attack counters live in the cell, so a test that
  // follows a rhythm has to keep the reference and fire that same cell again.
  EquippedItem& Cell(int id, Form form = Plain) {
    auto* cell = engine_.GetScene().CreateObject("Cell", nullptr, true)->AddComponent<EquippedItem>();
    cell->Init(&MakeItem(id, form), 1, {0, 0});
    return *cell;
  }
  // A fresh battle: no abilities or parameters, no previews, nothing on the hero.
  void Reset() {
    // Only the battle's side is cleared. The scripted draws, wave_ and next_ stay as they are, so
    // a test that loops over cases with enemies has to rewind next_ itself.
    Abilities().Clear();
    game_.IntensivePreviewers().clear();
    Hero()->ClearBuffs();
  }
  // Abilities go in one by one in the order given, which lets a case check whether that order
  // matters, as the glove's previews and the basketball's duration do.
  void Acquire(const std::vector<int>& ids) {
    for (int id : ids) Abilities().AddAbility(id, false, true);
  }
  // The pointer is borrowed from the ability centre and must not be kept across Reset, which
  // clears the centre. An ability that was not acquired gives null.
  Ability* Owned(int id) {
    for (const auto& a : Abilities().SortedAbilities())
      if (a->Config.Id() == id) return a.get();
    return nullptr;
  }
  // One attack of the cell, aimed straight up.
  Shots Fire(EquippedItem& cell) {
    // The target lies five units above the hero. PrepareShots is called directly, so the shots
    // come back as plain data to inspect or change before Show puts one on the field. It still
    // counts as an attack for the abilities that keep a counter in the cell.
    const eng::Vector2 from = HeroAt();
    return cell.PrepareShots(from, {from.x, from.y + 5, 0});
  }
  // Own and Neighbour differ only in the last flag: true reads what the item has for itself, false
  // what it gives to the items beside it. A bonus written to the wrong side shows up as a value in
  // one and 0 in the other.
  float Own(std::string_view param, int itemId) { return Abilities().GetParam(param, itemId, false, true); }
  float Neighbour(std::string_view param, int itemId) { return Abilities().GetParam(param, itemId, false, false); }

  // The shot shown as its weapon's projectile, standing still where the test hits with it.
  WeaponProjectile* Show(const std::shared_ptr<WeaponProjectileData>& data, const std::string& name) {
    // The caller's data is changed in place. No speed and a long distance keep the projectile
    // where it is put, and a zero delay lets it start at once. The enemies it is used on stand at
    // y 4, seven units above it, and the tests call HitEnemy themselves.
    data->moveSpeed = 0;
    data->moveDistance = 1000;
    data->delay = 0;
    data->Position = {0, -3, 0};
    EntityExtension::ShowWeaponProjectile(&framework_->Entity(), name, data);
    WeaponProjectile* shot = nullptr;
    // The entity is not there straight after the call, so frames are stepped until it can be found
    // by its id. If it does not come in time the result stays null, which the callers assert on.
    StepUntil([&] {
      shot = dynamic_cast<WeaponProjectile*>(EntityExtension::GetGameEntity(&framework_->Entity(), data->Id()));
      return shot != nullptr;
    });
    return shot;
  }
  // Tough monsters of a real wave (the area queries know only those), put where the test wants.
  Enemy& Tough(eng::Vector2 at) {
    // The first call spawns the whole wave and keeps its monsters; later calls only hand out the
    // next one and move it. The ones not yet handed out stay where the wave left them.
    if (wave_.empty()) {
      Spawner().StartSpawn({1003}, {kWave}, {100, 1});
      EXPECT_TRUE(StepUntil([&] { return Spawner().SpawnedCount() >= kWave; }, 1200));
      for (const eng::Ref<Enemy>& e : Spawner().Enemies()) wave_.push_back(e.Get());
      Spawner().PauseAction();
    }
    // A test can take at most kWave monsters unless it sets next_ back to 0.
    EXPECT_LT(next_, wave_.size());
    Enemy* enemy = wave_[next_++];
    enemy->transform()->set_position({at.x, at.y, 0});
    return *enemy;
  }
  static constexpr int kWave = 6;
  // Raw pointers to monsters that the spawner's list refers to; next_ is the index of the one
  // Tough hands out next.
  std::vector<Enemy*> wave_;
  size_t next_ = 0;

  // One row of a weapon's table: abilities acquired in this order on a fresh battle, the firing
  // item's form, the shots of one attack and what must hold for them.
  struct Case {
    const char* name;
    std::vector<int> ids;
    Form form;
    size_t shots;
    // May be left empty when the number of shots says enough; RunCases then skips it.
    std::function<void(const Shots&)> check;
  };
  // Takes each case through the same steps: clear the battle, acquire, make a new cell, fire once,
  // count, check. A failed ASSERT here leaves RunCases and skips the remaining cases of the call,
  // but the test that called it goes on.
  void RunCases(int itemId, std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      Reset();
      Acquire(c.ids);
      EquippedItem& cell = Cell(itemId, c.form);
      const Shots shots = Fire(cell);
      // Has to stop before the check runs, since the checks index the shots directly, up to s[8]
      // for the double fan.
      ASSERT_EQ(shots.size(), c.shots);
      for (const auto& shot : shots) ASSERT_NE(shot, nullptr);
      if (c.check) c.check(shots);
    }
  }
};

// ---- the rules of the whole family ----

TEST_F(WeaponAbilitiesTest, EveryWeaponAbilityRowMakesAnAbilityOfItsItemsClass) {
  // Counted so that the test cannot pass on a table where the loop found no weapon row to try.
  int weaponRows = 0;
  for (const DRAbility* row : framework_->DataTable().GetDataTable<DRAbility>()->GetAllDataRows()) {
    if (row->AbilityType() == AbilityTypes::Common) continue;
    ++weaponRows;
    // Each row is acquired alone, so no ability acquired earlier can cover it or take its place.
    Reset();
    Abilities().AddAbility(row->Id(), false, true);
    EXPECT_TRUE(Abilities().HasAbility(row->Id())) << row->Id() << " " << row->Function();
  }
  EXPECT_GT(weaponRows, 0);
}

// Acquires every weapon ability except the bow's own and then fires a plain bow, item 1004. The
// shot has to look as if nothing had been acquired.
TEST_F(WeaponAbilitiesTest, AnAbilityChangesOnlyTheShotsOfItsOwnItem) {
  std::vector<int> others;
  for (const DRAbility* row : framework_->DataTable().GetDataTable<DRAbility>()->GetAllDataRows())
    if (row->AbilityType() != AbilityTypes::Common && row->Function() != "Bow") others.push_back(row->Id());
  Acquire(others);
  const Shots shots = Fire(Cell(1004));
  ASSERT_EQ(shots.size(), 1u);
  const WeaponProjectileData& shot = *shots[0];
  EXPECT_EQ(CountActions(shot), 0);
  EXPECT_EQ(shot.attackCount, 1);
  EXPECT_EQ(shot.bounceCount, 0);
  EXPECT_EQ(shot.reflectCount, 0);
  EXPECT_FALSE(shot.canBack);
  EXPECT_EQ(shot.additionScale, 0);
  // The plain attack from the item's row also shows that no damage bonus of another weapon reached
  // the bow.
  EXPECT_EQ(shot.damage, ItemRow(1004).Attack());
}

TEST_F(WeaponAbilitiesTest, ExtraVolleysCopyEveryShotWithGrowingDelays) {
  Reset();
  // Two fan rows (3 arrows each), then two extra volleys of all nine.
  Acquire({20401, 20403});
  Shots shots = Fire(Cell(1004));
  ASSERT_EQ(shots.size(), 9u);
  WeaponAbility::ExtraVolleys(shots, 2);
  ASSERT_EQ(shots.size(), 27u);
  // The copies are appended volley by volley, so i / 9 is the volley and i % 9 the shot it was
  // copied from. Shot 13, for example, belongs to volley 1: it waits 0.2 and has the rotation of
  // shot 4.
  for (size_t i = 0; i < shots.size(); ++i) {
    EXPECT_FLOAT_EQ(shots[i]->delay, 0.2f * static_cast<float>(i / 9)) << i;
    EXPECT_FLOAT_EQ(shots[i]->Rotation, shots[i % 9]->Rotation) << i;
  }
  WeaponAbility::ExtraVolleys(shots, 0);
  EXPECT_EQ(shots.size(), 27u);
  // A count between whole numbers goes on while it is above the volleys made.
  Shots one{shots[0]};
  // With 1.5, a volley is added at 0 made and again at 1 made, and at 2 it stops: one shot becomes
  // three.
  WeaponAbility::ExtraVolleys(one, 1.5f);
  EXPECT_EQ(one.size(), 3u);
}

// A cover can switch an ability off before it is acquired, or again after: it never takes back
// what it did not give, and gives nothing once off.
TEST_F(WeaponAbilitiesTest, AnAbilitySwitchedOffBeforeItIsAcquiredLeavesItsParameterAlone) {
  // Hides the fixture's own Case inside this test, as the local Case of several later tests does.
  struct Case {
    int id;
    std::string_view param;
    int itemId;
  };
  for (const Case& c : {Case{20103, P::ParamCriticalUp, 1001}, Case{20302, P::ParamDamageUp, 1003},
                        Case{20906, P::ParamCriticalDamageUp, 1009}, Case{20602, P::ParamHpRegenUp, 1006}}) {
    SCOPED_TRACE(c.id);
    Reset();
    // Built straight from the factory instead of through AddAbility, because the test needs to
    // call OnDisable before OnAcquire. Center therefore has to be set by hand before either call.
    std::unique_ptr<Ability> ability = AbilityFactory::GetAbility(AbilityRow(c.id));
    ASSERT_NE(ability, nullptr);
    ability->Center = &Abilities();
    ability->OnDisable();
    // Acquiring after the switch-off must write nothing, or the parameter would read the row's
    // bonus here.
    ability->OnAcquire(false);
    EXPECT_FLOAT_EQ(Own(c.param, c.itemId), 0);
    // A second switch-off must subtract nothing, or the parameter would end below zero by the size
    // of the bonus.
    ability->OnDisable();
    EXPECT_FLOAT_EQ(Own(c.param, c.itemId), 0);
  }
}

// ---- one table per weapon ----

TEST_F(WeaponAbilitiesTest, Axe) {
  RunCases(
      1009,
      {
          {"bigger axes",
           {20901},
           Plain,
           1,
           [&](const Shots& s) { EXPECT_FLOAT_EQ(s[0]->additionScale, V(20901) * 0.01f); }},
          {"cleave marks", {20902}, Plain, 1, [](const Shots& s) { EXPECT_EQ(CountActions<AxeDamageUp>(*s[0]), 1); }},
          {"critical on marked enemies",
           {20902, 20904},
           Plain,
           1,
           [](const Shots& s) {
             EXPECT_EQ(CountActions<AxeDamageUp>(*s[0]), 1);
             EXPECT_EQ(CountActions<AxeCriticalUp>(*s[0]), 1);
           }},
          {"life steal", {20905}, Plain, 1, [](const Shots& s) { EXPECT_EQ(CountActions<LifeSteal>(*s[0]), 1); }},
          {"desperate life steal",
           {20908},
           Plain,
           1,
           [](const Shots& s) { EXPECT_EQ(CountActions<AxeLifeSteal>(*s[0]), 1); }},
          {"reach and critical damage are the item's own",
           {20903, 20906},
           Plain,
           1,
           [&](const Shots& s) {
             // These two rows work through the ability centre's parameters, so the shot itself
             // carries no action.
             EXPECT_EQ(CountActions(*s[0]), 0);
             EXPECT_FLOAT_EQ(Own(P::ParamRangeUp, 1009), V(20903));
             EXPECT_FLOAT_EQ(Own(P::ParamCriticalDamageUp, 1009), V(20906) * 0.01f);
             // Read without an item id, the parameter is the global one. It must stay 0, or the
             // axe's reach would be given to other items too.
             EXPECT_EQ(Abilities().GetParam(P::ParamRangeUp), 0);
           }},
      });
}

TEST_F(WeaponAbilitiesTest, AxeFullHealthBuffAndReachAreTakenBackWhenSwitchedOff) {
  Reset();
  Acquire({20903, 20907});
  ASSERT_EQ(Hero()->CountBuffs<FullHealthBuff>(), 1);
  EXPECT_FLOAT_EQ(Own(P::ParamRangeUp, 1009), V(20903));
  // The hero at full HP: the buff gives the axe its speed-up.
  Hero()->OnCharacterUpdate(kFrame);
  EXPECT_FLOAT_EQ(Own(P::ParamSpeedUp, 1009), V(20907) * 0.01f);
  // OnDisable is called directly on the owned abilities, without acquiring anything that covers
  // them, so only their own taking back is tested.
  Owned(20903)->OnDisable();
  Owned(20907)->OnDisable();
  // The speed-up was given by the buff and not by the ability itself, so removing the buff has to
  // take that bonus along as well.
  EXPECT_EQ(Hero()->CountBuffs<FullHealthBuff>(), 0);
  EXPECT_FLOAT_EQ(Own(P::ParamRangeUp, 1009), 0);
  EXPECT_FLOAT_EQ(Own(P::ParamSpeedUp, 1009), 0);
  // Covered again: nothing more is taken back.
  Owned(20903)->OnDisable();
  // The ability must remember that it has already given its bonus back; otherwise the reach would
  // now be minus V(20903).
  EXPECT_FLOAT_EQ(Own(P::ParamRangeUp, 1009), 0);
}

TEST_F(WeaponAbilitiesTest, AxeCleaveMarksRaiseTheNextHitAndItsCriticalChance) {
  Reset();
  Acquire({20902, 20904});
  Enemy& enemy = Tough({0, 4});
  auto data = Fire(Cell(1009))[0];
  // A damage of 100 lets percentages be read off as points. With a critical ratio of 0 no critical
  // draw is made, so no float has to be scripted for the first hit.
  data->damage = 100;
  data->criticalRatio = 0;
  WeaponProjectile* shot = Show(data, "Axe");
  ASSERT_NE(shot, nullptr);
  shot->SetAttackCount(0);
  // No chance at all yet: no draw.
  shot->HitEnemy(enemy);
  // The mark is put on by this hit and does not raise it: the damage is still the plain 100, and
  // so is the critical ratio still 0.
  EXPECT_EQ(shot->FinallyDamage(), 100);
  EXPECT_EQ(enemy.CountBuffs<AxeDamageUpBuff>(), 1);
  EXPECT_FLOAT_EQ(shot->CriticalRatio(), 0);
  // The marked enemy takes the cleave's share more; the critical bonus counts from this hit on.
  const int before = enemy.GetHp();
  random_.PushFloat(1);  // not critical
  shot->HitEnemy(enemy);
  // The bonus is cut down to a whole number, not rounded. The float pushed above is spent on the
  // critical roll, which takes place now that the ratio is above 0.
  EXPECT_EQ(before - enemy.GetHp(), 100 + static_cast<int>(100 * V(20902) * 0.01f));
  EXPECT_FLOAT_EQ(shot->CriticalRatio(), V(20904) * 0.01f);
  EXPECT_EQ(random_.PendingFloats(), 0u);
}

TEST_F(WeaponAbilitiesTest, Basketball) {
  RunCases(1012, {
                     {"bounces around for a time",
                      {21201},
                      Plain,
                      1,
                      [&](const Shots& s) {
                        // With a reflect count of -1 it is the duration that limits the flight,
                        // not a number of bounces, and the ball rebounds from more than walls.
                        EXPECT_EQ(s[0]->reflectCount, -1);
                        EXPECT_FALSE(s[0]->onlyReflectWall);
                        EXPECT_FLOAT_EQ(s[0]->duration, V(21201));
                      }},
                     {"faster: its time replaces the rebound's",
                      {21201, 21203},
                      Plain,
                      1,
                      [&](const Shots& s) {
                        EXPECT_FLOAT_EQ(s[0]->duration, V(21203));
                        // One number of row 21203 serves twice: as it stands it is the duration,
                        // and as a percentage it raises the speed from the item's row.
                        EXPECT_FLOAT_EQ(s[0]->moveSpeed, ItemRow(1012).ProjectileSpeed() * (1 + V(21203) * 0.01f));
                      }},
                     // By priority, not by order of acquisition: rebound, faster, lasting.
                     {"lasting stretches the time it is given",
                      {21201, 21204, 21203},
                      Plain,
                      1,
                      [&](const Shots& s) { EXPECT_FLOAT_EQ(s[0]->duration, V(21203) * (1 + V(21204) * 0.01f)); }},
                     {"damage is the item's own",
                      {21202},
                      Plain,
                      1,
                      [&](const Shots& s) {
                        EXPECT_FLOAT_EQ(Own(P::ParamDamageUp, 1012), V(21202) * 0.01f);
                        EXPECT_EQ(CountActions(*s[0]), 0);
                      }},
                 });
}

TEST_F(WeaponAbilitiesTest, Block) {
  // Values (1, 2): one or two extra volleys, drawn at every attack (the scripted draw is the count).
  const auto volleys = [&](int draw) {
    return [this, draw](const Shots& s) {
      for (size_t i = 0; i < s.size(); ++i) EXPECT_FLOAT_EQ(s[i]->delay, 0.2f * static_cast<float>(i)) << i;
      // An empty queue shows that the attack really took its volley count from the scripted draw.
      EXPECT_EQ(random_.PendingInts(), 0u) << draw;
    };
  };
  // The expectations below are written for a range of exactly 1 to 2, so a change of the table
  // stops the test here instead of giving confusing shot counts.
  ASSERT_EQ(V(21301, 0), 1);
  ASSERT_EQ(V(21301, 1), 2);
  // Pushed before RunCases, because the draw is made inside its Fire. A draw of 1 gives two shots
  // in all, a draw of 2 gives three.
  random_.PushInt(1);
  RunCases(1013, {{"the low end", {21301}, Plain, 2, volleys(1)}});
  random_.PushInt(2);
  RunCases(1013, {{"the high end", {21301}, Plain, 3, volleys(2)}});
  // No int is scripted for these cases. The last one has volleys as well and relies on the random
  // source giving one extra volley without a script.
  RunCases(1013,
           {
               {"knockback",
                {21302},
                Plain,
                1,
                [](const Shots& s) { EXPECT_EQ(CountActions<PossibilityKnockback>(*s[0]), 1); }},
               {"stun", {21303}, Plain, 1, [](const Shots& s) { EXPECT_EQ(CountActions<PossibilityStun>(*s[0]), 1); }},
               {"burst", {21304}, Plain, 1, [](const Shots& s) { EXPECT_EQ(CountActions<AOEDamage>(*s[0]), 1); }},
               // The volleys copy the shot with its actions (they share its list).
               {"volleys carry the actions",
                {21302, 21301},
                Plain,
                2,
                [](const Shots& s) { EXPECT_EQ(s[1]->projectileActions, s[0]->projectileActions); }},
           });
}

TEST_F(WeaponAbilitiesTest, BlockStunLastsADrawnTimeAndNeedsItsChance) {
  Reset();
  Acquire({21303});
  EquippedItem& cell = Cell(1013);
  // Has to be pushed before Fire. After it, the two draws of each hit would come first in the
  // queue and the times and chances would be mixed up.
  random_.PushFloat(1.3f);  // the stun's time, drawn per shot at the attack
  auto data = Fire(cell)[0];
  Enemy& enemy = Tough({0, 4});
  WeaponProjectile* shot = Show(data, "Block");
  ASSERT_NE(shot, nullptr);
  shot->SetAttackCount(0);
  // The block's hit draws twice, first for the critical hit and then for the stun, so the floats
  // are pushed in that order.
  random_.PushFloat(1);                         // not critical
  random_.PushFloat(V(21303) * 0.01f + 0.01f);  // just above the chance
  shot->HitEnemy(enemy);
  EXPECT_EQ(enemy.CountBuffs<StunBuff>(), 0);
  random_.PushFloat(1);
  // A draw equal to the chance still succeeds, which together with the miss just above it pins
  // down the exact edge.
  random_.PushFloat(V(21303) * 0.01f);
  shot->HitEnemy(enemy);
  ASSERT_EQ(enemy.CountBuffs<StunBuff>(), 1);
  // The newest buff is at the back of the list, so it is the stun just added. It has the time
  // drawn at the attack, and its type id is the block's item id.
  EXPECT_FLOAT_EQ(enemy.Buffs().back()->Duration(), 1.3f);
  EXPECT_EQ(enemy.Buffs().back()->TypeId, 1013);
}

TEST_F(WeaponAbilitiesTest, Boomerang) {
  RunCases(1010, {
                     {"always back", {21002}, Plain, 1, [](const Shots& s) { EXPECT_TRUE(s[0]->canBack); }},
                     {"volley", {21004}, Plain, 2, [](const Shots& s) { EXPECT_FLOAT_EQ(s[1]->delay, 0.2f); }},
                     {"range is the item's own share",
                      {21003},
                      Plain,
                      1,
                      [&](const Shots&) { EXPECT_FLOAT_EQ(Own(P::ParamRangePercentUp, 1010), V(21003) * 0.01f); }},
                 });
}

TEST_F(WeaponAbilitiesTest, BoomerangComesBackOnEveryThirdAttackOfItsCell) {
  Reset();
  Acquire({21001});
  // The value is the number of plain attacks between two that come back. With 2 the pattern
  // repeats after three attacks, which gives the third and the sixth of seven.
  ASSERT_EQ(V(21001), 2);
  EquippedItem& cell = Cell(1010);
  std::vector<bool> back;
  for (int attack = 0; attack < 7; ++attack) back.push_back(Fire(cell)[0]->canBack);
  EXPECT_EQ(back, (std::vector<bool>{false, false, true, false, false, true, false}));
  // A new wave's cell counts afresh.
  cell.Init(cell.Item(), 1, {0, 0});
  EXPECT_FALSE(Fire(cell)[0]->canBack);
  // Another cell keeps a counter of its own.
  EquippedItem& other = Cell(1010);
  EXPECT_FALSE(Fire(other)[0]->canBack);
  // The cell's second attack since Init. Had the seven earlier attacks still counted, it would be
  // the ninth, and had the other cell shared the counter, it would be the third; either way it
  // would come back. False here and true on the next attack prove both rules.
  EXPECT_FALSE(Fire(cell)[0]->canBack);
  EXPECT_TRUE(Fire(cell)[0]->canBack);
}

TEST_F(WeaponAbilitiesTest, Bow) {
  const float a = ConfigHelper::getDefaultScatteringAngle();
  // With an angle of 0 all arrows of a fan would have the same rotation and the checks below would
  // hold without any fan.
  ASSERT_GT(a, 0);
  RunCases(1004, {
                     {"a fan of three",
                      {20401},
                      Plain,
                      3,
                      [&](const Shots& s) {
                        EXPECT_FLOAT_EQ(s[1]->Rotation, s[0]->Rotation + a);
                        EXPECT_FLOAT_EQ(s[2]->Rotation, s[0]->Rotation - a);
                      }},
                     {"a fan of the fan",
                      {20401, 20403},
                      Plain,
                      9,
                      [&](const Shots& s) {
                        // The second fan turns each of the first three by +a and -a.
                        for (int k = 0; k < 3; ++k) {
                          // The first three shots stay in place, shots 3 to 5 are their copies
                          // turned by +a and 6 to 8 those turned by -a. For k = 1, s[4] is s[1] +
                          // a, which is two angles from s[0].
                          EXPECT_FLOAT_EQ(s[3 + k]->Rotation, s[k]->Rotation + a) << k;
                          EXPECT_FLOAT_EQ(s[6 + k]->Rotation, s[k]->Rotation - a) << k;
                        }
                      }},
                     {"piercing arrows, all of the fan",
                      {20401, 20402},
                      Plain,
                      3,
                      [&](const Shots& s) {
                        // The row gives the enemies pierced beyond the first, hence the one added.
                        // All three arrows must have it, not just the one the fan started from.
                        for (const auto& shot : s) EXPECT_EQ(shot->attackCount, WeaponAbility::Rounded(V(20402)) + 1);
                      }},
                     {"quick is the item's own",
                      {20404},
                      Plain,
                      1,
                      [&](const Shots&) { EXPECT_FLOAT_EQ(Own(P::ParamSpeedUp, 1004), V(20404) * 0.01f); }},
                 });
}

TEST_F(WeaponAbilitiesTest, FanOfFiveAlternatesSidesAndWidens) {
  Shots shots{std::make_shared<WeaponProjectileData>(-1, 4004, 1, 1, 10, 0, nullptr)};
  shots[0]->Rotation = 10;
  // Each further pair goes one step wider: 10, then 10 + 15 and 10 - 15, then 10 + 30 and 10 - 30.
  // Whole numbers of this size are exact in a float, so the vectors can be compared directly.
  BowAbility::Fan(shots, 5, 15);
  std::vector<float> turns;
  for (const auto& shot : shots) turns.push_back(shot->Rotation);
  EXPECT_EQ(turns, (std::vector<float>{10, 25, -5, 40, -20}));
}

TEST_F(WeaponAbilitiesTest, FreezeBottle) {
  RunCases(
      1007,
      {
          {"freeze chance", {20701}, Plain, 1, [](const Shots& s) { EXPECT_EQ(CountActions<AddFreeze>(*s[0]), 1); }},
          {"a second freeze chance",
           {20701, 20702},
           Plain,
           1,
           [](const Shots& s) { EXPECT_EQ(CountActions<AddFreeze>(*s[0]), 2); }},
          {"bounces",
           {20704},
           Plain,
           1,
           [&](const Shots& s) { EXPECT_EQ(s[0]->bounceCount, WeaponAbility::Rounded(V(20704))); }},
          {"damage is the item's own",
           {20703},
           Plain,
           1,
           [&](const Shots&) { EXPECT_FLOAT_EQ(Own(P::ParamDamageUp, 1007), V(20703) * 0.01f); }},
      });
}

TEST_F(WeaponAbilitiesTest, FreezeChanceFreezesForThreeSeconds) {
  Reset();
  Acquire({20701});
  auto data = Fire(Cell(1007))[0];
  Enemy& enemy = Tough({0, 4});
  WeaponProjectile* shot = Show(data, "FreezeBottle");
  ASSERT_NE(shot, nullptr);
  shot->SetAttackCount(0);
  // The order is the reverse of the block's stun: here the chance is drawn first and the critical
  // hit second. Swapped, the 1 would be read as the freeze draw.
  random_.PushFloat(V(20701) * 0.01f + 0.01f);  // the freeze draw comes before the hit
  random_.PushFloat(1);
  shot->HitEnemy(enemy);
  EXPECT_EQ(enemy.CountBuffs<FreezeBuff>(), 0);
  // A draw equal to the chance freezes; the first hit, 0.01 above it, did not.
  random_.PushFloat(V(20701) * 0.01f);
  random_.PushFloat(1);
  shot->HitEnemy(enemy);
  ASSERT_EQ(enemy.CountBuffs<FreezeBuff>(), 1);
  // Looked up by type rather than by its place in the list. The count asserted above guarantees
  // that the loop finds exactly one freeze to check.
  for (Buff* buff : enemy.Buffs())
    if (dynamic_cast<FreezeBuff*>(buff)) {
      EXPECT_FLOAT_EQ(buff->Duration(), 3);
      EXPECT_EQ(buff->TypeId, 1007);
    }
}

TEST_F(WeaponAbilitiesTest, Glove) {
  struct Case {
    const char* name;
    std::vector<int> ids;
    std::vector<int> displays;  // the previews in the battle's list, by flag style
    float neighbourSpeed;
    float neighbourDamage;
  };
  const float support = V(20501) * 0.01f, supportPlus = V(20504) * 0.01f, flame = V(30501) * 0.01f;
  // The flame form's preview wins whichever of the two is acquired first: both orders end in the
  // list {1}. The bonuses do not depend on the preview and add up by their own rows.
  const Case cases[] = {
      {"support shows the common preview", {20501}, {0}, support, 0},
      {"a second support adds no second preview", {20501, 20504}, {0}, support + supportPlus, 0},
      {"the flame form's preview replaces it", {20501, 30501}, {1}, support, flame},
      {"flame power rows add to the flame bonus",
       {30501, 20506, 20508},
       {1},
       0,
       flame + V(20506) * 0.01f + V(20508) * 0.01f},
      {"support after the flame form shows nothing more", {30501, 20501}, {1}, support, flame},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    Acquire(c.ids);
    std::vector<int> displays;
    for (const IntensivePreviewer* p : game_.IntensivePreviewers()) {
      EXPECT_EQ(p->itemId, 1005);
      EXPECT_EQ(p->affectEquipmentType, EquipmentTypes::Weapon);
      displays.push_back(p->displayId);
    }
    EXPECT_EQ(displays, c.displays);
    // The speed bonuses of the two support rows add up, and so do the damage bonuses of the flame
    // rows.
    EXPECT_FLOAT_EQ(Neighbour(P::ParamSpeedUp, 1005), c.neighbourSpeed);
    EXPECT_FLOAT_EQ(Neighbour(P::ParamDamageUp, 1005), c.neighbourDamage);
    // Bonuses for the neighbours only: the glove's own and the global values stay.
    EXPECT_FLOAT_EQ(Own(P::ParamSpeedUp, 1005), 0);
    EXPECT_FLOAT_EQ(Abilities().GetParam(P::ParamDamageUp), 0);
  }
  // The remaining rows do not act on the neighbours: two write the glove's own speed and armour,
  // the other two global parameters. The duration bonus is the row's number as it stands, while
  // the other three are percentages.
  Reset();
  Acquire({20502, 20503, 20507, 20509});
  EXPECT_FLOAT_EQ(Own(P::ParamSpeedUp, 1005), V(20502) * 0.01f);
  EXPECT_FLOAT_EQ(Own(P::ParamArmorUp, 1005), V(20503) * 0.01f);
  EXPECT_FLOAT_EQ(Abilities().GetParam(P::AdvanceSparkGloveSpeedUp), V(20507) * 0.01f);
  EXPECT_FLOAT_EQ(Abilities().GetParam(P::AdvanceSparkGloveDurationUp), V(20509));
}

TEST_F(WeaponAbilitiesTest, GloveSwitchedOffTakesItsBonusAndOnlyTheCommonPreviewBack) {
  Reset();
  Acquire({20501, 20504});
  // Switching off 20504 takes away the shared common preview although 20501 is still on, but of
  // the speed bonus it takes only its own share.
  Owned(20504)->OnDisable();
  EXPECT_TRUE(game_.IntensivePreviewers().empty());
  EXPECT_FLOAT_EQ(Neighbour(P::ParamSpeedUp, 1005), V(20501) * 0.01f);
  Reset();
  Acquire({20501, 30501});
  Owned(20501)->OnDisable();
  Owned(30501)->OnDisable();
  // Both bonuses are gone, yet the flame form's preview, display id 1, stays in the list:
  // switching its ability off does not remove it.
  ASSERT_EQ(game_.IntensivePreviewers().size(), 1u);
  EXPECT_EQ(game_.IntensivePreviewers()[0]->displayId, 1);
  EXPECT_FLOAT_EQ(Neighbour(P::ParamSpeedUp, 1005), 0);
  EXPECT_FLOAT_EQ(Neighbour(P::ParamDamageUp, 1005), 0);
}

TEST_F(WeaponAbilitiesTest, SparkGloveGivesTheHeroItsBurstAtEveryWaveStart) {
  Reset();
  Acquire({30502});
  // Acquiring the ability gives the hero nothing yet; the buff comes with OnBattleStart.
  EXPECT_EQ(Hero()->CountBuffs<ExplosiveGloveBuff>(), 0);
  Abilities().OnBattleStart();
  ASSERT_EQ(Hero()->CountBuffs<ExplosiveGloveBuff>(), 1);
  Buff* buff = Hero()->Buffs().back();
  // Unlike the stun and freeze buffs, which have the item's id, this one is typed by the ability's
  // id. Its duration is the third number of the row.
  EXPECT_EQ(buff->TypeId, 30502);
  EXPECT_FLOAT_EQ(buff->Duration(), V(30502, 2));
  EXPECT_EQ(buff->Caster(), nullptr);
  // The cast is sound because the count above is 1 and the newest buff is at the back. The buff is
  // on the hero but does not begin enabled.
  EXPECT_FALSE(static_cast<ExplosiveGloveBuff*>(buff)->IsEnabled());
  // The next wave's one meets the one the hero carries (it never piles up).
  Abilities().OnBattleStart();
  EXPECT_EQ(Hero()->CountBuffs<ExplosiveGloveBuff>(), 1);
}

TEST_F(WeaponAbilitiesTest, Katana) {
  RunCases(
      1002,
      {
          {"flame blast in the flame form",
           {30201},
           First,
           1,
           [](const Shots& s) { EXPECT_EQ(CountActions<AOEDamage>(*s[0]), 1); }},
          {"no flame blast in the frost form",
           {30201},
           Second,
           1,
           [](const Shots& s) { EXPECT_EQ(CountActions(*s[0]), 0); }},
          {"frost slows and steals life",
           {30202},
           Second,
           1,
           [](const Shots& s) {
             // Asserted before the two casts below, which index the list. The order is checked
             // too: the slowdown comes first, then the life steal.
             ASSERT_EQ(CountActions(*s[0]), 2);
             EXPECT_NE(dynamic_cast<AddSlowdown*>((*s[0]->projectileActions)[0].get()), nullptr);
             EXPECT_NE(dynamic_cast<LifeSteal*>((*s[0]->projectileActions)[1].get()), nullptr);
           }},
          {"no frost in the flame form", {30202}, First, 1, [](const Shots& s) { EXPECT_EQ(CountActions(*s[0]), 0); }},
          {"chill on slowed enemies in the frost form",
           {20206},
           Second,
           1,
           [](const Shots& s) { EXPECT_EQ(CountActions<SlowdownDamageUp>(*s[0]), 1); }},
          {"no chill without an advanced form",
           {20206},
           Plain,
           1,
           [](const Shots& s) { EXPECT_EQ(CountActions(*s[0]), 0); }},
          {"damage and critical damage are its own, the forms' bonuses global",
           {20203, 20204, 20207, 20208, 20209},
           Plain,
           1,
           [&](const Shots&) {
             EXPECT_FLOAT_EQ(Own(P::ParamDamageUp, 1002), V(20203) * 0.01f);
             EXPECT_FLOAT_EQ(Own(P::ParamCriticalDamageUp, 1002), V(20204) * 0.01f);
             // Read without an item id: the bonuses for the advanced forms are stored globally,
             // and they are written even though the katana fired here is a plain one.
             EXPECT_FLOAT_EQ(Abilities().GetParam(P::AdvanceFireSwordDamageUp), V(20207) * 0.01f);
             EXPECT_FLOAT_EQ(Abilities().GetParam(P::AdvanceIceSwordLifeStealUp), V(20208) * 0.01f);
             EXPECT_FLOAT_EQ(Abilities().GetParam(P::AdvanceFireSwordAreaUp), V(20209) * 0.01f);
           }},
      });
}

TEST_F(WeaponAbilitiesTest, KatanaFocusMakesASureCriticalHitAndTwoRowsStepOneCounter) {
  // Fires the given number of attacks from one cell and notes which of them have the ratio that
  // marks a sure critical hit.
  const auto ratios = [&](EquippedItem& cell, int attacks) {
    std::vector<bool> sure;
    for (int i = 0; i < attacks; ++i) sure.push_back(Fire(cell)[0]->criticalRatio == KatanaAbility::SureCritical);
    return sure;
  };
  Reset();
  Acquire({20201});
  // The value is the number of ordinary attacks before a sure one, so with 3 the fourth and the
  // eighth of eight are sure.
  ASSERT_EQ(V(20201), 3);
  EquippedItem& cell = Cell(1002);
  EXPECT_EQ(ratios(cell, 8), (std::vector<bool>{false, false, false, true, false, false, false, true}));
  // With the rhythm row too, both step the one counter of the cell: every second attack is sure.
  Reset();
  Acquire({20201, 20202});
  EquippedItem& both = Cell(1002);
  // One step per attack makes the fourth attack sure; two steps per attack reach the same point in
  // half the time, on the second.
  EXPECT_EQ(ratios(both, 6), (std::vector<bool>{false, true, false, true, false, true}));
}

TEST_F(WeaponAbilitiesTest, FlameKatanaBlastGrowsWithTheGlobalBonuses) {
  Reset();
  Acquire({30201, 20207, 20209});
  auto data = Fire(Cell(1002, First))[0];
  data->damage = 100;
  data->criticalRatio = 0;
  Enemy& target = Tough({0, 4});
  // Beyond the blast's own radius, inside the one the area bonus gives it.
  const float radius = V(30201, 1);
  // Half of the area bonus is used for the distance. With a bonus of 20, say, the monster stands
  // at 1.1 radii and the blast reaches 1.2, so it is hit only if the bonus is applied.
  Enemy& near = Tough({radius * (1 + V(20209) * 0.005f), 4});
  WeaponProjectile* shot = Show(data, "Katana");
  ASSERT_NE(shot, nullptr);
  const int targetHp = target.GetHp(), nearHp = near.GetHp();
  shot->HitEnemy(target);
  // The blast's percentage and its global bonus are added before they are applied to the 100
  // damage, and the result is rounded to the nearest whole number.
  const int blast = static_cast<int>((V(30201) + V(20207)) * 0.01f * 100 + 0.5f);
  // The target takes the direct hit and the blast as well; the monster beside it takes the blast
  // alone.
  EXPECT_EQ(targetHp - target.GetHp(), 100 + blast);
  EXPECT_EQ(nearHp - near.GetHp(), blast);
}

// The item reads its parameters from the battle it is in, so an acquired ability reaches its
// cooldown whichever battle runs it.
TEST_F(WeaponAbilitiesTest, AnAcquiredAbilityShortensItsItemsCooldown) {
  Reset();
  CommonItem& item = MakeItem(1001);
  // The item works with the parameters it last read, so it is refreshed once for the value before
  // and again after the ability is acquired.
  item.RefreshParameters();
  const float before = item.Cooldown();
  Acquire({20102});
  item.RefreshParameters();
  // The speed bonus shortens the cooldown by its percentage, but the factor is held between 0.2
  // and 1, so a fifth of the row's cooldown is the least that can remain.
  EXPECT_FLOAT_EQ(item.Cooldown(), std::clamp(1 - V(20102) * 0.01f, 0.2f, 1.0f) * ItemRow(1001).Cooldown());
  // Needed besides the formula, which would also hold with a bonus of 0 and an unchanged cooldown.
  EXPECT_LT(item.Cooldown(), before);
}

TEST_F(WeaponAbilitiesTest, Knife) {
  const int phantom = WeaponAbility::Rounded(V(30101));
  RunCases(
      1001,
      {
          {"marks", {20101}, Plain, 1, [](const Shots& s) { EXPECT_EQ(CountActions<KnifeDamageUp>(*s[0]), 1); }},
          {"phantom pierces", {30101}, First, 1, [&](const Shots& s) { EXPECT_EQ(s[0]->attackCount, 1 + phantom); }},
          {"phantom pierce adds to it",
           {30101, 20108},
           First,
           1,
           [&](const Shots& s) { EXPECT_EQ(s[0]->attackCount, 1 + phantom + WeaponAbility::Rounded(V(20108))); }},
          {"phantom rebound",
           {20106},
           First,
           1,
           [&](const Shots& s) { EXPECT_EQ(s[0]->reflectCount, WeaponAbility::Rounded(V(20106))); }},
          {"no phantom without the form",
           {30101, 20106, 20108},
           Second,
           1,
           [](const Shots& s) {
             // All three phantom rows are owned here, yet in the second form the knife keeps its
             // plain one hit and no rebound.
             EXPECT_EQ(s[0]->attackCount, 1);
             EXPECT_EQ(s[0]->reflectCount, 0);
           }},
          {"venom knife",
           {30102, 20107},
           Second,
           1,
           [](const Shots& s) {
             // The venom row and its damage row each add their own action, and only in the second
             // form; the next case shows a plain knife with neither.
             EXPECT_EQ(CountActions<PoisonKnife>(*s[0]), 1);
             EXPECT_EQ(CountActions<PoisonKnifeDamageUp>(*s[0]), 1);
           }},
          {"no venom without the form",
           {30102, 20107},
           Plain,
           1,
           [](const Shots& s) { EXPECT_EQ(CountActions(*s[0]), 0); }},
          {"speed and critical bonuses are its own",
           {20102, 20103, 20104, 20109},
           Plain,
           1,
           [&](const Shots&) {
             EXPECT_FLOAT_EQ(Own(P::ParamSpeedUp, 1001), V(20102) * 0.01f);
             EXPECT_FLOAT_EQ(Own(P::ParamCriticalUp, 1001), V(20103) * 0.01f);
             EXPECT_FLOAT_EQ(Own(P::ParamCriticalDamageUp, 1001), V(20104) * 0.01f);
             // Row 20109 acts as a switch: it sets the global parameter to 1 instead of writing a
             // percentage from the table.
             EXPECT_FLOAT_EQ(Abilities().GetParam(P::AdvancePoisonKnifeExplodeReinforce), 1);
           }},
      });
}

TEST_F(WeaponAbilitiesTest, VenomKnifePoisonsWithItsRowsNumbers) {
  Reset();
  Acquire({30102});
  auto data = Fire(Cell(1001, Second))[0];
  data->damage = 100;
  data->criticalRatio = 0;
  Enemy& enemy = Tough({0, 4});
  WeaponProjectile* shot = Show(data, "Knife");
  ASSERT_NE(shot, nullptr);
  // One hit is enough to poison, and with a critical ratio of 0 no random draw has to be scripted.
  shot->HitEnemy(enemy);
  ASSERT_EQ(enemy.CountBuffs<PoisonBuff>(), 1);
  const Buff* poison = enemy.Buffs().back();
  EXPECT_EQ(poison->TypeId, PoisonKnife::PoisonKnifeId);
  // The duration is the first number of the venom row.
  EXPECT_FLOAT_EQ(poison->Duration(), V(30102, 0));
}

TEST_F(WeaponAbilitiesTest, Poison) {
  struct Case {
    const char* name;
    int id;
    float damage, interval, duration;  // factors on the bottle's poison
  };
  // Each case changes one factor and leaves the others at 1, so a row that also touched another
  // number of the poison would fail.
  const Case cases[] = {
      {"stronger", 20801, 1 + V(20801) * 0.01f, 1, 1},
      {"faster ticks", 20803, 1, 1 - V(20803) * 0.01f, 1},
      {"longer", 20804, 1, 1, 1 + V(20804) * 0.01f},
  };
  // A default AddPoison gives the base numbers, so the test compares ratios and does not depend on
  // the values themselves.
  const AddPoison plain;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    Acquire({c.id});
    const Shots shots = Fire(Cell(1008));
    ASSERT_EQ(shots.size(), 1u);
    ASSERT_EQ(CountActions<AddPoison>(*shots[0]), 1);
    const auto* poison = dynamic_cast<const AddPoison*>((*shots[0]->projectileActions)[0].get());
    EXPECT_FLOAT_EQ(poison->DamagePercent(), plain.DamagePercent() * c.damage);
    // Faster means a shorter interval, so the percentage is subtracted here while the other two
    // rows add theirs.
    EXPECT_FLOAT_EQ(poison->Interval(), plain.Interval() * c.interval);
    EXPECT_FLOAT_EQ(poison->Duration(), plain.Duration() * c.duration);
  }
  Reset();
  Acquire({20802});
  EXPECT_FLOAT_EQ(Own(P::ParamSpeedUp, 1008), V(20802) * 0.01f);
}

TEST_F(WeaponAbilitiesTest, Shield) {
  RunCases(1011, {
                     {"bounces",
                      {21106},
                      Plain,
                      1,
                      [&](const Shots& s) { EXPECT_EQ(s[0]->bounceCount, WeaponAbility::Rounded(V(21106))); }},
                     {"armour, HP and damage are its own",
                      {21101, 21102, 21107},
                      Plain,
                      1,
                      [&](const Shots&) {
                        EXPECT_FLOAT_EQ(Own(P::ParamArmorPercentUp, 1011), V(21101) * 0.01f);
                        EXPECT_FLOAT_EQ(Own(P::ParamHpUp, 1011), V(21102) * 0.01f);
                        EXPECT_FLOAT_EQ(Own(P::ParamDamageUp, 1011), V(21107) * 0.01f);
                      }},
                 });
}

TEST_F(WeaponAbilitiesTest, ShieldBashDealsAShareOfTheHerosHp) {
  // The expected damages below are worked out for 10 percent.
  ASSERT_EQ(V(21105), 10);
  struct Case {
    int hp;
    int damage;
  };
  // Halves go to the even neighbour: 2.5 becomes 2 but 3.5 becomes 4. 57 gives 5.7 and so 6, and
  // 100 gives exactly 10.
  for (const Case& c : {Case{57, 6}, Case{100, 10}, Case{25, 2}, Case{35, 4}}) {
    SCOPED_TRACE(c.hp);
    Reset();
    // Set before the attack, because the damage is taken from the hero's HP when the shot is
    // prepared.
    Hero()->InitStatus(100, c.hp, 0);
    Acquire({21105, 21106});
    const Shots shots = Fire(Cell(1011));
    EXPECT_EQ(shots[0]->damage, c.damage);
  }
}

TEST_F(WeaponAbilitiesTest, ShieldGuardsStayOnTheHeroUntilSwitchedOff) {
  Reset();
  Acquire({21103, 21104});
  EXPECT_EQ(Hero()->CountBuffs<MeleeModifyDamageBuff>(), 1);
  EXPECT_EQ(Hero()->CountBuffs<RangeModifyDamageBuff>(), 1);
  // Chance 20 %: a draw inside it halves a melee blow, a ranged one is left to its own guard.
  Hero()->InitStatus(1000, 1000, 0);
  // A draw equal to the chance still counts as inside it. The blow of 10 is then halved to 5,
  // which leaves 995 of 1000.
  random_.PushFloat(V(21103) * 0.01f);
  Hero()->TakeDamage(10, true, false);
  EXPECT_EQ(Hero()->GetHp(), 995);
  // The two guards are separate buffs: switching off the melee one must leave the ranged one on
  // the hero.
  Owned(21103)->OnDisable();
  EXPECT_EQ(Hero()->CountBuffs<MeleeModifyDamageBuff>(), 0);
  EXPECT_EQ(Hero()->CountBuffs<RangeModifyDamageBuff>(), 1);
  Owned(21104)->OnDisable();
  EXPECT_EQ(Hero()->CountBuffs<RangeModifyDamageBuff>(), 0);
  // The hero shed its buffs since (a new life): switching off again touches nothing.
  Reset();
  Acquire({21103});
  Hero()->ClearBuffs();
  // The ability gave a buff that the hero no longer has, so taking it back must cope with finding
  // nothing to remove.
  Owned(21103)->OnDisable();
  EXPECT_EQ(Hero()->CountBuffs<MeleeModifyDamageBuff>(), 0);
}

TEST_F(WeaponAbilitiesTest, Shuriken) {
  const int bounce = WeaponAbility::Rounded(V(20301)), splitBounce = WeaponAbility::Rounded(V(20309));
  RunCases(1003,
           {
               {"bounce", {20301}, Plain, 1, [&](const Shots& s) { EXPECT_EQ(s[0]->bounceCount, bounce); }},
               {"split form adds its own bounces",
                {20301, 20309},
                Second,
                1,
                [&](const Shots& s) { EXPECT_EQ(s[0]->bounceCount, bounce + splitBounce); }},
               {"no split bounce in the thunder form",
                {20309},
                First,
                1,
                [](const Shots& s) { EXPECT_EQ(s[0]->bounceCount, 0); }},
               {"split form splits at each bounce",
                {30302},
                Second,
                1,
                [&](const Shots& s) {
                  EXPECT_EQ(s[0]->bounceSpiltCount, WeaponAbility::Rounded(V(30302)));
                  // Splitting costs bounce damage: the same number that sets the split count is
                  // written as a negative percentage, under the split form's own id.
                  EXPECT_FLOAT_EQ(Own(P::ParamBounceDamageUp, ShurikenAbility::SplitShurikenId), -V(30302) * 0.01f);
                }},
               {"split edge raises the split form's bounce damage",
                {20307},
                Plain,
                1,
                [&](const Shots&) {
                  // Written even though the shuriken fired is a plain one, but under the split
                  // form's id. The item's own id, 1003, must stay at 0.
                  EXPECT_FLOAT_EQ(Own(P::ParamBounceDamageUp, ShurikenAbility::SplitShurikenId), V(20307) * 0.01f);
                  EXPECT_FLOAT_EQ(Own(P::ParamBounceDamageUp, 1003), 0);
                }},
               {"volley", {20304}, Plain, 2, [](const Shots& s) { EXPECT_FLOAT_EQ(s[1]->delay, 0.2f); }},
               {"thunder in the thunder form",
                {30301},
                First,
                1,
                [](const Shots& s) { EXPECT_EQ(CountActions<Thunder>(*s[0]), 1); }},
               {"no thunder in the split form",
                {30301},
                Second,
                1,
                [](const Shots& s) { EXPECT_EQ(CountActions(*s[0]), 0); }},
               {"damage and critical chance are its own, thunder's bonuses global",
                {20302, 20303, 20306, 20308},
                Plain,
                1,
                [&](const Shots&) {
                  EXPECT_FLOAT_EQ(Own(P::ParamDamageUp, 1003), V(20302) * 0.01f);
                  EXPECT_FLOAT_EQ(Own(P::ParamCriticalUp, 1003), V(20303) * 0.01f);
                  EXPECT_FLOAT_EQ(Abilities().GetParam(P::AdvanceThunderPossibilityUp), V(20306) * 0.01f);
                  EXPECT_FLOAT_EQ(Abilities().GetParam(P::AdvanceThunderDamageUp), V(20308) * 0.01f);
                }},
           });
}

TEST_F(WeaponAbilitiesTest, ThunderChanceAndDamageTakeTheGlobalBonuses) {
  struct Case {
    const char* name;
    std::vector<int> ids;
    float chance;
    float damage;
  };
  // The bonuses combine differently: the chance bonus is added to the chance, while the damage
  // bonus multiplies the damage.
  const Case cases[] = {
      {"alone", {30301}, V(30301, 0) * 0.01f, V(30301, 1) * 0.01f},
      {"with both bonuses",
       {20306, 20308, 30301},
       V(30301, 0) * 0.01f + V(20306) * 0.01f,
       V(30301, 1) * 0.01f * (1 + V(20308) * 0.01f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    Acquire(c.ids);
    auto data = Fire(Cell(1003, First))[0];
    data->damage = 100;
    // Without a critical ratio there is no critical draw, so the one float pushed per hit goes to
    // the thunder's chance. No bounces keep the shot from going on to another monster.
    data->criticalRatio = 0;
    data->bounceCount = 0;
    // Hands out the first monster again, so both cases strike the same one and do not use up the
    // wave. Its HP is therefore read afresh before each hit.
    next_ = 0;
    Enemy& enemy = Tough({0, 4});
    WeaponProjectile* shot = Show(data, "Shuriken");
    ASSERT_NE(shot, nullptr);
    shot->SetAttackCount(0);
    int hp = enemy.GetHp();
    random_.PushFloat(c.chance + 0.001f);  // just outside the chance: no strike
    shot->HitEnemy(enemy);
    EXPECT_EQ(hp - enemy.GetHp(), 100);
    hp = enemy.GetHp();
    // A draw equal to the chance strikes. The thunder's damage is rounded to the nearest whole
    // number and comes on top of the direct 100.
    random_.PushFloat(c.chance);
    shot->HitEnemy(enemy);
    EXPECT_EQ(hp - enemy.GetHp(), 100 + static_cast<int>(c.damage * 100 + 0.5f));
  }
}

TEST_F(WeaponAbilitiesTest, Wristband) {
  Reset();
  // Both 20601 and 20604 raise the neighbours' damage, and their shares add up, but they share a
  // single common preview.
  Acquire({20601, 20604, 20602, 20603});
  ASSERT_EQ(game_.IntensivePreviewers().size(), 1u);
  EXPECT_EQ(game_.IntensivePreviewers()[0]->itemId, 1006);
  EXPECT_EQ(game_.IntensivePreviewers()[0]->displayId, 0);
  EXPECT_FLOAT_EQ(Neighbour(P::ParamDamageUp, 1006), (V(20601) + V(20604)) * 0.01f);
  EXPECT_FLOAT_EQ(Own(P::ParamHpRegenUp, 1006), V(20602) * 0.01f);
  EXPECT_FLOAT_EQ(Own(P::ParamSpeedUp, 1006), V(20603) * 0.01f);
  // Switched off, the bonuses go back and the preview stays.
  for (int id : {20601, 20604, 20602, 20603}) Owned(id)->OnDisable();
  // Unlike the glove's common preview, the wristband's is not removed when its abilities are
  // switched off.
  EXPECT_EQ(game_.IntensivePreviewers().size(), 1u);
  EXPECT_FLOAT_EQ(Neighbour(P::ParamDamageUp, 1006), 0);
  EXPECT_FLOAT_EQ(Own(P::ParamHpRegenUp, 1006), 0);
  EXPECT_FLOAT_EQ(Own(P::ParamSpeedUp, 1006), 0);
}

// ---- through the cell's own firing ----

TEST_F(WeaponAbilitiesTest, ACellFiresItsVolleysLaterAndTheCoveredAbilityNoLonger) {
  Reset();
  Acquire({21001, 21004});
  // Gives the cell a monster on the field to attack; Execute aims for itself, while Fire is given
  // a target point.
  Tough({0, 0});
  EquippedItem& cell = Cell(1010);
  // Serial ids count downwards and asking for one uses it up. If the call returns -7, the cell's
  // shot gets -8, which is first, and its volley -9, which is first - 1.
  const int first = EntityExtension::GenerateSerialId() - 1;
  cell.Execute();
  // Waits for the volley, the later of the two ids, so that both projectiles can be looked up
  // afterwards.
  StepUntil([&] { return EntityExtension::GetGameEntity(&framework_->Entity(), first - 1) != nullptr; }, 10);
  auto* shot = dynamic_cast<WeaponProjectile*>(EntityExtension::GetGameEntity(&framework_->Entity(), first));
  auto* volley = dynamic_cast<WeaponProjectile*>(EntityExtension::GetGameEntity(&framework_->Entity(), first - 1));
  ASSERT_NE(shot, nullptr);
  ASSERT_NE(volley, nullptr);
  EXPECT_TRUE(shot->Active());
  // The volley is already on the field but stays inactive until its delay has run out, which the
  // next step waits for.
  EXPECT_FALSE(volley->Active());
  EXPECT_TRUE(StepUntil([&] { return volley->Active(); }, 60));
  // Always-back covers the counter: acquiring it switches the counter off.
  Acquire({21002});
  EXPECT_TRUE(Owned(21001)->IsDisable);
  // One Execute counted as one attack, although it sent out two shots.
  EXPECT_EQ(cell.GetStatsDic().GetStats(P::ValueAttackCount), 1);
  const Shots shots = Fire(cell);
  // Fire would have moved the counter to 2 if the covered ability still ran. The shot comes back
  // all the same, now through 21002.
  EXPECT_EQ(cell.GetStatsDic().GetStats(P::ValueAttackCount), 1);
  EXPECT_TRUE(shots[0]->canBack);
}

}  // namespace
}  // namespace ashgrave::testing_field
