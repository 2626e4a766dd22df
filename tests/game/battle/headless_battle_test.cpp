// Battles played headless on the loaded field: real monsters of the spawner walk down, the placed
// items fire their own projectile classes at them through physics contacts, and the damage
// statistics show who hit.

#include <gtest/gtest.h>

#include <vector>

#include "FieldFixture.h"
#include "framework/DataTableComponent.h"
#include "game/backpack/CommonItem.h"
#include "game/battle_ui/EquippedItem.h"
#include "game/data/DRItem.h"
#include "game/data/DRLevel.h"
#include "game/data/DRRound.h"

namespace ashgrave::testing_field {
namespace {

class HeadlessBattleTest : public FieldFixture {
 protected:
  HeadlessBattleTest() { StartWave(); }

  // A bar cell firing the item of this row at this merge level.
  EquippedItem& Place(int itemId, int level = 1) {
    const DRItem* row = framework_->DataTable().GetDataTable<DRItem>()->GetDataRow(itemId);
    EXPECT_NE(row, nullptr) << itemId;
    auto* item = engine_.GetScene().CreateObject("Item", nullptr, true)->AddComponent<CommonItem>();
    EXPECT_TRUE(item->Init(row, nullptr, level, nullptr, false));
    auto* cell = engine_.GetScene().CreateObject("Cell", nullptr, true)->AddComponent<EquippedItem>();
    cell->Init(item, 1, {0, 0});
    return *cell;
  }
  int Dealt(int itemId) { return game_.GetDamageStatistician().GetDamage(itemId); }
  // Spawns a round of level `level` and steps until it is cleared or the hero falls.
  bool PlayRound(int level, int round, int maxFrames) {
    const DRRound* row = framework_->DataTable().GetDataTable<DRRound>()->GetDataRow((10000 + level) * 100 + round);
    EXPECT_NE(row, nullptr) << round;
    if (!row) return false;
    Spawner().StartSpawn(row->Monster(), row->MonsterNumber(), {1, 1});
    StepUntil([&] { return Spawner().Complete() || Hero()->IsDeath(); }, maxFrames);
    return Spawner().Complete() && !Hero()->IsDeath();
  }
};

TEST_F(HeadlessBattleTest, EveryWeaponsProjectileHitsTheWave) {
  Hero()->InitStatus(1000000, 1000000, 0);
  std::vector<int> weapons;
  for (const DRItem* row : framework_->DataTable().GetDataTable<DRItem>()->GetAllDataRows())
    if (row->EquipmentType() == EquipmentTypes::Weapon || row->EquipmentType() == EquipmentTypes::Mixed)
      weapons.push_back(row->Id());
  ASSERT_GE(weapons.size(), 11u);
  for (int id : weapons) Place(id);
  Spawner().StartSpawn({1003}, {60}, {20, 1});
  const bool allHit = StepUntil(
      [&] {
        for (int id : weapons)
          if (Dealt(id) <= 0) return false;
        return true;
      },
      60 * 120);
  for (int id : weapons) EXPECT_GT(Dealt(id), 0) << "item " << id;
  EXPECT_TRUE(allHit);
}

TEST_F(HeadlessBattleTest, LevelOneIsWonWithPlacedItems) {
  const DRLevel* level = framework_->DataTable().GetDataTable<DRLevel>()->GetDataRow(10001);
  ASSERT_NE(level, nullptr);
  for (int id : {1001, 1002, 1003, 1004, 1011}) Place(id, 2);
  for (int round = 1; round <= level->Round(); ++round) ASSERT_TRUE(PlayRound(1, round, 60 * 180)) << "round " << round;
  EXPECT_FALSE(Hero()->IsDeath());
}

TEST_F(HeadlessBattleTest, WithNothingPlacedTheHeroFalls) {
  EXPECT_FALSE(PlayRound(1, 1, 60 * 300));
  EXPECT_TRUE(Hero()->IsDeath());
}

}  // namespace
}  // namespace ashgrave::testing_field
