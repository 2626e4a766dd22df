// Equipment stats, merge rules and merge effects, worked out inside a battle so that the battle's
// named parameters apply: base stats by base level (single precision, halves to even), the merge
// factors, the flat bonus of item 1001, advanced forms at the top level, neighbour bonuses,
// cooldown and range, the coin bag, the configured highest merge level, merging and advancing.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "framework/DataTableComponent.h"
#include "framework/ProcedureComponent.h"
#include "game/backpack/BackpackHooks.h"
#include "game/backpack/BackpackRig.h"
#include "game/backpack/CommonItem.h"
#include "game/backpack/GameKnapsackSlot.h"
#include "game/backpack/SlotItem.h"
#include "game/battle/GameBase.h"
#include "game/battle/abilities/Constant.h"
#include "game/data/DRAdvancedItem.h"
#include "game/data/RemoteConfigHelper.h"
#include "game/progress/CurrencyData.h"
#include "game/progress/ProgressFixture.h"
#include "game/shell/procedures/ProcedureGame.h"
#include "game/shell/procedures/ProcedureMain.h"
#include "game/shell/procedures/Procedures.h"

namespace ashgrave {
namespace {

using testing_backpack::RowSpec;
namespace P = Constant::Ability;

// The flag self tells whom an item's value serves: true means the item itself, false means the
// items it lies next to. For a global value it is not used.
struct Param {
  std::string_view name;
  int itemId;  // 0: global
  float value;
  bool self = true;
};

// Gives each test a running battle whose parameters it can replace. Most items are made straight
// on scene objects, without a backpack; tests that need cells or records build a knapsack
// themselves.
class ItemRulesTest : public testing_progress::ProgressFixture {
 protected:
  void SetUp() override {
    // The sound combo and the hooks are static and outlive a test, so both are put back before the
    // battle starts.
    CommonItem::ResetMergeSound();
    BackpackHooks::Reset();
    // A first run goes from the menu procedure straight into a battle of chapter level 1.
    ASSERT_TRUE(framework_->Procedure().Initialize(MakeProcedures(), typeid(ProcedureMain)));
    ASSERT_TRUE(framework_->Procedure().StartProcedure());
    engine_.Tick(1.0f / 60);
    engine_.Tick(1.0f / 60);
    ASSERT_NE(ProcedureGame::CurrentGame(), nullptr);
  }
  void TearDown() override {
    // Tests install hooks that capture their own local variables by reference. Those are gone by
    // now, so the hooks are cleared before the shutdown, which could otherwise call into them.
    BackpackHooks::Reset();
    framework_->Procedure().Shutdown();
  }
  AbilityCenter& Abilities() { return ProcedureGame::CurrentGame()->GetAbilityCenter(); }
  // Clears first, so a case sees just the parameters it lists and nothing from the case before.
  void SetParams(const std::vector<Param>& params) {
    Abilities().Clear();
    for (const Param& p : params) {
      if (p.itemId == 0)
        Abilities().AddParam(p.name, p.value);
      else
        Abilities().AddParam(p.name, p.itemId, p.value, p.self);
    }
  }
  void SetBaseLevel(int itemId, int level) { Save().GetData<CurrencyData>()->ItemBaseLevelDic[itemId] = level; }
  const DRAdvancedItem* Advanced(int id) {
    return framework_->DataTable().GetDataTable<DRAdvancedItem>()->GetDataRow(id);
  }
  // Makes an item that is not placed. The checks are EXPECT because ASSERT cannot be used in a
  // function that returns a value. The row stays in rows_, where a test can reach it again through
  // rows_.back(). A spec without an id makes item 1099.
  CommonItem* Make(const RowSpec& spec, int level, const DRAdvancedItem* advanced = nullptr) {
    rows_.push_back(spec.Row());
    EXPECT_NE(rows_.back(), nullptr) << spec.Line();
    auto* item = engine_.GetScene().CreateObject("Item", nullptr, true)->AddComponent<CommonItem>();
    EXPECT_TRUE(item->Init(rows_.back().get(), advanced, level, nullptr, false));
    return item;
  }
  std::vector<std::unique_ptr<DRItem>> rows_;
};

TEST_F(ItemRulesTest, BaseStatsGrowByBaseLevelInSinglePrecisionWithHalvesToEven) {
  struct Case {
    const char* name;
    const char* factor;  // "ItemBaseUpgradeFactor"
    RowSpec row;
    int baseLevel;
    int attack, hp, hpRegen, armor;
    float hpRegenPercent, armorPercent;
  };
  // A stat is multiplied by the factor once for each base level above 1: at level 3 the shares are
  // 3 * 2.25 = 6.75 and 5 * 2.25 = 11.25. With halves to even, 4.5 gives 4, 7.5 gives 8, 10.5
  // gives 10 and 13.5 gives 14. Item 1001 gets 4 on top at level 2, 10 * 1.5 + 4 = 19, and 19 *
  // 1.5 = 28.5 at level 3 goes to 28.
  const Case cases[] = {
      {"base level 1 keeps the row", "1.1", {.attack = 15, .hp = 40, .hpRegen = 3, .armor = 7}, 1, 15, 40, 3, 7, 0, 0},
      // 1.1f * 15 is 16.5 in floats, which goes to the even 16 (17 in doubles or with round-half-up).
      {"single precision", "1.1", {.attack = 15}, 2, 16, 0, 0, 0, 0, 0},
      {"halves to even", "1.5", {.attack = 3, .hp = 5, .hpRegen = 7, .armor = 9}, 2, 4, 8, 10, 14, 0, 0},
      {"shares are not rounded",
       "1.5",
       {.attack = 0, .hpRegenPercent = 3, .armorPercent = 5},
       3,
       0,
       0,
       0,
       0,
       6.75f,
       11.25f},
      {"item 1001 from base level 2", "1.5", {.id = 1001, .attack = 10}, 2, 19, 0, 0, 0, 0, 0},
      {"item 1001 at base level 3", "1.5", {.id = 1001, .attack = 10}, 3, 28, 0, 0, 0, 0, 0},  // 28.5
      {"item 1001 at base level 1", "1.5", {.id = 1001, .attack = 10}, 1, 10, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The factor and the base level have to be in place before the item is made.
    SetConfig("ItemBaseUpgradeFactor", c.factor);
    SetBaseLevel(c.row.id, c.baseLevel);
    const CommonItem* item = Make(c.row, 1);
    EXPECT_EQ(item->BaseAttack(), c.attack);
    EXPECT_EQ(item->BaseHp(), c.hp);
    EXPECT_EQ(item->BaseHpRegen(), c.hpRegen);
    EXPECT_EQ(item->BaseArmor(), c.armor);
    EXPECT_FLOAT_EQ(item->BaseHpRegenPercent(), c.hpRegenPercent);
    EXPECT_FLOAT_EQ(item->BaseArmorPercent(), c.armorPercent);
  }
}

TEST_F(ItemRulesTest, RemoteOverridesReplaceTheRowsStatsButNotTheFlatBonusOfItem1001) {
  ASSERT_TRUE(RemoteConfigHelper::ParseText(
      R"({"rc_is_weapon": "1099|25.5,1001|50", "rc_is_armorhealth": "1099|70", "rc_is_armorvalue": "1099|2|12"})"));
  // Overrides are lists of entries split by commas, each starting with the item id; the last part
  // of an entry is the value, so the armor of item 1099 becomes 12.
  SetConfig("ItemBaseUpgradeFactor", "1.5");
  SetBaseLevel(1099, 1);
  const CommonItem* plain = Make({.attack = 10, .hp = 5, .hpRegenPercent = 1, .armor = 3}, 1);
  EXPECT_EQ(plain->BaseAttack(), 26);  // 25.5 to even
  EXPECT_EQ(plain->BaseHp(), 70);
  EXPECT_EQ(plain->BaseArmor(), 12);
  EXPECT_FLOAT_EQ(plain->BaseHpRegenPercent(), 1);  // no override of that stat: the row's
  SetBaseLevel(1099, 2);
  const CommonItem* grown = Make({.attack = 10, .hp = 5, .armor = 3}, 1);
  // The unrounded 25.5 is what grows. Starting from the rounded 26 would give 39.
  EXPECT_EQ(grown->BaseAttack(), 38);  // 1.5 x 25.5 = 38.25
  EXPECT_EQ(grown->BaseHp(), 105);
  EXPECT_EQ(grown->BaseArmor(), 18);
  // From base level 2 item 1001 grows from its row's attack, override or not.
  SetBaseLevel(1001, 2);
  // The row's 10 gives 10 * 1.5 + 4 = 19. The override of 50 shows at base level 1, in the last
  // check, where there is no growth yet.
  EXPECT_EQ(Make({.id = 1001, .attack = 10}, 1)->BaseAttack(), 19);
  SetBaseLevel(1001, 1);
  EXPECT_EQ(Make({.id = 1001, .attack = 10}, 1)->BaseAttack(), 50);
}

TEST_F(ItemRulesTest, MergeFactorsMultiplyFromTheStartLevelAndAnAdvancedItemCountsAsTheLast) {
  // Running products of the steps 1.5, 1.53, 1.52 and 2: level 3 is 1.5 * 1.53 = 2.295 and level 5
  // is 3.4884 * 2 = 6.9768.
  const float full[] = {1, 1.5f, 2.295f, 3.4884f, 6.9768f};
  for (int level = 1; level <= 5; ++level)
    EXPECT_NEAR(CommonItem::MergeLevelFactorOf(level, 1, false), full[level - 1], 1e-5f);
  // The advanced flag overrides the level: level 2 reads as the last entry of the table.
  EXPECT_NEAR(CommonItem::MergeLevelFactorOf(2, 1, true), 6.9768f, 1e-5f);
  EXPECT_EQ(CommonItem::MergeLevelFactorOf(2, 3, false), 1);  // below the start
  // The step into the start level is included, so from 3 to 4 both 1.53 and 1.52 count. Item 1001
  // needs this: its level 2 value already holds the first step and its bonus, and the rest
  // multiplies from level 3.
  EXPECT_NEAR(CommonItem::MergeLevelFactorOf(4, 3, false), 1.53f * 1.52f, 1e-6f);
  // Levels past the table read as its last level, never past it.
  EXPECT_NEAR(CommonItem::MergeLevelFactorOf(9, 1, false), 6.9768f, 1e-5f);
}

TEST_F(ItemRulesTest, CurrentDamageCombinesFactorsParametersAndNeighbours) {
  // The same form is given to item 1099 as well, since the damage depends on whether an item has a
  // form and not on which one.
  const DRAdvancedItem* knifeForm = Advanced(10011);
  ASSERT_NE(knifeForm, nullptr);
  struct Case {
    const char* name;
    RowSpec row;
    int level;
    bool advanced;
    std::vector<Param> params;
    int damage;
  };
  // Global and own parameters are added before they multiply: 10 * (1 + 0.5 + 0.25) = 17.5, which
  // goes to the even 18. For item 1001 the level 2 value is 19.5, and an advanced one multiplies
  // it by 1.53 * 1.52 * 2 = 4.6512 to 90.7. An item with no attack stays at 0 whatever the
  // parameters say.
  const Case cases[] = {
      {"level 1", {.attack = 100}, 1, false, {}, 100},
      {"level 2", {.attack = 100}, 2, false, {}, 150},
      {"level 3", {.attack = 100}, 3, false, {}, 230},  // 1.5f x 1.53f is 2.2950001f (2.295 in doubles gives 229)
      {"level 4", {.attack = 100}, 4, false, {}, 349},
      {"advanced at level 4", {.attack = 100}, 4, true, {}, 698},
      {"advanced whatever its level", {.attack = 100}, 2, true, {}, 698},
      {"no attack, no damage", {.attack = 0}, 4, false, {{P::ParamDamageUp, 0, 5}}, 0},
      {"item 1001, level 1: the plain rule", {.id = 1001, .attack = 10}, 1, false, {}, 10},
      {"item 1001, level 2: 1.5 x 10 + 4.5", {.id = 1001, .attack = 10}, 2, false, {}, 20},  // 19.5
      {"item 1001, level 3", {.id = 1001, .attack = 10}, 3, false, {}, 30},                  // 19.5 x 1.53
      {"item 1001 advanced", {.id = 1001, .attack = 10}, 4, true, {}, 91},                   // 19.5 x 4.6512
      {"global and own parameter",
       {.attack = 10},
       1,
       false,
       {{P::ParamDamageUp, 0, 0.5f}, {P::ParamDamageUp, 1099, 0.25f}},
       18},  // 17.5
      {"another item's parameter", {.attack = 10}, 1, false, {{P::ParamDamageUp, 1098, 1}}, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetParams(c.params);
    const CommonItem* item = Make(c.row, c.level, c.advanced ? knifeForm : nullptr);
    EXPECT_EQ(item->GetCurrentDamage(), c.damage);
  }
}

TEST_F(ItemRulesTest, NeighbourBonusesCountOncePerDistinctNeighbourKind) {
  // These values carry self = false, so they belong to whatever lies beside items 1201 and 1202,
  // not to those items themselves.
  SetParams({{P::ParamDamageUp, 1201, 0.5f, false},
             {P::ParamDamageUp, 1202, 0.25f, false},
             {P::ParamSpeedUp, 1201, 0.3f, false},
             {P::ParamDamageUp, 0, 10}});  // the global value never adds
  CommonItem* weapon = Make({.id = 1099, .cooldown = 2, .attack = 100}, 1);
  CommonItem* a1 = Make({.id = 1201}, 1);
  CommonItem* a2 = Make({.id = 1201}, 1);
  CommonItem* b = Make({.id = 1202}, 1);
  struct Case {
    std::vector<CommonItem*> neighbours;
    float damageFactor;
    float cooldown;
  };
  // Kinds are told apart by item id: a1 and a2 are both 1201 and give 0.5 together, and adding b
  // gives 0.75. The speed value of 0.3 shortens the cooldown to 2 * (1 - 0.3) = 1.4, also just
  // once; 1202 has no speed value, so b leaves it at 2.
  const Case cases[] = {
      {{}, 0, 2}, {{a1}, 0.5f, 1.4f}, {{a1, a2}, 0.5f, 1.4f}, {{a1, b, a2}, 0.75f, 1.4f}, {{b}, 0.25f, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.neighbours.size());
    // Takes the neighbours of the previous case out before the new ones go in. In the first round
    // the weapon is not settled yet, and the call does no harm.
    weapon->OnUnsettleItem();
    weapon->OnSettleItem(c.neighbours);
    EXPECT_FLOAT_EQ(weapon->GetSurroundIntensiveFactor(P::ParamDamageUp), c.damageFactor);
    EXPECT_FLOAT_EQ(weapon->Cooldown(), c.cooldown);
  }
  // A neighbour that settles next to the weapon updates the weapon's cooldown too.
  weapon->OnUnsettleItem();
  // Settles the weapon with no neighbours, so that its cooldown can change only through a1.
  weapon->OnSettleItem({});
  // Settling a1 also enters it in the weapon's list and works out the weapon's cooldown again;
  // leaving undoes both.
  a1->OnSettleItem({weapon});
  EXPECT_FLOAT_EQ(weapon->Cooldown(), 1.4f);
  a1->OnUnsettleItem();
  EXPECT_FLOAT_EQ(weapon->Cooldown(), 2);
}

TEST_F(ItemRulesTest, CooldownIsClampedAndRangeAddsFlatAndShare) {
  struct Case {
    float speedUp;
    float cooldown;
  };
  // The speed share is held between 0 and 0.8. Both 0.9 and 1.5 stop at 2 * 0.2 = 0.4, so a
  // cooldown cannot reach zero, and a negative share does not lengthen it.
  for (const Case& c : {Case{0, 2}, Case{0.3f, 1.4f}, Case{0.9f, 0.4f}, Case{1.5f, 0.4f}, Case{-0.5f, 2}}) {
    SCOPED_TRACE(c.speedUp);
    SetParams({{P::ParamSpeedUp, 0, c.speedUp}});
    EXPECT_FLOAT_EQ(Make({.cooldown = 2}, 1)->Cooldown(), c.cooldown);
  }
  // Global and own flat values add up to 1 + 0.5 = 1.5. The share multiplies the row's range
  // alone, 5 * 1.5 = 7.5, and the flat part comes on top unscaled, for 9 in all.
  SetParams({{P::ParamRangeUp, 0, 1}, {P::ParamRangeUp, 1099, 0.5f}, {P::ParamRangePercentUp, 1099, 0.5f}});
  EXPECT_FLOAT_EQ(Make({.range = 5}, 1)->Range(), 1.5f + 1.5f * 5);
}

TEST_F(ItemRulesTest, HealthRegenerationAndArmour) {
  struct Case {
    const char* name;
    RowSpec row;
    int level;
    std::vector<Param> params;
    int hp, hpRegen, armor;
    float hpRegenPercent, armorPercent;
    int regenCombine, armorCombine;  // with a hero of 150 HP
  };
  // Flat stats grow with the merge level, 100 * 2.295 = 229.5 at level 3. Shares do not: at level
  // 4 the row's 2 and 4 are read as percent and multiplied by 1.5, which gives 0.03 and 0.06. The
  // regeneration-share parameter of 5 has no effect there. The combined values are the flat stat
  // together with the share of the hero's HP: 150 * 0.03 = 4.5, to even 4, and 150 * 0.06 = 9.
  const Case cases[] = {
      {"level 2", {.hp = 100, .hpRegen = 3, .armor = 5}, 2, {}, 150, 4, 8, 0, 0, 4, 8},  // 4.5 and 7.5 to even
      {"level 3 and parameters",
       {.hp = 100, .hpRegen = 2, .armor = 5},
       3,
       {{P::ParamHpUp, 0, 0.1f}, {P::ParamHpRegenUp, 0, 1}, {P::ParamArmorUp, 1099, 1}},
       252,  // 1.1 x 229.5
       9,    // 2 x 4.59
       23,   // 2 x 11.475
       0,
       0,
       9,
       23},
      // Both shares grow with the armour-share parameter.
      {"shares",
       {.hpRegenPercent = 2, .armorPercent = 4},
       4,
       {{P::ParamArmorPercentUp, 0, 0.5f}, {P::ParamHpRegenPercentUp, 0, 5}},
       0,
       0,
       0,
       0.03f,
       0.06f,
       4,
       9},  // 4.5 and 9
      {"nothing to give", {.attack = 10}, 4, {{P::ParamHpUp, 0, 1}}, 0, 0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetParams(c.params);
    const CommonItem* item = Make(c.row, c.level);
    EXPECT_EQ(item->GetCurrentHp(), c.hp);
    EXPECT_EQ(item->GetCurrentHpRegen(), c.hpRegen);
    EXPECT_EQ(item->GetCurrentArmor(), c.armor);
    EXPECT_FLOAT_EQ(item->GetCurrentHpRegenPercent(), c.hpRegenPercent);
    EXPECT_FLOAT_EQ(item->GetCurrentArmorPercent(), c.armorPercent);
    EXPECT_EQ(item->GetCurrentHpRegenCombine(150), c.regenCombine);
    EXPECT_EQ(item->GetCurrentArmorCombine(150), c.armorCombine);
  }
  // The critical parameter is added to the row's chance instead of multiplying it: 0.05 + 0.1 =
  // 0.15.
  SetParams({{P::ParamCriticalUp, 0, 0.1f}});
  EXPECT_FLOAT_EQ(Make({.critical = 0.05f}, 1)->GetCurrentCritical(), 0.15f);
}

TEST_F(ItemRulesTest, OutsideABattleTheParametersReadZero) {
  SetParams({{P::ParamDamageUp, 0, 1}, {P::ParamSpeedUp, 0, 0.5f}});
  // Ending the procedure takes the battle away together with its parameters. Were they still read,
  // the damage would be 30 and the cooldown 1. The merge factor does not depend on the battle, so
  // 10 * 1.5 = 15 remains.
  framework_->Procedure().Shutdown();
  ASSERT_EQ(ProcedureGame::CurrentGame(), nullptr);
  const CommonItem* item = Make({.cooldown = 2, .attack = 10}, 2);
  EXPECT_EQ(item->GetCurrentDamage(), 15);
  EXPECT_FLOAT_EQ(item->Cooldown(), 2);
}

TEST_F(ItemRulesTest, TheCoinBagGivesNoStatsAndPaysByItsMergeLevel) {
  // Uses the row of the real item table instead of one built from a spec, which is why the items
  // below are made without Make.
  const DRItem* bag = framework_->DataTable().GetDataTable<DRItem>()->GetDataRow(1000);
  ASSERT_NE(bag, nullptr);
  // Parameters that would double a stat, to show that they do not turn a missing one into
  // something.
  SetParams({{P::ParamDamageUp, 0, 1}, {P::ParamHpUp, 0, 1}});
  const int pays[] = {5, 10, 20, 40};
  for (int level = 1; level <= 4; ++level) {
    auto* item = engine_.GetScene().CreateObject("Bag", nullptr, true)->AddComponent<CommonItem>();
    ASSERT_TRUE(item->Init(bag, nullptr, level, nullptr, false));
    EXPECT_EQ(item->GetCurrentDamage(), 0);
    EXPECT_EQ(item->GetCurrentHp(), 0);
    EXPECT_EQ(item->GetCurrentArmorCombine(100), 0);
    EXPECT_EQ(ConfigHelper::getCoinBagByMergeLevel(item->MergeLevel()), pays[level - 1]);
    EXPECT_EQ(item->IsFullLevel(), level == 4);
  }
  // A level beyond the four paying ones yields 0, not the highest pay.
  EXPECT_EQ(ConfigHelper::getCoinBagByMergeLevel(5), 0);
}

TEST_F(ItemRulesTest, TheHighestMergeLevelIsTheConfiguredOneAtMostTheFactorTable) {
  struct Case {
    const char* configured;
    int highest;
  };
  // The factor table has five levels, so a configured 9 is cut to 5. Without the cut an item could
  // reach a level that has no factor of its own.
  for (const Case& c : {Case{"4", 4}, Case{"3", 3}, Case{"5", 5}, Case{"9", 5}}) {
    SCOPED_TRACE(c.configured);
    SetConfig("MergeLevelMax", c.configured);
    CommonItem* item = Make({}, 1);
    EXPECT_EQ(CommonItem::MergeLevelMax(), c.highest);
    EXPECT_FALSE(item->IsFullLevel());
    // An item above the highest level is refused where it is made.
    eng::LogCapture capture;
    // Made by hand because Make expects Init to succeed. The row is the one that the Make above
    // has just stored.
    auto* above = engine_.GetScene().CreateObject("Item", nullptr, true)->AddComponent<CommonItem>();
    EXPECT_FALSE(above->Init(rows_.back().get(), nullptr, c.highest + 1, nullptr, false));
    EXPECT_TRUE(capture.Has(eng::LogLevel::Error, "创建物品失败,等级[" + std::to_string(c.highest + 1) + "]无效"));
    auto* top = engine_.GetScene().CreateObject("Item", nullptr, true)->AddComponent<CommonItem>();
    // The highest level itself is still accepted, so the limit is inclusive.
    ASSERT_TRUE(top->Init(rows_.back().get(), nullptr, c.highest, nullptr, false));
    EXPECT_TRUE(top->IsFullLevel());
  }
}

TEST_F(ItemRulesTest, MergeRules) {
  const DRAdvancedItem* form = Advanced(10011);
  // Item 1099 has base level 3, so a row that unlocks its advanced forms at 3 may merge at the top
  // level and one that unlocks them at 4 may not.
  SetBaseLevel(1099, 3);
  struct Case {
    const char* name;
    RowSpec a, b;
    int levelA, levelB;
    bool advancedA, advancedB;
    bool canMerge;
  };
  // Below the top level the same id and the same merge level are enough. At the top level, 4 here,
  // a merge means advancing, so the row must have an unlock level and the base level must have
  // reached it. One advanced item in the pair is enough to rule the merge out.
  const Case cases[] = {
      {"equal below the top", {}, {}, 2, 2, false, false, true},
      {"other level", {}, {}, 2, 3, false, false, false},
      {"other item", {}, {.id = 1098}, 2, 2, false, false, false},
      {"top level, never advances", {}, {}, 4, 4, false, false, false},
      {"top level, base level too low", {.unlockAdvanced = 4}, {.unlockAdvanced = 4}, 4, 4, false, false, false},
      {"top level, base level reached", {.unlockAdvanced = 3}, {.unlockAdvanced = 3}, 4, 4, false, false, true},
      {"an advanced item", {.unlockAdvanced = 3}, {.unlockAdvanced = 3}, 4, 4, false, true, false},
      {"advanced items never merge", {.unlockAdvanced = 3}, {.unlockAdvanced = 3}, 4, 4, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CommonItem* a = Make(c.a, c.levelA, c.advancedA ? form : nullptr);
    CommonItem* b = Make(c.b, c.levelB, c.advancedB ? form : nullptr);
    EXPECT_EQ(a->CanMerge(b), c.canMerge);
  }
  EXPECT_FALSE(Make({}, 1)->CanMerge(nullptr));
}

TEST_F(ItemRulesTest, AnEqualItemMustFillEveryCellToBeMergedInto) {
  GameKnapsack* knapsack = testing_backpack::MakeKnapsack(engine_.GetScene());
  knapsack->InitKnapsack({5, 7}, {});
  rows_.push_back(RowSpec{.slots = "0,0|0,1"}.Row());
  // All three share one row and level 2, below the top, so they could merge as a pair, and what
  // decides below is just which cells are asked about.
  auto spawn = [&] { return knapsack->SpawnEquipmentItem(*rows_.back(), nullptr, 2, false); };
  CommonItem* target = spawn();
  CommonItem* other = spawn();
  CommonItem* dragged = spawn();
  GameKnapsackSlot* c1 = knapsack->SlotAt({1, 1});
  GameKnapsackSlot* c2 = knapsack->SlotAt({1, 2});
  GameKnapsackSlot* c3 = knapsack->SlotAt({3, 3});
  target->ApplyToKnapsackSlot(std::vector{c1, c2});
  // Takes a single cell although its shape has two: the check looks at the cells it is given and
  // at what stands on them.
  other->ApplyToKnapsackSlot(std::vector{c3});
  EXPECT_TRUE(dragged->ComparisonItem(std::vector{c1, c2}));
  EXPECT_FALSE(dragged->ComparisonItem(std::vector{c1, knapsack->SlotAt({2, 2})}));  // one cell empty
  EXPECT_FALSE(dragged->ComparisonItem(std::vector{c1, c3}));                        // two items
  // An empty footprint does not count as completely filled.
  EXPECT_FALSE(dragged->ComparisonItem(std::vector<GameKnapsackSlot*>{}));
}

TEST_F(ItemRulesTest, MergesWithinTwoAndAHalfSecondsClimbTheSoundCombo) {
  struct Step {
    float wait;
    int sound;
  };
  // The waits are the time since the previous merge. A gap of 2.4 s continues the combo and one of
  // exactly 2.5 s starts it again at the first sound. The combo stops at the fourth sound, so the
  // merge after 0.1 s repeats 10038.
  const Step steps[] = {{0, 10035}, {1, 10036}, {1, 10037}, {2.4f, 10038}, {0.1f, 10038}, {2.5f, 10035}, {1, 10036}};
  for (const Step& s : steps) {
    engine_.Tick(s.wait);
    CommonItem::PlayUpgradeSound();
    EXPECT_EQ(CommonItem::LastMergeSoundId(), s.sound) << "after " << s.wait;
  }
}

TEST_F(ItemRulesTest, UpgradesToLevelThreeAndUpAndEveryAdvanceSaveTheBattle) {
  int saves = 0;
  std::vector<int> abilities;
  // Counts the saves and collects the abilities instead of doing the real work; both lambdas write
  // to locals of this test.
  BackpackHooks::SaveLevelRecord = [&] { ++saves; };
  BackpackHooks::AddAbility = [&](int id) { abilities.push_back(id); };
  CommonItem* item = Make({.id = 1001, .advanced = "10011,10012"}, 1);
  item->Upgrade();
  EXPECT_EQ(item->MergeLevel(), 2);
  // Reaching level 2 does not save. Levels 3 and 4 save once each, which makes the 2 expected
  // below.
  EXPECT_EQ(saves, 0);
  item->Upgrade();
  item->Upgrade();
  EXPECT_EQ(item->MergeLevel(), 4);
  EXPECT_EQ(saves, 2);
  // Advancing keeps the merge level, saves once more and adds the ability named in the form's row.
  EXPECT_TRUE(item->Advance(10012));
  EXPECT_TRUE(item->IsAdvanced());
  EXPECT_EQ(item->AdvancedConfig()->Id(), 10012);
  EXPECT_EQ(item->MergeLevel(), 4);
  EXPECT_EQ(saves, 3);
  EXPECT_EQ(abilities, (std::vector<int>{Advanced(10012)->Ability()}));
  // An id without a row changes nothing.
  eng::LogCapture capture;
  // The lookup fails before anything is changed, so the old form stays and nothing is saved.
  EXPECT_FALSE(item->Advance(4242));
  EXPECT_EQ(item->AdvancedConfig()->Id(), 10012);
  EXPECT_EQ(saves, 3);
  // Its record names the form; placed pieces write their cells.
  const ItemRecord record = item->ToItemRecord();
  EXPECT_EQ(record.ItemId, 1001);
  EXPECT_EQ(record.MergeLevel, 4);
  EXPECT_EQ(record.AdvancedId, 10012);
  // The item was made without a backpack and stands on no cells, so the record has no cell list at
  // all, not an empty one.
  EXPECT_FALSE(record.UnitPoints.has_value());
}

TEST_F(ItemRulesTest, RecordsOfPlacedItemsAndPieces) {
  GameKnapsack* knapsack = testing_backpack::MakeKnapsack(engine_.GetScene());
  knapsack->InitKnapsack({5, 7}, {});
  rows_.push_back(RowSpec{.slots = "0,0|1,0"}.Row());
  CommonItem* item = knapsack->SpawnEquipmentItem(*rows_.back(), nullptr, 3, true);
  item->ApplyToKnapsackSlot(std::vector{knapsack->SlotAt({2, 2}), knapsack->SlotAt({3, 2})});
  // The fields are the cells, the item id, the merge level, the id of the advanced form (0 for
  // none) and the flag passed when spawning.
  EXPECT_EQ(item->ToItemRecord(), (ItemRecord{std::vector<Int2>{{2, 2}, {3, 2}}, 1099, 3, 0, true}));
  // For a piece the level is the index of its shape, here 5, and it is recorded in the merge level
  // field with item id 0.
  SlotItem* piece = knapsack->SpawnSlotItem(5, false);
  piece->ApplyToKnapsackSlot(std::vector{knapsack->SlotAt({0, 0})});
  // A piece reserves cells and does not fill them; its record leaves the cells out, and Release
  // gives the reservation up.
  EXPECT_TRUE(knapsack->SlotAt({0, 0})->IsReserve());
  EXPECT_EQ(piece->ToItemRecord(), (ItemRecord{std::nullopt, 0, 5, 0, false}));
  piece->Release();
  EXPECT_FALSE(knapsack->SlotAt({0, 0})->IsReserve());
  // A shape index outside the table, and an unknown item, make nothing.
  eng::LogCapture capture;
  // Item id 0 asks for a piece, so the third argument is read as a shape index here and as a merge
  // level in the calls below. A merge level of 0 is refused as well.
  EXPECT_EQ(knapsack->CreateItem(0, 0, 7, false), nullptr);
  EXPECT_EQ(knapsack->CreateItem(424242, 0, 1, false), nullptr);
  EXPECT_EQ(knapsack->CreateItem(1001, 0, 0, false), nullptr);
  EXPECT_TRUE(capture.Has(eng::LogLevel::Error, "生成背包格失败,index:7"));
  EXPECT_TRUE(capture.Has(eng::LogLevel::Error, "生成物品失败,未找到编号为424242的物品"));
  // An advanced id that is not one of the row's two forms is ignored.
  auto* plain = dynamic_cast<CommonItem*>(knapsack->CreateItem(1001, 10021, 4, false));
  ASSERT_NE(plain, nullptr);
  EXPECT_FALSE(plain->IsAdvanced());
  auto* formed = dynamic_cast<CommonItem*>(knapsack->CreateItem(1001, 10011, 4, false));
  ASSERT_NE(formed, nullptr);
  EXPECT_TRUE(formed->IsAdvanced());
}

}  // namespace
}  // namespace ashgrave
