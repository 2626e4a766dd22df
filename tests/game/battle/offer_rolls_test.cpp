// The battle's draws with a scripted random source: offer sets, expansion pieces, level-up ability
// offers, the refresh price, a round's coins and the HP-loss boost. Each case pins the draws it
// makes, in order; a draw too many or too few leaves the script unfinished or runs past it.

#include <gtest/gtest.h>

#include <array>

#include "engine/Log.h"
#include "game/battle/BattleStandIns.h"
#include "game/battle/CommonGame.h"
#include "game/battle/abilities/Constant.h"
#include "game/data/DRAbility.h"
#include "game/data/DRRound.h"
#include "game/progress/GameProgressData.h"
#include "game/progress/LevelRecordData.h"
#include "game/progress/PersistentDataComponent.h"
#include "game/progress/ProgressFixture.h"

namespace ashgrave::testing_battle {
namespace {

class ScriptedSpawner final : public IEnemySpawner {
 public:
  void StartSpawn(const std::vector<int>& m, const std::vector<int>&, eng::Vector2 d) override {
    monsters = m;
    difficulty = d;
  }
  void StopSpawn() override {}
  void PauseAction() override {}
  bool Complete() const override { return complete; }
  void ResetComplete() override { complete = false; }
  bool LastRoundHasBoss() const override { return boss; }
  float GetDeathEnemyPercent() const override { return 0; }
  eng::Vector2 GetLastDeathEnemyPosition() const override { return {}; }
  bool complete = false;
  bool boss = false;
  std::vector<int> monsters;
  eng::Vector2 difficulty;
};

class Scene final : public ILevelScene {
 public:
  void LoadLevel(const std::string&, std::function<void()> done) override {
    if (deferLoad)
      pendingLoad = std::move(done);
    else
      done();
  }
  bool deferLoad = false;
  std::function<void()> pendingLoad;
  void Clear() override {}
  void HideMergeLine() override {}
  IPlayer* GetPlayer() override { return &player; }
  IEnemySpawner* GetEnemySpawner() override { return &spawner; }
  StandInPlayer player;
  ScriptedSpawner spawner;
};

// A backpack with the items a test places; an upgrade raises the merge level, full at 4.
class ListedKnapsack final : public IKnapsack {
 public:
  std::vector<Int2> ActiveGridUnitPoints() const override { return {{0, 0}}; }
  std::vector<ItemRecord> EquippedItemRecords() const override { return {}; }
  std::vector<ItemRecord> IdleItemRecords() const override { return {}; }
  std::vector<PlacedItemView> PlacedItems() const override { return items; }
  void UpgradeItem(int index) override {
    PlacedItemView& item = items[static_cast<size_t>(index)];
    item.isFullLevel = ++item.mergeLevel >= 4;
  }
  void OnItemsUpgraded(const std::vector<int>& indices) override { upgraded = indices; }
  void SetItems(const std::vector<Int2>&) override {}
  void RefreshItems(bool, bool, bool) override {}
  void InitFormRecord(const LevelRecordData&) override {}
  std::vector<PlacedItemView> items;
  std::vector<int> upgraded;
};

class FormWithKnapsack final : public IGameForm {
 public:
  void RefreshExpLevel(int, int, int) override {}
  void RefreshSliverCoin(int, int) override {}
  void RefreshPlayerHealth(int, int, int) override {}
  void RefreshRound(int, int) override {}
  void StartBackpack(bool, bool) override {}
  void StartBattle() override {}
  void Pause() override {}
  void PlayChestAnimation(eng::Vector2) override {}
  void ShowBossTitle() override {}
  IKnapsack* Knapsack() override { return &knapsack; }
  ListedKnapsack knapsack;
};

class CoinFlights final : public IEffects {
 public:
  void PlayGoldenCoin(eng::Vector2 from, int count, float radius) override {
    flights.push_back({from.x, static_cast<float>(count), radius});
  }
  void HideAllEntities() override {}
  std::vector<std::array<float, 3>> flights;
};

class OfferRollsTest : public testing_progress::ProgressFixture {
 protected:
  // Level 1 with the loadout Knife (a weapon) and Glove; it runs at once on the fakes.
  void StartLevel(std::vector<int> loadout = {1001, 1005}) {
    GameProgressData& progress = *Save().GetData<GameProgressData>();
    progress.EquippedEquipments = std::move(loadout);
    game_.SetSeams({&scene_, nullptr, nullptr, &form_});
    random_.PushInt(2);  // two chances of the HP-loss boost
    game_.Initialize(GameMode::CommonMode, 1);
    ASSERT_EQ(game_.GetState(), GameStates::Running);
    ASSERT_EQ(random_.PendingInts(), 0u);
  }
  void Floats(std::initializer_list<float> values) {
    for (float v : values) random_.PushFloat(v);
  }
  void Ints(std::initializer_list<int> values) {
    for (int v : values) random_.PushInt(v);
  }
  void ExpectScriptUsed() {
    EXPECT_EQ(random_.PendingFloats(), 0u);
    EXPECT_EQ(random_.PendingInts(), 0u);
  }
  // A wave that ends with the hero at `hp` of 100.
  int PlayWave(int hp) {
    const int before = game_.SliverCoin();
    game_.StartBattle();
    scene_.player.hp = hp;
    scene_.spawner.complete = true;
    game_.OnUpdate(0.02f, 0.02f);
    scene_.spawner.complete = false;
    return game_.SliverCoin() - before;
  }

  Scene scene_;
  StandInGameForm form_;
  CommonGame game_;
};

TEST_F(OfferRollsTest, TheBattleRunsOnceBothTheFormAndTheSceneHaveLoaded) {
  // The battle form here is there at once; the scene comes later.
  scene_.deferLoad = true;
  game_.SetSeams({&scene_, nullptr, nullptr, &form_});
  game_.Initialize(GameMode::CommonMode, 1);
  EXPECT_EQ(game_.GetState(), GameStates::NotStart);
  EXPECT_EQ(game_.Round(), 0);
  ASSERT_TRUE(scene_.pendingLoad);
  scene_.pendingLoad();
  EXPECT_EQ(game_.GetState(), GameStates::Running);
  EXPECT_EQ(game_.Round(), 1);
  EXPECT_EQ(scene_.player.Hp(), 100);
  // A late second completion changes nothing.
  game_.StepLoadComplete("LoadLevelScene");
  EXPECT_EQ(game_.Round(), 1);
}

TEST_F(OfferRollsTest, AWaveHandsTheRoundsMonstersAndTheLevelsDifficultyToTheSpawner) {
  StartLevel();
  game_.StartBattle();
  EXPECT_EQ(scene_.spawner.monsters, std::vector<int>{1001});
  // Level 1's first stage (3.5, 5.5) in round 1: 1 + 3.5 x (1 - 2) %, 1 + 5.5 x 0 %.
  EXPECT_FLOAT_EQ(scene_.spawner.difficulty.x, 0.965f);
  EXPECT_FLOAT_EQ(scene_.spawner.difficulty.y, 1.0f);

  // A round without its row spawns nothing, and says so.
  ReplaceTable<DRRound>({});
  scene_.spawner.monsters.clear();
  scene_.spawner.complete = true;
  game_.OnUpdate(0.02f, 0.02f);
  game_.StartBackpack(false, true, false);
  eng::LogCapture log;
  game_.StartBattle();
  EXPECT_TRUE(log.Has(eng::LogLevel::Error, "无效的波次id：1000102"));
  EXPECT_TRUE(scene_.spawner.monsters.empty());
}

PlacedItemView Placed(int id, int level, bool fullLevel, bool weapon, bool commonItem, eng::Vector2 at) {
  PlacedItemView view;
  view.itemId = id;
  view.mergeLevel = level;
  view.isFullLevel = fullLevel;
  view.isWeapon = weapon;
  view.isCommonItem = commonItem;
  view.worldPosition = at;
  return view;
}

TEST_F(OfferRollsTest, CoinBagsPayByMergeLevelHalfASecondIntoANewRound) {
  FormWithKnapsack form;
  CoinFlights effects;
  form.knapsack.items = {Placed(1000, 1, false, false, true, {1, 0}), Placed(1001, 3, false, true, true, {2, 0}),
                         Placed(1000, 3, false, false, true, {3, 0})};
  game_.SetSeams({&scene_, &effects, nullptr, &form});
  game_.Initialize(GameMode::CommonMode, 1);
  ASSERT_EQ(game_.GetState(), GameStates::Running);
  clock_.AdvanceMs(400);
  engine_.Tick(0.4f);
  EXPECT_EQ(game_.SliverCoin(), 0);
  EXPECT_FALSE(Save().GetData<LevelRecordData>()->HasBattle);
  clock_.AdvanceMs(200);
  engine_.Tick(0.2f);
  EXPECT_EQ(game_.SliverCoin(), 5 + 20) << "CoinBagMap 5|10|20|40";
  ASSERT_EQ(effects.flights.size(), 2u);
  EXPECT_EQ(effects.flights[1], (std::array<float, 3>{3, 7, 0.5f}));
  EXPECT_TRUE(Save().GetData<LevelRecordData>()->HasBattle) << "the battle is saved after the payout";
}

TEST_F(OfferRollsTest, RandomUpgradeRaisesPlacedItemsUntilNoneCanRise) {
  FormWithKnapsack form;
  form.knapsack.items = {Placed(1001, 3, false, true, true, {}), Placed(1005, 4, true, false, true, {}),
                         Placed(0, 1, false, false, false, {})};
  game_.SetSeams({&scene_, nullptr, nullptr, &form});
  game_.Initialize(GameMode::CommonMode, 1);
  // Only the knife can rise (the glove is full, the piece is no item); at 4 it is full too.
  Ints({0});
  game_.RandomUpgradeItem(3);
  EXPECT_EQ(form.knapsack.items[0].mergeLevel, 4);
  EXPECT_EQ(form.knapsack.upgraded, std::vector<int>{0});
  ExpectScriptUsed();
}

TEST_F(OfferRollsTest, TheLevelBuildsThePoolAndItsChances) {
  StartLevel();
  const std::vector<Int2> pool = game_.EquippedItemPool();
  ASSERT_EQ(pool.size(), 3u);
  EXPECT_EQ(pool[0], (Int2{1001, 100}));
  EXPECT_EQ(pool[1], (Int2{1005, 100}));
  EXPECT_EQ(pool[2], (Int2{1000, 50})) << "the coin bag's weight is WalletWeightFactor x 100";
  EXPECT_EQ(game_.EquippedWeaponItems(), std::vector<int>{1001});
  EXPECT_FLOAT_EQ(game_.BaseGenerateSlotProbability(), 0.3f);
  EXPECT_FLOAT_EQ(game_.BaseEquipUpgradeProbability(), 0.1f);
  EXPECT_FLOAT_EQ(game_.BaseCommonAbilityProbability(), 0.4f);
}

struct ItemsCase {
  const char* name;
  bool mustHasTwoLevel;
  bool mustHasSlot;
  std::vector<float> floats;
  std::vector<int> ints;
  std::vector<Int2> expected;
};

TEST_F(OfferRollsTest, RandomItemsDrawsInOrder) {
  const std::vector<ItemsCase> cases = {
      // r 0.1 < 0.3: a piece is due. The weapon first (no weapon placed, so the loadout's), level 2
      // at 0.95 > 0.9; s 0.7 places the piece, 2 cells at v 0.6, shape 2; the coin bag at 210 of 250.
      {"piece in the middle",
       false,
       false,
       {0.1f, 0.2f, 0.9f, 0.95f, 0.7f, 0.6f, 0.1f, 0.5f},
       {0, 2, 210},
       {{1001, 2}, {0, 2}, {1000, 1}}},
      // Every s below 0.5: the piece comes last; v 0 gives one cell, shape 0 without a draw.
      {"piece last",
       false,
       false,
       {0.0f, 0.1f, 0.9f, 0.0f, 0.1f, 0.0f, 0.1f, 0.0f},
       {0, 0},
       {{1001, 1}, {1001, 1}, {0, 0}}},
      // No piece at r 0.99, but one is forced; s 0.6 places it first, one cell at v 0.
      {"forced piece",
       false,
       true,
       {0.99f, 0.6f, 0.0f, 0.1f, 0.9f, 0.0f, 0.1f, 0.0f},
       {0, 0},
       {{0, 0}, {1001, 1}, {1001, 1}}},
      // No level 2 rolled: one of the three items, chosen uniformly, gets it.
      {"two-level given",
       true,
       false,
       {0.99f, 0.1f, 0.9f, 0.0f, 0.1f, 0.0f, 0.1f, 0.0f},
       {0, 150, 220, 1},
       {{1001, 1}, {1005, 2}, {1000, 1}}},
      // A level 2 already rolled: nothing more is drawn.
      {"two-level rolled",
       true,
       false,
       {0.99f, 0.1f, 0.9f, 0.95f, 0.1f, 0.0f, 0.1f, 0.0f},
       {0, 150, 220},
       {{1001, 2}, {1005, 1}, {1000, 1}}},
  };
  for (const ItemsCase& c : cases) {
    SCOPED_TRACE(c.name);
    StartLevel();
    for (float v : c.floats) random_.PushFloat(v);
    for (int v : c.ints) random_.PushInt(v);
    EXPECT_EQ(game_.RandomItems(3, 1, c.mustHasTwoLevel, c.mustHasSlot, {0, 0}), c.expected);
    ExpectScriptUsed();
  }
}

TEST_F(OfferRollsTest, RandomSlotWeighsTheCellCountsAndDrawsTheShape) {
  StartLevel();
  struct Case {
    Int2 range;
    float v;
    std::vector<int> ints;
    Int2 expected;
  };
  // Weights 0.5, 0.35, 0.15 for 1, 2, 3 cells.
  const std::vector<Case> cases = {
      {{1, 3}, 0.5f, {}, {0, 0}},    // on the first weight's edge: one cell
      {{1, 3}, 0.86f, {5}, {0, 5}},  // past 0.85: three cells, shapes 3..6
      {{2, 3}, 0.35f, {1}, {0, 1}},  // two cells, shapes 1..2
      {{2, 2}, -1, {2}, {0, 2}},     // a fixed count draws no weight
      {{3, 1}, -1, {}, {0, 0}},      // inverted: one cell
  };
  for (const Case& c : cases) {
    if (c.v >= 0) random_.PushFloat(c.v);
    for (int v : c.ints) random_.PushInt(v);
    EXPECT_EQ(game_.RandomSlot(c.range), c.expected) << c.range.x << "-" << c.range.y;
    ExpectScriptUsed();
  }
}

TEST_F(OfferRollsTest, RandomItemByWeightPicksTheFirstRunningSumAboveTheDraw) {
  StartLevel();
  const std::vector<Int2> pool = {{1, 10}, {2, 0}, {3, 5}};
  for (auto [draw, id] : std::vector<std::pair<int, int>>{{0, 1}, {9, 1}, {10, 3}, {14, 3}}) {
    random_.PushInt(draw);
    EXPECT_EQ(game_.RandomItemByWeight(pool), id) << draw;
  }
  // An empty pool offers nothing instead of failing.
  EXPECT_EQ(game_.RandomItemByWeight({}), 0);
}

TEST_F(OfferRollsTest, TheRefreshPriceFallsWithItsParameterToAFloorOfThree) {
  StartLevel();
  float given = 0;
  for (auto [down, price] : std::vector<std::pair<float, int>>{{0, 15}, {0.2f, 12}, {0.5f, 8}, {0.9f, 3}, {1.5f, 3}}) {
    game_.GetAbilityCenter().AddParam(Constant::Ability::ParamRefreshPriceDown, down - given);
    given = down;
    EXPECT_EQ(game_.GetRefreshCoinPrice(), price) << down;
  }
}

TEST_F(OfferRollsTest, APaidRefreshTakesOnlyWhatCanBePaid) {
  StartLevel();
  game_.AddSliverCoin(20);
  EXPECT_TRUE(game_.ConsumeSliverCoinByRefresh());
  EXPECT_EQ(game_.SliverCoin(), 5);
  EXPECT_FALSE(game_.ConsumeSliverCoinByRefresh());
  EXPECT_EQ(game_.SliverCoin(), 5);
}

TEST_F(OfferRollsTest, ARoundPaysTenOrTwentyAndItsCoinBonusRoundedHalfToEven) {
  struct Case {
    float coinUp;
    bool boss;
    int coins;
  };
  for (const Case& c : std::vector<Case>{
           {0, false, 10}, {0, true, 20}, {2.5f, false, 12}, {3.5f, false, 14}, {2.5f, true, 22}, {0.5f, true, 20}}) {
    StartLevel();
    game_.GetAbilityCenter().AddParam(Constant::Ability::ParamCoinUp, c.coinUp);
    scene_.spawner.boss = c.boss;
    EXPECT_EQ(PlayWave(100), c.coins) << c.coinUp << (c.boss ? " boss" : "");
  }
}

TEST_F(OfferRollsTest, ALargeHpLossBoostsThePieceChanceAtMostTwice) {
  StartLevel();
  EXPECT_EQ(game_.SlotProbabilityUpChance(), 2);
  PlayWave(61);  // not below 0.6 x 100 (60 would be: 0.6f x 100 is a little above 60)
  EXPECT_EQ(game_.SlotProbabilityUp(), 0);
  EXPECT_EQ(game_.SlotProbabilityUpChance(), 2);
  // The next wave starts at 61; 36 is below 36.6.
  random_.PushInt(2);
  game_.StartBackpack(false, true, false);
  PlayWave(36);
  EXPECT_EQ(game_.SlotProbabilityUp(), 2);
  EXPECT_EQ(game_.SlotProbabilityUpChance(), 1);

  // A boosted roll: r 0.4 < 0.3 + 0.2 makes a piece due, and its size is 2 or 3 cells.
  random_.PushFloat(0.4f);
  random_.PushFloat(0.6f);  // s: the piece first
  random_.PushFloat(0.0f);  // v: the first weight of the range 2..3, two cells
  random_.PushInt(1);       // shape 1
  for (int i = 0; i < 2; ++i) {
    random_.PushFloat(0.1f);  // s
    random_.PushFloat(0.0f);  // level
  }
  Ints({0, 0});
  const std::vector<Int2> boosted = game_.RandomItems(3, 0, false, false, {0, 0});
  EXPECT_EQ(boosted.front(), (Int2{0, 1}));
  EXPECT_EQ(game_.SlotProbabilityUp(), 1) << "every roll counts the boost down";

  ExpectScriptUsed();

  game_.StartBackpack(false, true, false);
  random_.PushInt(1);
  PlayWave(10);  // from 36
  EXPECT_EQ(game_.SlotProbabilityUpChance(), 0);
  EXPECT_EQ(game_.SlotProbabilityUp(), 1);
  game_.StartBackpack(false, true, false);
  PlayWave(1);  // from 10
  EXPECT_EQ(game_.SlotProbabilityUpChance(), 0) << "no third boost";
  ExpectScriptUsed();
}

// A small ability table: the knife's first two (base level 1) and its third (base level 2), the
// common ones of qualities C, B and a locked A.
class AbilityOffersTest : public OfferRollsTest {
 protected:
  AbilityOffersTest() {
    ReplaceTable<DRAbility>({
        "\t20101\tKnifeMark\tKnifeMark\tB\t5\tItem\tDamageUp\t20\t\t1\t1\t1\t0\t0",
        "\t20102\tKnifeQuick\tKnifeQuick\tC\t5\tItem\tDamageUp\t20\t\t1\t1\t2\t0\t0",
        "\t20103\tKnifeCritical\tKnifeCritical\tC\t5\tItem\tDamageUp\t20\t\t1\t1\t1\t0\t0",
        "\t40001\tDamageUpC\tDamageUpC\tC\t5\tCommon\tDamageUp\t10\t\t1\t0\t1\t0\t0",
        "\t40002\tSpeedUpC\tSpeedUpC\tC\t5\tCommon\tSpeedUp\t10\t\t1\t1\t1\t0\t0",
        "\t40101\tCoinUpB\tCoinUpB\tB\t2\tCommon\tCoinUp\t10\t\t1\t0\t1\t0\t0",
        "\t40201\tTreasureA\tTreasureA\tA\t20\tCommon\tTreasureChest\t10\t\t5\t0\t1\t0\t0",
    });
    StartLevel({1001});
  }
};

TEST_F(AbilityOffersTest, ARollMixesItemAndCommonAbilitiesInDrawOrder) {
  // Slot 0: r 0.9 takes an item ability: weights 1000 and 2000, 1500 picks the second.
  // Slot 1: r 0.1 < 0.4 takes a common one; r2 0.95 draws bucket A, locked and empty, so C.
  // Slot 2: a common one came already: the remaining item ability.
  Floats({0.9f, 0.1f, 0.95f, 0.9f});
  Ints({1500, 1200, 0});
  EXPECT_EQ(game_.RandomAbilities(3), (std::vector<int>{20102, 40002, 20101}));
  ExpectScriptUsed();
}

TEST_F(AbilityOffersTest, TheLastSlotIsCommonWhenNoneCameBefore) {
  Floats({0.9f, 0.9f, 0.9f, 0.7f});  // r2 0.7 >= 0.6: bucket B
  Ints({0, 0, 0});
  EXPECT_EQ(game_.RandomAbilities(3), (std::vector<int>{20101, 20102, 40101}));
  ExpectScriptUsed();
}

TEST_F(AbilityOffersTest, OwnedAndUsedUpAbilitiesAreNotOfferedAgain) {
  game_.GetAbilityCenter().AddAbility(20102, false, false);  // owned: not through its item
  game_.GetAbilityCenter().AddAbility(40002, false, true);   // its limit of 1 is reached
  // The knife offers 20101 only; bucket C holds 40001 only (A falls back to it).
  Floats({0.9f, 0.0f, 0.9f, 0.9f, 0.7f});
  Ints({0, 0, 0});
  EXPECT_EQ(game_.RandomAbilities(3), (std::vector<int>{20101, 40001, 40101}));
  ExpectScriptUsed();
}

TEST_F(AbilityOffersTest, AnItemWhoseNextAbilityIsLockedContributesNothingAfterIt) {
  // The base level is 1; 20103 needs 2, so the knife offers 20101 and 20102 only.
  Floats({0.9f, 0.9f, 0.9f, 0.0f});
  Ints({0, 0, 0});
  const std::vector<int> ids = game_.RandomAbilities(3);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), 20103), 0);
}

}  // namespace
}  // namespace ashgrave::testing_battle

namespace ashgrave::testing_battle {
namespace {

// The hero's back: which placed item each of the four slots shows.
TEST_F(OfferRollsTest, EachDisplaySlotShowsTheAdvancedHigherOrHarderHittingItem) {
  FormWithKnapsack form;
  auto shown = [](int id, int level, float slot, bool advanced = false, int quality = 1) {
    PlacedItemView view = Placed(id, level, false, true, true, {});
    view.displayValue = {slot, 10, 0, 0, 1, 1};
    view.isAdvanced = advanced;
    view.quality = quality;
    view.iconAsset = "icon_" + std::to_string(id) + "_" + std::to_string(level) + (advanced ? "a" : "");
    return view;
  };
  PlacedItemView hidden = Placed(1003, 1, false, true, true, {});               // no display value: never shown
  form.knapsack.items = {shown(1001, 2, 0.4f), shown(1001, 3, 0.0f),            // slot 0: the higher knife
                         shown(1002, 4, 1.0f), shown(1002, 1, 1.0f, true),      // slot 1: the advanced bow over level 4
                         shown(1004, 1, 2.5f), shown(1005, 1, 2.0f, false, 3),  // slot 2 (2.5 is 2): the better quality
                         shown(1006, 1, 3.0f), shown(1007, 1, 3.0f),            // slot 3: the one that hit harder
                         shown(1008, 1, 4.0f), shown(1009, 1, -1.0f),          hidden};  // out of range: not shown
  game_.SetSeams({&scene_, nullptr, nullptr, &form});
  game_.Initialize(GameMode::CommonMode, 1);
  game_.GetDamageStatistician().AddDamage(1007, 30);
  game_.GetDamageStatistician().AddDamage(1006, 10);
  const DisplayWeaponSlots slots = game_.CollectDisplayWeapons();
  const std::array<std::string, 4> expected = {"icon_1001_3", "icon_1002_1a", "icon_1005_1", "icon_1007_1"};
  for (size_t i = 0; i < slots.size(); ++i) {
    ASSERT_TRUE(slots[i].has_value()) << i;
    EXPECT_EQ(slots[i]->spriteAsset, expected[i]) << i;
    EXPECT_EQ(slots[i]->displayValue.size(), 6u);
  }
}

}  // namespace
}  // namespace ashgrave::testing_battle
