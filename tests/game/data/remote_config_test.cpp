#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/data/RemoteConfigHelper.h"

namespace ashgrave {
namespace {

using State = RemoteConfigHelper::State;

class RemoteConfigTest : public ::testing::Test {
 protected:
  void SetUp() override { state().Reset(); }
  void TearDown() override { state().Reset(); }
  static State& state() { return RemoteConfigHelper::CurrentState(); }
};

// The look-ups of float values by id, each with the map it must read.
struct FloatLookUp {
  std::string_view name;
  std::optional<float> (*get)(int);
  std::optional<std::map<int, float>> State::*map;
};
const FloatLookUp kFloatLookUps[] = {
    {"equipment attack", RemoteConfigHelper::getEquipmentAttack, &State::equipmentAttack},
    {"merge-level chance", RemoteConfigHelper::getItemLevelUpProbability, &State::itemLevelUpProbability},
    {"piece chance", RemoteConfigHelper::getGenerateSlotProbability, &State::generateSlotProbability},
    {"wallet weight", RemoteConfigHelper::getWalletWeightFactor, &State::walletWeightFactor},
    {"monster attack", RemoteConfigHelper::getMonsterAttack, &State::monsterAttack},
    {"ad piece chance", RemoteConfigHelper::getAdSlotProbability, &State::adSlotProbability},
    {"ad equipment chance", RemoteConfigHelper::getAdEquipmentProbability, &State::adEquipmentProbability},
    {"common ability chance", RemoteConfigHelper::getCommonAbilityProbability, &State::commonAbilityProbability},
};

TEST_F(RemoteConfigTest, WithoutAnAnswerNothingIsOverridden) {
  for (const auto& lookUp : kFloatLookUps) EXPECT_FALSE(lookUp.get(10001).has_value()) << lookUp.name;
  EXPECT_FALSE(RemoteConfigHelper::getEquipmentHp(1001));
  EXPECT_FALSE(RemoteConfigHelper::getEquipmentValue(1001, 0));
  EXPECT_FALSE(RemoteConfigHelper::getSlotRefreshMechanismRange(10001));
  EXPECT_FALSE(RemoteConfigHelper::getMonsterHp(3001));
  EXPECT_FALSE(RemoteConfigHelper::getLevelDifficulty(1));
  EXPECT_FALSE(RemoteConfigHelper::getIntersSwitch());
  EXPECT_FALSE(RemoteConfigHelper::getEquipWeaponProbability());
  EXPECT_FALSE(RemoteConfigHelper::getGenerateAbilitiesProbability());
  EXPECT_FALSE(RemoteConfigHelper::getSlotForNumberProbability());
  EXPECT_EQ(RemoteConfigHelper::getMenuIntersAdInterval(), 2);
}

TEST_F(RemoteConfigTest, EachFloatLookUpReadsOnlyItsOwnMap) {
  for (const auto& filled : kFloatLookUps) {
    SCOPED_TRACE(std::string(filled.name));
    state().Reset();
    state().*filled.map = std::map<int, float>{{1001, 25.5f}, {1002, 30.0f}};
    EXPECT_EQ(filled.get(1001), 25.5f);
    EXPECT_EQ(filled.get(1002), 30.0f);
    EXPECT_FALSE(filled.get(1003));
    for (const auto& other : kFloatLookUps) {
      if (other.map != filled.map) {
        EXPECT_FALSE(other.get(1001)) << other.name;
      }
    }
  }
}

TEST_F(RemoteConfigTest, IntegerAndPairLookUps) {
  state().equipmentHp = std::map<int, int>{{1001, 500}};
  state().monsterHp = std::map<int, int>{{3001, 80}};
  state().slotRefreshMechanismRange = std::map<int, Int2>{{10001, {2, 5}}};
  EXPECT_EQ(RemoteConfigHelper::getEquipmentHp(1001), 500);
  EXPECT_FALSE(RemoteConfigHelper::getEquipmentHp(3001));
  EXPECT_EQ(RemoteConfigHelper::getMonsterHp(3001), 80);
  EXPECT_FALSE(RemoteConfigHelper::getMonsterHp(1001));
  EXPECT_EQ(RemoteConfigHelper::getSlotRefreshMechanismRange(10001), (Int2{2, 5}));
  EXPECT_FALSE(RemoteConfigHelper::getSlotRefreshMechanismRange(10002));
}

TEST_F(RemoteConfigTest, EquipmentStatAnswersOnlyForItsRoundedType) {
  state().equipmentValue = std::map<int, eng::Vector2>{
      {1005, {2.0f, 12.0f}}, {1006, {2.5f, 7.0f}}, {1007, {3.5f, 9.0f}}, {1008, {0.4f, 1.0f}}};
  struct Case {
    int id;
    int type;
    std::optional<float> expected;
  };
  const Case cases[] = {
      {1005, 2, 12.0f}, {1005, 3, std::nullopt},  // the sent type decides
      {1006, 2, 7.0f},  {1006, 3, std::nullopt},  // halves go to even
      {1007, 4, 9.0f},  {1007, 3, std::nullopt}, {1008, 0, 1.0f}, {1009, 2, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(RemoteConfigHelper::getEquipmentValue(c.id, c.type), c.expected) << c.id;
}

TEST_F(RemoteConfigTest, DifficultyPairsByLevelIndexAndPlainValues) {
  const std::vector<eng::Vector2> pairs = {{0.9f, 1.1f}, {1.0f, 1.3f}};
  state().levelDifficulty = std::map<int, std::vector<eng::Vector2>>{{1, pairs}};
  state().equipWeaponProbability = 0.3f;
  state().generateAbilitiesProbability = std::vector<float>{70, 30};
  state().slotForNumberProbability = std::vector<float>{};
  state().intersSwitch = true;
  state().menuIntersAdInterval = 0;

  EXPECT_EQ(RemoteConfigHelper::getLevelDifficulty(1), pairs);
  EXPECT_FALSE(RemoteConfigHelper::getLevelDifficulty(10001));  // keyed by index, not by level id
  EXPECT_EQ(RemoteConfigHelper::getEquipWeaponProbability(), 0.3f);
  EXPECT_EQ(RemoteConfigHelper::getGenerateAbilitiesProbability(), (std::vector<float>{70, 30}));
  EXPECT_EQ(RemoteConfigHelper::getSlotForNumberProbability(), std::vector<float>{});  // set, though empty
  EXPECT_TRUE(RemoteConfigHelper::getIntersSwitch());
  EXPECT_EQ(RemoteConfigHelper::getMenuIntersAdInterval(), 0);

  state().Reset();
  EXPECT_FALSE(RemoteConfigHelper::getLevelDifficulty(1));
  EXPECT_FALSE(RemoteConfigHelper::getIntersSwitch());
  EXPECT_EQ(RemoteConfigHelper::getMenuIntersAdInterval(), 2);
}

}  // namespace
}  // namespace ashgrave
