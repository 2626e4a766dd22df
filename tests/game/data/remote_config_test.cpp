/*
 * Checks how remote tuning values are parsed, stored and looked up, and how they win over the
 * local configuration. An answer's JSON becomes a RemoteConfig of text fields, Parse turns those
 * into typed values in one shared State, and the getters read that state, yielding no value or a
 * default where nothing was sent. The first tests write the state directly to isolate the getters,
 * the next ones go through Parse, and the last go through the SDK probe and ConfigHelper. Because
 * the state is shared, it is reset between tests and between the cases of a loop.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "game/data/ConfigHelper.h"
#include "game/data/DRLevel.h"
#include "game/data/RemoteConfigHelper.h"
#include "game/progress/ProgressFixture.h"
#include "game/services/SdkProbe.h"

namespace ashgrave {
namespace {

using State = RemoteConfigHelper::State;

class RemoteConfigTest : public ::testing::Test {
 protected:
  // CurrentState hands out one object that outlives the test. The reset here gives a known start,
  // and the one in TearDown keeps overrides from reaching other tests of the same program.
  void SetUp() override { state().Reset(); }
  void TearDown() override { state().Reset(); }
  static State& state() { return RemoteConfigHelper::CurrentState(); }
};

// The look-ups of float values by id, each with the map it must read.
struct FloatLookUp {
  std::string_view name;
  std::optional<float> (*get)(int);
  // A pointer to a member of State, so that a test can fill this one map through state().*map and
  // then ask the other look-ups for the same id.
  std::optional<std::map<int, float>> State::*map;
};
// Each getter must stand beside the map it reads, because the isolation test fills the map and
// expects an answer from that getter alone. A further float look-up is covered by adding a row.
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
  // The interval is a plain number with a default, so without an answer it gives 2 where the
  // look-ups above give no value.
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
      // Pointers to members compare equal when they name the same map, which leaves out the filled
      // look-up itself. A getter wired to another's map would answer 25.5 for id 1001 and fail
      // below.
      if (other.map != filled.map) {
        EXPECT_FALSE(other.get(1001)) << other.name;
      }
    }
  }
}

TEST_F(RemoteConfigTest, IntegerAndPairLookUps) {
  // The two hit-point maps hold different ids, 1001 and 3001. Asking each getter for the other's
  // id as well shows a mix-up of the maps in both directions.
  state().equipmentHp = std::map<int, int>{{1001, 500}};
  state().monsterHp = std::map<int, int>{{3001, 80}};
  state().slotRefreshMechanismRange = std::map<int, Int2>{{10001, {2, 5}}};
  EXPECT_EQ(RemoteConfigHelper::getEquipmentHp(1001), 500);
  EXPECT_FALSE(RemoteConfigHelper::getEquipmentHp(3001));
  EXPECT_EQ(RemoteConfigHelper::getMonsterHp(3001), 80);
  EXPECT_FALSE(RemoteConfigHelper::getMonsterHp(1001));
  // The extra parentheses are needed: braces do not shield a comma from the preprocessor, which
  // would split Int2{2, 5} into two macro arguments.
  EXPECT_EQ(RemoteConfigHelper::getSlotRefreshMechanismRange(10001), (Int2{2, 5}));
  EXPECT_FALSE(RemoteConfigHelper::getSlotRefreshMechanismRange(10002));
}

TEST_F(RemoteConfigTest, EquipmentStatAnswersOnlyForItsRoundedType) {
  // x holds the stat type as a float and y its value. The type is rounded to the nearest integer,
  // with halves going to the even one: 2.5 gives 2, 3.5 gives 4 and 0.4 gives 0. Rounding halves
  // away from zero would turn 2.5 into 3 and fail the cases for id 1006.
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
  // A wrong type gives no value, just like an id without an entry such as 1009, so a caller cannot
  // tell the two apart.
  for (const auto& c : cases) EXPECT_EQ(RemoteConfigHelper::getEquipmentValue(c.id, c.type), c.expected) << c.id;
}

TEST_F(RemoteConfigTest, DifficultyPairsByLevelIndexAndPlainValues) {
  const std::vector<eng::Vector2> pairs = {{0.9f, 1.1f}, {1.0f, 1.3f}};
  state().levelDifficulty = std::map<int, std::vector<eng::Vector2>>{{1, pairs}};
  state().equipWeaponProbability = 0.3f;
  state().generateAbilitiesProbability = std::vector<float>{70, 30};
  state().slotForNumberProbability = std::vector<float>{};
  state().intersSwitch = true;
  // 0 is a value that can be sent and differs from the default of 2, so it must come back as 0 and
  // not be taken for "unset".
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
  // Reset has to restore the default of 2; clearing the interval to 0 would fail here.
  EXPECT_EQ(RemoteConfigHelper::getMenuIntersAdInterval(), 2);
}

// ---- parsing the received texts ----

// One-field records.
RemoteConfig With(std::string RemoteConfig::*field, std::string text) {
  // The other fields stay empty, and Parse leaves the state of an empty field alone, so a case
  // touches just the field it names.
  RemoteConfig config;
  config.*field = std::move(text);
  return config;
}

// The fields of "id|value" entries whose values are floats, with the look-up each one feeds.
struct FloatField {
  // Also searched for in the warnings, so it must be spelled the way the parser reports the field.
  std::string_view name;
  std::string RemoteConfig::*field;
  std::optional<float> (*get)(int);
};
// These fields share one grammar: entries split at ",", each an id and a value split at "|". Each
// row runs through all of kFloatEntryCases, which makes 8 times 12, or 96, passes.
const FloatField kFloatFields[] = {
    {"rc_is_weapon", &RemoteConfig::rc_is_weapon, RemoteConfigHelper::getEquipmentAttack},
    {"rc_config_itemlevelup", &RemoteConfig::rc_config_itemlevelup, RemoteConfigHelper::getItemLevelUpProbability},
    {"rc_config_bag", &RemoteConfig::rc_config_bag, RemoteConfigHelper::getGenerateSlotProbability},
    {"rc_config_wallet", &RemoteConfig::rc_config_wallet, RemoteConfigHelper::getWalletWeightFactor},
    {"rc_is_monsteratk", &RemoteConfig::rc_is_monsteratk, RemoteConfigHelper::getMonsterAttack},
    {"rc_is_bagad", &RemoteConfig::rc_is_bagad, RemoteConfigHelper::getAdSlotProbability},
    {"rc_is_weaponad", &RemoteConfig::rc_is_weaponad, RemoteConfigHelper::getAdEquipmentProbability},
    {"rc_is_ability", &RemoteConfig::rc_is_ability, RemoteConfigHelper::getCommonAbilityProbability},
};

// Entry texts and what ids 1001 and 1002 then answer.
struct EntryCase {
  std::string text;
  std::optional<float> at1001, at1002;
  // True as soon as one entry is skipped, even when the other one is taken.
  bool warns;
};
// Entries are judged one by one, so a bad entry does not cost its neighbour: in "1001|abc,1002|30"
// the first is dropped and 1002 still gives 30. The last row sets both limits: 0 is still allowed,
// while 1e39 lies beyond the largest float, about 3.4e38, and is refused.
const EntryCase kFloatEntryCases[] = {
    {"1001|25.5,1002|30", 25.5f, 30.0f, false},
    {" 1001 | 25.5 , 1002|30 ", 25.5f, 30.0f, false},  // blanks around the parts
    {"1001|25.5,1002", 25.5f, std::nullopt, true},     // a part is missing
    {"1001|25.5,", 25.5f, std::nullopt, true},         // a trailing ","
    {"1001|abc,1002|30", std::nullopt, 30.0f, true},   // never 0 by accident
    {"1001|,1002|30", std::nullopt, 30.0f, true},
    {"x|5,1002|30", std::nullopt, 30.0f, true},
    {"1001|1|2,1002|30", std::nullopt, 30.0f, true},  // more parts than the grammar has
    {"1001|inf,1002|nan", std::nullopt, std::nullopt, true},
    {"1001|4,1001|9", 4.0f, std::nullopt, true},       // a repeated id keeps its first value
    {"1001|-2.5,1002|30", std::nullopt, 30.0f, true},  // no stat or chance is below 0
    {"1001|0,1002|1e39", 0.0f, std::nullopt, true},
};

TEST_F(RemoteConfigTest, FloatEntryFieldsParseGoodEntriesAndSkipBadOnes) {
  for (const FloatField& f : kFloatFields) {
    for (const EntryCase& c : kFloatEntryCases) {
      SCOPED_TRACE(std::string(f.name) + " '" + c.text + "'");
      // Values left by the previous case could otherwise answer for an entry that this case
      // expects to be refused.
      state().Reset();
      eng::LogCapture capture;
      RemoteConfigHelper::Parse(With(f.field, c.text));
      EXPECT_EQ(f.get(1001), c.at1001);
      EXPECT_EQ(f.get(1002), c.at1002);
      EXPECT_FALSE(f.get(1003));
      // Compared for equality, so this works both ways: a skipped entry must be reported under its
      // field's name, and a well-formed text must not raise a warning.
      EXPECT_EQ(capture.Has(eng::LogLevel::Warning, f.name), c.warns);
      for (const FloatField& other : kFloatFields) {
        // Checks the way from field to map: a text parsed into the wrong map would show up in
        // another field's getter.
        if (other.field != f.field) {
          EXPECT_FALSE(other.get(1001)) << other.name;
        }
      }
    }
  }
}

TEST_F(RemoteConfigTest, HitPointFieldsTakeIntegersOnly) {
  struct Field {
    std::string_view name;
    std::string RemoteConfig::*field;
    std::optional<int> (*get)(int);
  };
  const Field fields[] = {
      {"rc_is_armorhealth", &RemoteConfig::rc_is_armorhealth, RemoteConfigHelper::getEquipmentHp},
      {"rc_is_monsterhealth", &RemoteConfig::rc_is_monsterhealth, RemoteConfigHelper::getMonsterHp},
  };
  struct Case {
    std::string text;
    std::optional<int> at1001, at1002;
  };
  // A value that is no whole number drops its entry instead of being cut: "5.5" does not become 5,
  // and 1002 beside it still reads 80.
  const Case cases[] = {
      {"1001|500,1002|80", 500, 80},
      {"1001|5.5,1002|80", std::nullopt, 80},
      {"1001|abc,1002", std::nullopt, std::nullopt},
      {"1001|99999999999", std::nullopt, std::nullopt},  // beyond the integer range
      {"1001|-5,1002|80", std::nullopt, 80},
  };
  for (const Field& f : fields) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(f.name) + " '" + c.text + "'");
      state().Reset();
      RemoteConfigHelper::Parse(With(f.field, c.text));
      EXPECT_EQ(f.get(1001), c.at1001);
      EXPECT_EQ(f.get(1002), c.at1002);
    }
    EXPECT_FALSE(RemoteConfigHelper::getEquipmentAttack(1001)) << "hit points are not attack";
  }
}

TEST_F(RemoteConfigTest, AMonsterNeedsHitPointsAndArmourMayHaveNone) {
  // The same text "1|0" is refused for a monster and kept for armour. The second Parse does not
  // disturb the monsters, because its own monster field is empty.
  RemoteConfigHelper::Parse(With(&RemoteConfig::rc_is_monsterhealth, "1|0,2|1"));
  RemoteConfigHelper::Parse(With(&RemoteConfig::rc_is_armorhealth, "1|0"));
  EXPECT_FALSE(RemoteConfigHelper::getMonsterHp(1));
  EXPECT_EQ(RemoteConfigHelper::getMonsterHp(2), 1);
  EXPECT_EQ(RemoteConfigHelper::getEquipmentHp(1), 0);
}

// A hostile answer costs one warning per field and bounded work, whatever it holds.
TEST_F(RemoteConfigTest, BadEntriesOfAFieldAreToldInOneWarning) {
  struct Case {
    std::string name;
    std::string RemoteConfig::*field;
    std::string text;
    std::string warning;
  };
  // The counts follow from the splitting: "1001|5" with 60000 commas gives 60001 entries, the
  // first good and the rest empty. Likewise 5000 "#" leave 5000 empty groups. Several bad entries
  // are told as a number, a single one is quoted in full.
  const Case cases[] = {
      {"commas", &RemoteConfig::rc_is_weapon, "1001|5" + std::string(60000, ','),
       "rc_is_weapon: 60000 entries are skipped; the first, '': it needs 2 parts"},
      {"groups", &RemoteConfig::rc_is_level, "1,1|2" + std::string(5000, '#'), "rc_is_level: 5000 entries are skipped"},
      {"ranges", &RemoteConfig::rc_is_baodi, "10001,2|5#10002,-1|5#10003,x", "rc_is_baodi: 2 entries are skipped"},
      {"one bad entry", &RemoteConfig::rc_is_monsteratk, "1001|5,1002|-1",
       "rc_is_monsteratk: entry '1002|-1' is skipped"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    state().Reset();
    eng::LogCapture log;
    RemoteConfigHelper::Parse(With(c.field, c.text));
    // Counts lines of all levels, so a second message of another kind would fail here too.
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Has(eng::LogLevel::Warning, c.warning)) << (log.Lines().empty() ? "" : log.Lines()[0].text);
  }
  // Reads what the last pass of the loop left in the state, so "one bad entry" has to stay the
  // last case in the list.
  EXPECT_EQ(RemoteConfigHelper::getMonsterAttack(1001), 5.0f) << "the good entries stay";
}

TEST_F(RemoteConfigTest, AFieldOrAnAnswerFarLargerThanAnyTuningIsLeftOutWhole) {
  // The stored 1 differs from the 5 at the start of the text below. That tells a field left out
  // whole from one whose good first entry was still taken. The 60000 commas of the test above are
  // under the limit and do get split.
  state().equipmentAttack = std::map<int, float>{{1001, 1.0f}};
  eng::LogCapture log;
  // A megabyte of commas in one field: skipped before it is split.
  RemoteConfigHelper::Parse(With(&RemoteConfig::rc_is_weapon, "1001|5" + std::string(1 << 20, ',')));
  EXPECT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(log.Has(eng::LogLevel::Warning, "rc_is_weapon: the field is skipped"));
  EXPECT_EQ(RemoteConfigHelper::getEquipmentAttack(1001), 1.0f) << "the state stays as it was";
}

TEST_F(RemoteConfigTest, EquipmentStatEntriesNeedIdTypeAndValue) {
  struct Case {
    std::string text;
    int id, type;
    std::optional<float> expected;
  };
  // The first two rows ask the same text for two types: the entry answers for type 2 and gives
  // nothing for type 3. Although the getter rounds a stored type, the parser accepts whole numbers
  // only, so "2.5" drops the entry and does not become type 2.
  const Case cases[] = {
      {"1005|2|12", 1005, 2, 12.0f},
      {"1005|2|12", 1005, 3, std::nullopt},
      {"1005|0|1.5,1006|3|0.2", 1006, 3, 0.2f},
      {"1005|2", 1005, 2, std::nullopt},
      {"1005|2|", 1005, 2, std::nullopt},
      {"1005|2.5|12", 1005, 2, std::nullopt},  // the type is an integer
      {"1005|x|12,1006|1|4", 1006, 1, 4.0f},
      {"1005|2|abc", 1005, 2, std::nullopt},
  };
  for (const Case& c : cases) {
    state().Reset();
    RemoteConfigHelper::Parse(With(&RemoteConfig::rc_is_armorvalue, c.text));
    EXPECT_EQ(RemoteConfigHelper::getEquipmentValue(c.id, c.type), c.expected) << c.text << " " << c.type;
  }
}

TEST_F(RemoteConfigTest, DifficultyGroupsAreTakenWholeOrNotAtAll) {
  // Groups split at "#"; within a group the first cell is the level index and the others are
  // minimum|maximum pairs split at ",". Group 4 starts with a good pair but is dropped whole
  // because of "abc". Group 6 follows several bad ones and is still read, and its equal minimum
  // and maximum are allowed.
  RemoteConfigHelper::Parse(
      With(&RemoteConfig::rc_is_level, "1,0.9|1.1,1.0|1.3#2#3,1.2|1.0#4,0.9|1.1,abc#5,0.9#x,1|2#6,1|1"));
  EXPECT_EQ(RemoteConfigHelper::getLevelDifficulty(1), (std::vector<eng::Vector2>{{0.9f, 1.1f}, {1.0f, 1.3f}}));
  EXPECT_FALSE(RemoteConfigHelper::getLevelDifficulty(2)) << "only the level index";
  EXPECT_FALSE(RemoteConfigHelper::getLevelDifficulty(3)) << "minimum above maximum";
  EXPECT_FALSE(RemoteConfigHelper::getLevelDifficulty(4)) << "a pair that does not read";
  EXPECT_FALSE(RemoteConfigHelper::getLevelDifficulty(5)) << "a pair without its maximum";
  EXPECT_EQ(RemoteConfigHelper::getLevelDifficulty(6), (std::vector<eng::Vector2>{{1.0f, 1.0f}}));
}

TEST_F(RemoteConfigTest, PityRangesNeedIdMinimumAndMaximumInOrder) {
  // Each group is an id, a comma and minimum|maximum. 10002 has them in the wrong order, 10003 to
  // 10005 lack a readable part, and 10006 has a part too many. 10007 shows that equal limits make
  // a valid range.
  RemoteConfigHelper::Parse(
      With(&RemoteConfig::rc_is_baodi, "10001,2|5#10002,5|2#10003,2#10004,2|x#10005#10006,2|5,7#10007,3|3"));
  EXPECT_EQ(RemoteConfigHelper::getSlotRefreshMechanismRange(10001), (Int2{2, 5}));
  for (int id : {10002, 10003, 10004, 10005, 10006})
    EXPECT_FALSE(RemoteConfigHelper::getSlotRefreshMechanismRange(id)) << id;
  EXPECT_EQ(RemoteConfigHelper::getSlotRefreshMechanismRange(10007), (Int2{3, 3}));
}

TEST_F(RemoteConfigTest, SingleValueAndListFields) {
  struct Case {
    std::string name;
    RemoteConfig config;
    // Each case brings its own check, as the getters return different types and could not share
    // one column of expected values.
    std::function<void()> check;
  };
  // A text that is refused leaves the state as Reset made it, so the interval reads 2 and the
  // others have no value. Lists are taken whole or not at all: dropping the "x" from "70|x|30"
  // would move 30 from third to second place. The trailing separator in "50|50|" adds an empty
  // third element, which spoils that list as well.
  const Case cases[] = {
      {"switch on", With(&RemoteConfig::rc_is_inters, "1"), [] { EXPECT_TRUE(RemoteConfigHelper::getIntersSwitch()); }},
      {"switch off", With(&RemoteConfig::rc_is_inters, "0"),
       [] { EXPECT_FALSE(RemoteConfigHelper::getIntersSwitch()); }},
      {"switch not a number", With(&RemoteConfig::rc_is_inters, "yes"),
       [] { EXPECT_FALSE(RemoteConfigHelper::getIntersSwitch()); }},
      {"interval 0", With(&RemoteConfig::rc_is_interstimes, "0"),
       [] { EXPECT_EQ(RemoteConfigHelper::getMenuIntersAdInterval(), 0); }},
      {"interval not a number", With(&RemoteConfig::rc_is_interstimes, "3.5"),
       [] { EXPECT_EQ(RemoteConfigHelper::getMenuIntersAdInterval(), 2); }},
      {"interval below 0", With(&RemoteConfig::rc_is_interstimes, "-1"),
       [] { EXPECT_EQ(RemoteConfigHelper::getMenuIntersAdInterval(), 2); }},
      {"weapon chance below 0", With(&RemoteConfig::rc_config_equip, "-0.1"),
       [] { EXPECT_FALSE(RemoteConfigHelper::getEquipWeaponProbability()); }},
      {"weapon chance not finite", With(&RemoteConfig::rc_config_equip, "NaN"),
       [] { EXPECT_FALSE(RemoteConfigHelper::getEquipWeaponProbability()); }},
      {"ability chances below 0", With(&RemoteConfig::rc_config_ability, "70|-30"),
       [] { EXPECT_FALSE(RemoteConfigHelper::getGenerateAbilitiesProbability()); }},
      {"weapon chance", With(&RemoteConfig::rc_config_equip, "0.35"),
       [] { EXPECT_EQ(RemoteConfigHelper::getEquipWeaponProbability(), 0.35f); }},
      {"weapon chance not a number", With(&RemoteConfig::rc_config_equip, "abc"),
       [] { EXPECT_FALSE(RemoteConfigHelper::getEquipWeaponProbability()); }},
      {"ability chances", With(&RemoteConfig::rc_config_ability, "70|30"),
       [] {
         EXPECT_EQ(RemoteConfigHelper::getGenerateAbilitiesProbability(), (std::vector<float>{70, 30}));
       }},
      {"ability chances with a bad element", With(&RemoteConfig::rc_config_ability, "70|x|30"),
       [] { EXPECT_FALSE(RemoteConfigHelper::getGenerateAbilitiesProbability()); }},
      {"piece chances with a trailing separator", With(&RemoteConfig::rc_config_bagtype, "50|50|"),
       [] { EXPECT_FALSE(RemoteConfigHelper::getSlotForNumberProbability()); }},
      {"piece chances", With(&RemoteConfig::rc_config_bagtype, "60|30|10"),
       [] {
         EXPECT_EQ(RemoteConfigHelper::getSlotForNumberProbability(), (std::vector<float>{60, 30, 10}));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    state().Reset();
    RemoteConfigHelper::Parse(c.config);
    c.check();
  }
}

TEST_F(RemoteConfigTest, EmptyFieldKeepsItsStateAndASentFieldReplacesItWhole) {
  // Blanks alone count as an empty field, so the first Parse changes nothing, and the unsent
  // interval stays at 5 instead of going back to 2. The second Parse replaces the map rather than
  // merging into it: 1001 becomes 7 and 1002 is gone.
  state().equipmentAttack = std::map<int, float>{{1001, 1.0f}, {1002, 2.0f}};
  state().menuIntersAdInterval = 5;
  RemoteConfigHelper::Parse(With(&RemoteConfig::rc_is_weapon, "   "));
  EXPECT_EQ(RemoteConfigHelper::getEquipmentAttack(1002), 2.0f);
  EXPECT_EQ(RemoteConfigHelper::getMenuIntersAdInterval(), 5);
  RemoteConfigHelper::Parse(With(&RemoteConfig::rc_is_weapon, "1001|7"));
  EXPECT_EQ(RemoteConfigHelper::getEquipmentAttack(1001), 7.0f);
  EXPECT_FALSE(RemoteConfigHelper::getEquipmentAttack(1002));
}

// ---- the request and the answer ----

class RemoteAnswerTest : public RemoteConfigTest {
 protected:
  // "is_firebase" of the first user property, and whether the performance followed it.
  std::optional<std::int32_t> Firebase() {
    // Exactly two reports are accepted, "is_firebase" first and the device's performance and
    // memory second. A missing, repeated or swapped report gives no value, so comparing the result
    // with 0 or 1 checks the number and order of reports too.
    const auto& properties = bench.Probe().userProperties;
    if (properties.size() != 2 || !properties[1].Contains(quorlo::KV("game_performance")) ||
        !properties[1].Contains(quorlo::KV("device_memory")))
      return std::nullopt;
    const quorlo::KVValue* value = properties[0].Find(quorlo::KV("is_firebase"));
    return value ? std::optional(std::get<std::int32_t>(*value)) : std::nullopt;
  }
  testing_services::SdkProbeBench bench;
};

TEST_F(RemoteAnswerTest, InitAsksOnceAndTheAnswerFillsTheState) {
  RemoteConfigHelper::Init();
  testing_services::SdkProbe& probe = bench.Probe();
  ASSERT_EQ(probe.remoteCalls, 1);
  // The callback is invoked just below, so the test must stop here if none was handed over.
  ASSERT_TRUE(probe.pendingRemote);
  EXPECT_FALSE(RemoteConfigHelper::getEquipmentAttack(1001)) << "nothing until the answer comes";
  // The numbers arrive as JSON strings, and a key that RemoteConfig does not know is passed over
  // without harming the others.
  probe.pendingRemote(R"({"rc_is_weapon":"1001|25.5,1002|30","rc_is_interstimes":"4","rc_unknown":"1"})");
  EXPECT_EQ(RemoteConfigHelper::getEquipmentAttack(1001), 25.5f);
  EXPECT_EQ(RemoteConfigHelper::getMenuIntersAdInterval(), 4);
  ASSERT_TRUE(state().remoteConfig);
  EXPECT_EQ(state().remoteConfig->rc_is_weapon, "1001|25.5,1002|30");
  EXPECT_EQ(Firebase(), 1);
}

TEST_F(RemoteAnswerTest, AnswersWithoutContentLeaveTheLocalValues) {
  // The last: a valid object of more than a megabyte.
  const std::string huge = "{\"rc_is_weapon\":\"1001|5\",\"pad\":\"" + std::string(1 << 20, 'x') + "\"}";
  // Blank text, an empty object, broken JSON, JSON that is not an object and an oversized object
  // end alike: no config is kept and "is_firebase" is reported as 0.
  for (const std::string& text :
       {std::string(""), std::string("  \n"), std::string("{}"), std::string(" {} "), std::string("not json"),
        std::string("[1,2]"), std::string("\"text\""), std::string("{\"rc_is_weapon\":"), huge}) {
    SCOPED_TRACE("'" + text.substr(0, 40) + "'");
    state().Reset();
    // Reports pile up in the probe, and Firebase() accepts exactly two, so those of the previous
    // text have to go first.
    bench.Probe().userProperties.clear();
    RemoteConfigHelper::OnRemoteConfig(text);
    EXPECT_FALSE(state().remoteConfig);
    EXPECT_EQ(Firebase(), 0);
  }
}

TEST_F(RemoteAnswerTest, AFieldThatIsNotATextIsIgnored) {
  eng::LogCapture capture;
  // The interval is the number 0, not the text "0". It is ignored, so the default of 2 stays,
  // while the switch beside it is still applied and the answer counts as one with content.
  RemoteConfigHelper::OnRemoteConfig(R"({"rc_is_interstimes":0,"rc_is_inters":"1"})");
  EXPECT_EQ(RemoteConfigHelper::getMenuIntersAdInterval(), 2);
  EXPECT_TRUE(RemoteConfigHelper::getIntersSwitch());
  EXPECT_TRUE(capture.Has(eng::LogLevel::Warning, "rc_is_interstimes"));
  EXPECT_EQ(Firebase(), 1);
}

TEST_F(RemoteAnswerTest, WithSdkCallsOffNothingIsAskedOrReported) {
  GameEntry::OpenSdk = false;
  RemoteConfigHelper::Init();
  EXPECT_FALSE(testing_services::SdkProbeBench::SdkTouched());
}

// ---- the overrides seen by the configuration getters ----

class RemoteOverrideGettersTest : public testing_progress::ProgressFixture {
 protected:
  // The overrides would otherwise change what later tests read. A derived destructor runs before
  // that of its base, so the state is cleared while the base fixture still exists.
  ~RemoteOverrideGettersTest() override { RemoteConfigHelper::CurrentState().Reset(); }
};

TEST_F(RemoteOverrideGettersTest, ParsedOverridesWinOverTheFileAsSent) {
  SetConfig("EquipWeaponProbability", "0.5");
  SetConfig("GenerateAbilitiesProbability", "60,30,10");
  const auto* levels = GameEntry::DataTable()->GetDataTable<DRLevel>();
  ASSERT_NE(levels, nullptr);
  const DRLevel* level = levels->GetDataRow(10001);
  ASSERT_NE(level, nullptr);
  // Taken before Parse, so that the last check can prove the table's own range differs from the
  // override. If they were equal, the override could be lost without a failure.
  const eng::Vector2 local = ConfigHelper::getLevelDifficultyRange(*level, 1);
  EXPECT_EQ(ConfigHelper::getEquipWeaponProbability(), 0.5f);

  RemoteConfig config;
  config.rc_config_equip = "0.2";
  config.rc_config_ability = "70|30";
  config.rc_config_bagtype = "50|50";
  // The leading 1 is the level index, which the getter has to match to the row with id 10001.
  config.rc_is_level = "1,0.8|1.2";
  config.rc_is_weapon = "1001|abc";  // a bad entry does not turn the attack into 0
  RemoteConfigHelper::Parse(config);

  EXPECT_EQ(ConfigHelper::getEquipWeaponProbability(), 0.2f);
  // The remote list replaces the local "60,30,10" whole: two elements come back, with no third one
  // left over. The remote text splits at "|", the local one at ",".
  EXPECT_EQ(ConfigHelper::getGenerateAbilitiesProbability(), (std::vector<float>{70, 30}));
  EXPECT_EQ(ConfigHelper::getSlotForNumberProbability(), (std::vector<float>{50, 50}));
  EXPECT_EQ(ConfigHelper::getLevelDifficultyRange(*level, 1), (eng::Vector2{0.8f, 1.2f}));
  EXPECT_FALSE(RemoteConfigHelper::getEquipmentAttack(1001));

  // A level without a remote curve keeps its own.
  if (const DRLevel* other = levels->GetDataRow(10002)) {
    EXPECT_NE(ConfigHelper::getLevelDifficultyRange(*other, 1), (eng::Vector2{0.8f, 1.2f}));
  }
  EXPECT_NE(local, (eng::Vector2{0.8f, 1.2f}));
}

}  // namespace
}  // namespace ashgrave
