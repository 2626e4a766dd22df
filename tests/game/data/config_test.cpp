/*
 * Tests the path of the game's settings from tab-separated text, through the parser and the
 * framework's config table, to the typed getters. The main fixture starts a real framework, binds
 * it through GameEntry and parses a sample holding the game's keys; a derived fixture empties that
 * table to test the file format alone. Two layers differ in strictness: the parser refuses values
 * a getter could not read, while the getters turn bad text into 0. Parsed lists are cached and
 * remote values sit in shared state, so both must be reset between tests and after a list's text
 * changes.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "framework/ConfigComponent.h"
#include "framework/Framework.h"
#include "framework/LoadEvents.h"
#include "game/data/ConfigFileReader.h"
#include "game/data/ConfigHelper.h"
#include "game/data/DRItemUpgradeCost.h"
#include "game/data/DRLevel.h"
#include "game/data/DataTableExtension.h"
#include "game/data/RemoteConfigHelper.h"
#include "game/shell/Constant.h"
#include "game/shell/GameEntry.h"

namespace ashgrave {
namespace {

namespace fs = std::filesystem;
using eng::LogCapture;
using eng::LogLevel;

// Every key, with a comment line, a CR LF line, a lone CR line and a blank line among them. The
// values are chosen so that no two getters answer the same number.
constexpr std::string_view kSampleConfig =
    "#\tKey\tComment\tValue\n"
    "\tEnergyMax\tenergy cap\t30\n"
    "\tRecoverTimePerEnergy\tseconds\t600\r\n"
    "\tCostEnergyByEnterLevel\t\t5\r"
    "\tItemBaseLevelMax\t\t3\n"
    "\n"
    "\tItemBaseUpgradeFactor\t\t0.15\n"
    "\tEquippedSlotNumberMax\t\t6\n"
    "\tEquippedSlotUnlockDic\t\t0|1,1|5,2|10\n"
    "\tCoinBagMap\t\t10|20|40\n"
    "\tEquipWeaponProbability\t\t0.4\n"
    "\tGenerateAbilitiesProbability\t\t60|30|10\n"
    "\tDefaultScatteringAngle\t\t15.5\n"
    "\tMergeLevelMax\t\t7\n"
    "\tGetCoinNumber\t\t2\n"
    "\tDefaultRotateSpeed\t\t2.5\n"
    "\tSlotForNumberProbability\t\t50|35|15\n"
    "\tComebackCoinNumber\t\t200\n"
    "\tStrikeCount\t\t3\n"
    "\tPurchaseEnergyCount\t\t1|2|3\n"
    "\tAdRefreshShopCount\t\t4\n"
    "\tWatchAdGemCount\t\t8\n"
    "\tWatchAdMoneyCount\t\t9\n"
    "\tAdGemRewardQuantity\t\t50\n"
    "\tAdMoneyRewardQuantity\t\t1000\n"
    "\tMenuUnlockMap\t\t0|0|2|5\n"
    "\tHpSlotProbabilityUp\t\t21\n"
    "\tComebackAdProbabilityUp\t\t12\n"
    "\tFreeNormalChestIntervalTime\t\t14400\n";

// A temporary folder of its own per test, since CTest runs the tests side by side.
fs::path MakeTempDir() {
  // mkdtemp replaces the six X characters in place and creates the folder, so the pattern has to
  // be a writable string. On failure an empty path comes back, which SetUp turns into a fatal
  // failure.
  std::string pattern = (fs::temp_directory_path() / "ashgrave-config-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return {};
  return pattern;
}

// The real wiring: a framework whose config table GameEntry binds, read by our parser.
class ConfigHelperTest : public ::testing::Test {
 protected:
  // The order matters: the framework must exist before GameEntry binds it, and cached lists and
  // remote values left by an earlier test in the same process must go before a getter runs. The
  // sample is parsed last, into the table of this new framework.
  void SetUp() override {
    dir_ = MakeTempDir();
    ASSERT_FALSE(dir_.empty());
    fw::FrameworkOptions options;
    options.dataDir = dir_ / "data";
    options.contentDir = dir_ / "content";
    framework_ = std::make_unique<fw::Framework>(engine_, options);
    GameEntry::Start(engine_, *framework_);
    ConfigHelper::ResetCache();
    RemoteConfigHelper::CurrentState().Reset();
    ASSERT_TRUE(ConfigFileReader::Parse(Config(), kSampleConfig));
    // The file check refuses these; added straight to the table they show that the getters stay lenient.
    SetValue("GetCoinNumber", "2.5");
    // The list has one bad entry between two good ones, so a test can see that only that entry
    // becomes 0.
    SetValue("PurchaseEnergyCount", "1|x|3");
    SetValue("HpSlotProbabilityUp", "abc");
  }
  void TearDown() override {
    // Cached lists and remote overrides are not owned by the fixture and would otherwise reach the
    // next test. GameEntry is shut down before the framework it was started with is destroyed. The
    // folder is removed last, with an error code so that a failed removal does not throw.
    ConfigHelper::ResetCache();
    RemoteConfigHelper::CurrentState().Reset();
    GameEntry::Shutdown();
    framework_.reset();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  fw::ConfigComponent& Config() { return framework_->Config(); }
  // Replaces one value, as a different file would hold it; the cached lists are kept.
  void SetValue(std::string_view key, std::string_view text) {
    // The old entry has to go first, because the table refuses a name it already holds. A caller
    // that wants a list getter to see the new text must call ResetCache afterwards. The assertion
    // only leaves this helper; the calling test goes on.
    Config().RemoveConfig(key);
    ASSERT_TRUE(Config().AddConfig(key, text));
  }

  fs::path dir_;
  // The engine takes the address of this clock, so the clock is declared first: members are built
  // in this order and destroyed in reverse.
  eng::ManualClock clock_{0};
  eng::Engine engine_{&clock_};
  std::unique_ptr<fw::Framework> framework_;
};

TEST_F(ConfigHelperTest, ScalarGettersReadTheirOwnKeyInTheirOwnForm) {
  // Getters returning int or float both fit a function returning double, and either type widens to
  // double exactly. The expected fractions therefore carry the f suffix: 0.15f widened is about
  // 0.150000006, which would not equal the double 0.15.
  struct Case {
    std::string_view key;
    std::function<double()> get;
    double expected;
  };
  const Case cases[] = {
      {"EnergyMax", ConfigHelper::getEnergyMax, 30},
      {"RecoverTimePerEnergy", ConfigHelper::getRecoverTimePerEnergy, 600},
      {"CostEnergyByEnterLevel", ConfigHelper::getCostEnergyByEnterLevel, 5},
      {"ItemBaseLevelMax", ConfigHelper::getItemBaseLevelMax, 3},
      {"ItemBaseUpgradeFactor", ConfigHelper::getItemBaseUpgradeFactor, 0.15f},
      {"EquippedSlotNumberMax", ConfigHelper::getEquippedSlotNumberMax, 6},
      {"EquipWeaponProbability", ConfigHelper::getEquipWeaponProbability, 0.4f},
      {"DefaultScatteringAngle", ConfigHelper::getDefaultScatteringAngle, 15.5f},
      {"MergeLevelMax", ConfigHelper::getMergeLevelMax, 7},
      {"GetCoinNumber", ConfigHelper::getGetCoinNumber, 0},  // "2.5" is no integer
      {"DefaultRotateSpeed", ConfigHelper::getDefaultRotateSpeed, 2.5f},
      {"ComebackCoinNumber", ConfigHelper::getComebackCoinNumber, 200},
      {"StrikeCount", ConfigHelper::getStrikeCount, 3},
      {"AdRefreshShopCount", ConfigHelper::getAdRefreshShopCount, 4},
      {"WatchAdGemCount", ConfigHelper::getWatchAdGemCount, 8},
      {"WatchAdMoneyCount", ConfigHelper::getWatchAdMoneyCount, 9},
      {"AdGemRewardQuantity", ConfigHelper::getAdGemRewardQuantity, 50},
      {"AdMoneyRewardQuantity", ConfigHelper::getAdMoneyRewardQuantity, 1000},
      {"HpSlotProbabilityUp", ConfigHelper::getHpSlotProbabilityUp, 0},  // "abc"
      {"ComebackAdProbabilityUp", ConfigHelper::getComebackAdProbabilityUp, 12},
      {"FreeNormalChestIntervalTime", ConfigHelper::getFreeNormalChestIntervalTime, 14400},
  };
  // Capture starts after the fixture has finished its setup, so only the getters can add lines.
  // Text that is not a number reads as 0 without a log entry, unlike a missing key.
  LogCapture log;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(c.get(), c.expected);
  }
  // The streamed part is evaluated only when the expectation fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
}

TEST_F(ConfigHelperTest, EveryKeyConstantNamesItsOwnKey) {
  const std::string_view keys[] = {
      Constant::Config::EnergyMax,
      Constant::Config::RecoverTimePerEnergy,
      Constant::Config::CostEnergyByEnterLevel,
      Constant::Config::ItemBaseLevelMax,
      Constant::Config::ItemBaseUpgradeFactor,
      Constant::Config::EquippedSlotNumberMax,
      Constant::Config::EquippedSlotUnlockDic,
      Constant::Config::CoinBagMap,
      Constant::Config::EquipWeaponProbability,
      Constant::Config::GenerateAbilitiesProbability,
      Constant::Config::DefaultScatteringAngle,
      Constant::Config::MergeLevelMax,
      Constant::Config::GetCoinNumber,
      Constant::Config::DefaultRotateSpeed,
      Constant::Config::SlotForNumberProbability,
      Constant::Config::ComebackCoinNumber,
      Constant::Config::StrikeCount,
      Constant::Config::PurchaseEnergyCount,
      Constant::Config::AdRefreshShopCount,
      Constant::Config::WatchAdGemCount,
      Constant::Config::WatchAdMoneyCount,
      Constant::Config::AdGemRewardQuantity,
      Constant::Config::AdMoneyRewardQuantity,
      Constant::Config::MenuUnlockMap,
      Constant::Config::HpSlotProbabilityUp,
      Constant::Config::ComebackAdProbabilityUp,
      Constant::Config::FreeNormalChestIntervalTime,
  };
  // The sample holds exactly the game's keys, so every constant must be one of them and none twice.
  EXPECT_EQ(Config().Count(), static_cast<int>(std::size(keys)));
  for (std::string_view key : keys) EXPECT_TRUE(Config().HasConfig(key)) << key;
}

TEST_F(ConfigHelperTest, AMissingKeyIsLoggedAndReadsZero) {
  // The list cache is still empty at this point, so the coin bag getter has to look up its key and
  // cannot answer from an earlier parse.
  Config().RemoveConfig("EnergyMax");
  Config().RemoveConfig("CoinBagMap");
  LogCapture log;
  EXPECT_EQ(ConfigHelper::getEnergyMax(), 0);
  // A missing list does not read as an empty one. It gives the same single 0 that an empty text
  // does, so callers still get one entry.
  EXPECT_EQ(ConfigHelper::getCoinBagMap(), std::vector<int>{0});
  EXPECT_EQ(log.Count(LogLevel::Error, "is not exist."), 2);
  EXPECT_TRUE(log.Has(LogLevel::Error, "'EnergyMax'"));
  EXPECT_TRUE(log.Has(LogLevel::Error, "'CoinBagMap'"));
}

TEST_F(ConfigHelperTest, ListsFollowTheirFormatsWithLenientNumbers) {
  // Entries are separated by '|', and the slot map uses ',' between its pairs. The purchase list
  // was set to 1|x|3 by the fixture, and its unreadable middle entry keeps its place as 0 instead
  // of shifting the 3 forward.
  EXPECT_EQ(ConfigHelper::getCoinBagMap(), (std::vector<int>{10, 20, 40}));
  EXPECT_EQ(ConfigHelper::getMenuUnlockMap(), (std::vector<int>{0, 0, 2, 5}));
  EXPECT_EQ(ConfigHelper::getPurchaseEnergyCount(), (std::vector<int>{1, 0, 3}));
  EXPECT_EQ(ConfigHelper::getEquippedSlotUnlockDic(), (std::map<int, int>{{0, 1}, {1, 5}, {2, 10}}));

  // The chance lists are written in percent and returned as fractions, 60 becoming 0.6. Scaling by
  // 0.01 can leave a rounding error, hence the tolerant float comparison.
  const std::vector<float> abilities = ConfigHelper::getGenerateAbilitiesProbability();
  ASSERT_EQ(abilities.size(), 3u);
  EXPECT_FLOAT_EQ(abilities[0], 0.6f);
  EXPECT_FLOAT_EQ(abilities[1], 0.3f);
  EXPECT_FLOAT_EQ(abilities[2], 0.1f);
  const std::vector<float> pieces = ConfigHelper::getSlotForNumberProbability();
  ASSERT_EQ(pieces.size(), 3u);
  EXPECT_FLOAT_EQ(pieces[0], 0.5f);
  EXPECT_FLOAT_EQ(pieces[1], 0.35f);
  EXPECT_FLOAT_EQ(pieces[2], 0.15f);
}

TEST_F(ConfigHelperTest, EdgeValuesOfTheListKeys) {
  struct Case {
    std::string_view text;
    std::vector<int> ints;
    std::vector<float> fractions;
  };
  // The same text goes through an integer list and a percent list. 2.5 is no integer and gives 0
  // in the first but 0.025 in the second, blanks around 4 are accepted by both, and a trailing '|'
  // adds one more entry.
  const Case cases[] = {
      {"", {0}, {0.0f}},  // an empty value still is one entry
      {"7", {7}, {0.07f}},
      {"1||2", {1, 0, 2}, {0.01f, 0.0f, 0.02f}},
      {"2.5|abc| 4 ", {0, 0, 4}, {0.025f, 0.0f, 0.04f}},
      {"-3|", {-3, 0}, {-0.03f, 0.0f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    SetValue("CoinBagMap", c.text);
    SetValue("SlotForNumberProbability", c.text);
    // Without this the getters would keep answering from the list parsed in the previous round of
    // the loop.
    ConfigHelper::ResetCache();
    EXPECT_EQ(ConfigHelper::getCoinBagMap(), c.ints);
    const std::vector<float> fractions = ConfigHelper::getSlotForNumberProbability();
    ASSERT_EQ(fractions.size(), c.fractions.size());
    for (std::size_t i = 0; i < fractions.size(); ++i) EXPECT_FLOAT_EQ(fractions[i], c.fractions[i]) << i;
  }
}

TEST_F(ConfigHelperTest, CoinBagAndMenuUnlockLookUpsAnswerZeroOutsideTheList) {
  // Merge levels count from 1, so level 1 reads the first of 10|20|40 and level 3 the last.
  // INT_MIN is included because taking 1 from it to form an index would overflow an int; the range
  // has to be checked so that this cannot happen.
  const std::pair<int, int> coinBags[] = {{1, 10}, {3, 40}, {4, 0}, {0, 0}, {-1, 0}, {INT_MIN, 0}, {INT_MAX, 0}};
  for (const auto& [mergeLevel, coins] : coinBags)
    EXPECT_EQ(ConfigHelper::getCoinBagByMergeLevel(mergeLevel), coins) << mergeLevel;

  // With 0|0|2|5, Backpack reads the third entry and Adventure the fourth. The 0 for Shop looks
  // the same as the answer for an option outside the list; the cache test below, where Shop reads
  // 99, tells the two apart.
  const std::pair<MenuOptionTypes, int> menus[] = {
      {MenuOptionTypes::Shop, 0},    {MenuOptionTypes::Backpack, 2},       {MenuOptionTypes::Adventure, 5},
      {MenuOptionTypes::Unknown, 0}, {static_cast<MenuOptionTypes>(5), 0}, {static_cast<MenuOptionTypes>(-2), 0},
  };
  for (const auto& [option, level] : menus)
    EXPECT_EQ(ConfigHelper::getMenuUnlockLevel(option), level) << static_cast<int>(option);

  // Slots are looked up by the key written in the pair and not by position. Indices 3 and -1 have
  // no pair and answer 0.
  const std::pair<int, int> slots[] = {{0, 1}, {1, 5}, {2, 10}, {3, 0}, {-1, 0}};
  for (const auto& [index, level] : slots) EXPECT_EQ(ConfigHelper::getEquippedSlotUnlockByIndex(index), level) << index;
}

TEST_F(ConfigHelperTest, MalformedSlotUnlockEntriesAreLoggedAndSkipped) {
  struct Case {
    std::string_view text;
    std::map<int, int> expected;
    int warnings;
  };
  // The text is split at ',' first, and each piece must then hold exactly two parts around '|'. In
  // the first case the lone 2 and the second pair for slot 0 cost one warning each, and the good
  // pair 1|7 after them is still taken. An empty text still counts as one malformed piece, so it
  // warns once and gives an empty map.
  const Case cases[] = {
      {"0|1,2,1|7,0|9", {{0, 1}, {1, 7}}, 2},  // "2" has no level; slot 0 comes twice, the first stays
      {"1|2|3,4|5", {{4, 5}}, 1},
      {"0|1,", {{0, 1}}, 1},
      {"", {}, 1},
      {"x|y", {{0, 0}}, 0},  // lenient numbers
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    SetValue("EquippedSlotUnlockDic", c.text);
    ConfigHelper::ResetCache();
    // A new capture for each case keeps the warnings of the previous text out of the count.
    LogCapture log;
    EXPECT_EQ(ConfigHelper::getEquippedSlotUnlockDic(), c.expected);
    EXPECT_EQ(log.Count(LogLevel::Warning, "EquippedSlotUnlockDic"), c.warnings);
    // Parsed once: asking again logs nothing more.
    ConfigHelper::getEquippedSlotUnlockByIndex(0);
    EXPECT_EQ(log.Count(LogLevel::Warning, "EquippedSlotUnlockDic"), c.warnings);
  }
}

TEST_F(ConfigHelperTest, ListsAreParsedOnceUntilTheCacheIsReset) {
  // These first calls fill the cache of each list. The texts are then replaced without a reset, so
  // any list that is parsed again would show 99, or 0.99 for the chances.
  EXPECT_EQ(ConfigHelper::getCoinBagByMergeLevel(1), 10);
  EXPECT_EQ(ConfigHelper::getMenuUnlockLevel(MenuOptionTypes::Adventure), 5);
  EXPECT_EQ(ConfigHelper::getPurchaseEnergyCount().size(), 3u);
  EXPECT_EQ(ConfigHelper::getEquippedSlotUnlockByIndex(1), 5);
  EXPECT_FLOAT_EQ(ConfigHelper::getGenerateAbilitiesProbability()[0], 0.6f);
  EXPECT_FLOAT_EQ(ConfigHelper::getSlotForNumberProbability()[0], 0.5f);

  SetValue("CoinBagMap", "99");
  SetValue("MenuUnlockMap", "99");
  SetValue("PurchaseEnergyCount", "99");
  SetValue("EquippedSlotUnlockDic", "1|99");
  SetValue("GenerateAbilitiesProbability", "99");
  SetValue("SlotForNumberProbability", "99");
  SetValue("EnergyMax", "99");
  EXPECT_EQ(ConfigHelper::getEnergyMax(), 99);  // scalars are read every time
  EXPECT_EQ(ConfigHelper::getCoinBagByMergeLevel(1), 10);
  // The new text has one entry, so a fresh parse would have no value for Adventure and would
  // answer 0. The old 5 shows that the cached list is in use.
  EXPECT_EQ(ConfigHelper::getMenuUnlockLevel(MenuOptionTypes::Adventure), 5);
  EXPECT_EQ(ConfigHelper::getPurchaseEnergyCount().size(), 3u);
  EXPECT_EQ(ConfigHelper::getEquippedSlotUnlockByIndex(1), 5);
  EXPECT_FLOAT_EQ(ConfigHelper::getGenerateAbilitiesProbability()[0], 0.6f);
  EXPECT_FLOAT_EQ(ConfigHelper::getSlotForNumberProbability()[0], 0.5f);

  ConfigHelper::ResetCache();
  EXPECT_EQ(ConfigHelper::getCoinBagByMergeLevel(1), 99);
  // Asks for Shop instead of Adventure, because a list with the single entry 99 only covers the
  // first option.
  EXPECT_EQ(ConfigHelper::getMenuUnlockLevel(MenuOptionTypes::Shop), 99);
  EXPECT_EQ(ConfigHelper::getPurchaseEnergyCount(), std::vector<int>{99});
  EXPECT_EQ(ConfigHelper::getEquippedSlotUnlockByIndex(1), 99);
  EXPECT_FLOAT_EQ(ConfigHelper::getGenerateAbilitiesProbability()[0], 0.99f);
  EXPECT_FLOAT_EQ(ConfigHelper::getSlotForNumberProbability()[0], 0.99f);
}

TEST_F(ConfigHelperTest, RemoteChanceListsWinAsSentEvenAfterTheLocalListWasCached) {
  using State = RemoteConfigHelper::State;
  struct Case {
    std::string_view name;
    std::vector<float> (*get)();
    // A pointer to member selects which optional of the shared state a case sets, so both chance
    // lists run through the same steps.
    std::optional<std::vector<float>> State::*remote;
    float localFirst;
  };
  const Case cases[] = {
      {"abilities", ConfigHelper::getGenerateAbilitiesProbability, &State::generateAbilitiesProbability, 0.6f},
      {"pieces", ConfigHelper::getSlotForNumberProbability, &State::slotForNumberProbability, 0.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    RemoteConfigHelper::State& state = RemoteConfigHelper::CurrentState();
    state.Reset();
    ConfigHelper::ResetCache();
    // Calling the getter before any remote value is set puts the local list in the cache. The
    // remote list must then still win, so it has to be looked at before the cache on each call.
    ASSERT_EQ(c.get().size(), 3u);
    EXPECT_FLOAT_EQ(c.get()[0], c.localFirst);

    state.*c.remote = std::vector<float>{70, 30};
    EXPECT_EQ(c.get(), (std::vector<float>{70, 30}));  // no 0.01 factor
    // A remote list that is present but empty also wins. What counts is whether the optional holds
    // a value, not whether the list has entries.
    state.*c.remote = std::vector<float>{};
    EXPECT_TRUE(c.get().empty());

    state.Reset();
    // With the remote value gone the local list answers again, so the remote one was not stored in
    // the cache over it.
    EXPECT_FLOAT_EQ(c.get()[0], c.localFirst);
  }
}

TEST_F(ConfigHelperTest, RemoteEquipWeaponChanceWinsWhenSet) {
  EXPECT_FLOAT_EQ(ConfigHelper::getEquipWeaponProbability(), 0.4f);
  // Zero is a valid remote chance and must replace the local 0.4; a test for a non-zero number
  // would wrongly fall back to the local value.
  RemoteConfigHelper::CurrentState().equipWeaponProbability = 0.0f;
  EXPECT_EQ(ConfigHelper::getEquipWeaponProbability(), 0.0f);
  RemoteConfigHelper::CurrentState().equipWeaponProbability = 0.75f;
  EXPECT_EQ(ConfigHelper::getEquipWeaponProbability(), 0.75f);
}

TEST_F(ConfigHelperTest, ItemUpgradeCostStopsAtTheConfiguredBaseLevelMax) {
  fw::DataTable<DRItemUpgradeCost> table{"DRItemUpgradeCost", ""};
  // Each row is one level, with its id after the empty first cell and then one cost pair per
  // quality. Quality C reads the first pair, so level 0 costs 1,10 and level 1 costs 5,50.
  ASSERT_TRUE(table.AddDataRow(std::string_view("\t0\t1,10\t2,20\t3,30\t4,40")));
  ASSERT_TRUE(table.AddDataRow(std::string_view("\t1\t5,50\t6,60\t7,70\t8,80")));

  struct Case {
    std::string_view max;
    int level;
    Int2 expected;
  };
  // Level 2 has no row and costs twice the last one, 10,100. Each further level doubles again, so
  // level 4 costs 5 * 8 = 40 and 50 * 8 = 400. Reaching the configured maximum gives 0,0, and that
  // check comes before the doubling: with a maximum of 2, level 2 is already free of cost.
  const Case cases[] = {
      {"3", 0, {1, 10}}, {"3", 1, {5, 50}}, {"3", 2, {10, 100}},  // past the last row: doubled
      {"3", 3, {0, 0}},  {"2", 2, {0, 0}},  {"5", 4, {40, 400}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(eng::Format("max {0} level {1}", c.max, c.level));
    SetValue("ItemBaseLevelMax", c.max);
    EXPECT_EQ(DataTableExtension::GetItemUpgradeCost(table, Quality::C, c.level), c.expected);
  }
}

// A chapter level row with only its `Diffculty` cell of interest.
DRLevel MakeLevel(int id, std::string_view diffculty) {
  DRLevel level;
  // The other cells only need to be valid for the row parser. The caller's text lands in the one
  // open cell, which holds stages separated by '|', each a pair of numbers.
  const std::string line = eng::Format(
      "\t{0}\tlevel\t30\t10,0\t(1#10)\t(2#800)\t(1#30)\t1000\t3\t{1}\tbg\ticon\t#223344FF\t2001\t3,6\t25\t1,2,3"
      "\t5\t10\t3\t4\t60",
      id, diffculty);
  // A fatal assertion cannot be used in a function that returns a value, so a bad row is reported
  // here and the level is returned anyway.
  EXPECT_TRUE(level.ParseDataRow(std::string_view(line))) << line;
  return level;
}

TEST_F(ConfigHelperTest, LevelDifficultyGrowsWithTheRoundFromTheRowsStage) {
  const DRLevel twoStages = MakeLevel(10001, "10,20|30,40");
  const DRLevel noStages = MakeLevel(10002, "");
  ASSERT_EQ(twoStages.Diffculty().size(), 2u);
  ASSERT_TRUE(noStages.Diffculty().empty());

  struct Case {
    const DRLevel* level;
    int round;
    eng::Vector2 expected;
  };
  // A stage covers five rounds, and its pair a,b gives 1 + a * (round - 2) / 100 and 1 + b *
  // (round - 1) / 100. Round 5 in stage 0 gives 1 + 10 * 0.03 = 1.3 and 1 + 20 * 0.04 = 1.8. The
  // whole round number is used, not the round within the stage, so round 6 jumps to 1 + 30 * 0.04
  // = 2.2. A level without stages gives 1,1 at the rounds tried.
  const Case cases[] = {
      {&twoStages, 1, {0.9f, 1.0f}},     {&twoStages, 5, {1.3f, 1.8f}},      // last round of stage 0
      {&twoStages, 6, {2.2f, 3.0f}},                                         // stage 1
      {&twoStages, 7, {2.5f, 3.4f}},                                         // 1 + 30 * 0.05, 1 + 40 * 0.06
      {&twoStages, 100, {30.4f, 40.6f}},                                     // beyond the list: the last stage
      {&twoStages, 0, {0.8f, 0.8f}},     {&twoStages, -20, {-1.2f, -3.2f}},  // never a stage below 0
      {&noStages, 1, {1.0f, 1.0f}},      {&noStages, 12, {1.0f, 1.0f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(eng::Format("level {0} round {1}", c.level->Id(), c.round));
    const eng::Vector2 range = ConfigHelper::getLevelDifficultyRange(*c.level, c.round);
    EXPECT_FLOAT_EQ(range.x, c.expected.x);
    EXPECT_FLOAT_EQ(range.y, c.expected.y);
  }
}

TEST_F(ConfigHelperTest, RemoteDifficultyPairsOfTheLevelIndexAreUsedAsTheyStand) {
  // The remote curves are keyed by the level's index, the last digits of these ids: 10001 is
  // looked up as 1 and 10005 as 5.
  const DRLevel threeStages = MakeLevel(10001, "10,20|30,40|50,60");
  const DRLevel oneStage = MakeLevel(10002, "10,20");
  const DRLevel otherLevel = MakeLevel(10003, "10,20");
  const DRLevel noStages = MakeLevel(10004, "");
  RemoteConfigHelper::CurrentState().levelDifficulty = std::map<int, std::vector<eng::Vector2>>{
      {1, {{0.9f, 1.1f}, {1.0f, 1.3f}}},
      {2, {{0.5f, 0.6f}, {0.7f, 0.8f}, {0.9f, 1.0f}}},
      {4, {{2.0f, 3.0f}}},
      {5, {}},
  };
  // Index 5 has a remote entry that holds no pairs. That entry still hides the row's own 10,20, so
  // the expected range is the neutral 1,1 and not 0.9,1.
  const DRLevel emptyRemote = MakeLevel(10005, "10,20");

  struct Case {
    const DRLevel* level;
    int round;
    eng::Vector2 expected;
  };
  // The stage is found from the round, limited to the stages of the row, and then limited to the
  // length of the remote list. Round 11 is stage 2: the three-stage row keeps it and falls back to
  // the last of two remote pairs, while the one-stage row reduces it to stage 0 although three
  // remote pairs exist. The chosen pair is returned without the round formula.
  const Case cases[] = {
      {&threeStages, 1, {0.9f, 1.1f}},  {&threeStages, 7, {1.0f, 1.3f}},
      {&threeStages, 11, {1.0f, 1.3f}},  // stage 2, past the remote list: its last pair
      {&oneStage, 11, {0.5f, 0.6f}},     // the row's single stage caps the stage first
      {&otherLevel, 1, {0.9f, 1.0f}},    // no remote curve for level index 3: the row's
      {&noStages, 1, {1.0f, 1.0f}},      // no stage in the row: neutral, whatever the remote says
      {&emptyRemote, 1, {1.0f, 1.0f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(eng::Format("level {0} round {1}", c.level->Id(), c.round));
    const eng::Vector2 range = ConfigHelper::getLevelDifficultyRange(*c.level, c.round);
    EXPECT_EQ(range, c.expected);
  }
}

TEST_F(ConfigHelperTest, TheInstalledParserReadsTheFileThroughTheConfigTable) {
  // The path repeats the asset name below the content folder given to the framework in SetUp,
  // which is how the load requests further down find the file.
  const fs::path file = dir_ / "content/Assets/GameMain/DataFiles/DefaultConfig.txt";
  fs::create_directories(file.parent_path());
  // The stream is a temporary, so the file is flushed and closed at the end of the statement,
  // before anything tries to load it. Binary mode keeps the line ends as written.
  std::ofstream(file, std::ios::binary) << "\tA\t\t1\n\tB\t\t2.5\n";
  const fs::path broken = dir_ / "content/Assets/GameMain/DataFiles/Broken.txt";
  std::ofstream(broken, std::ios::binary) << "\tC\t\t1\n\tC\t\t2\n";

  std::vector<std::string> succeeded, failed;
  fw::EventComponent& events = framework_->Event();
  // Both handlers are subscribed before the loads are requested, so neither result can be missed.
  // They sort the asset names by outcome.
  events.Subscribe<fw::LoadConfigSuccessEventArgs>(
      [&](const void*, const fw::LoadConfigSuccessEventArgs& e) { succeeded.push_back(e.ConfigAssetName); });
  events.Subscribe<fw::LoadConfigFailureEventArgs>(
      [&](const void*, const fw::LoadConfigFailureEventArgs& e) { failed.push_back(e.ConfigAssetName); });

  // Sets our parser on the table. It has to happen before ReadData, since the loaded text is
  // handed to whatever parser the table has.
  ConfigFileReader::Install(Config());
  LogCapture log;
  Config().ReadData("Assets/GameMain/DataFiles/DefaultConfig.txt", 100);
  Config().ReadData("Assets/GameMain/DataFiles/Broken.txt", 100);
  // Results may arrive some frames after the request. The loop ticks the engine until both files
  // have reported, and gives up after five frames so that a lost event ends as a failed comparison
  // and not as an endless wait.
  for (int frame = 0; frame < 5 && succeeded.size() + failed.size() < 2; ++frame) engine_.Tick(1.0f / 60.0f);

  EXPECT_EQ(succeeded, std::vector<std::string>{"Assets/GameMain/DataFiles/DefaultConfig.txt"});
  EXPECT_EQ(failed, std::vector<std::string>{"Assets/GameMain/DataFiles/Broken.txt"});
  EXPECT_EQ(Config().GetInt("A"), 1);
  EXPECT_EQ(Config().GetString("B"), "2.5");
  EXPECT_TRUE(log.Has(LogLevel::Warning, "Can not add config with config name 'C' which may be invalid or duplicate."));
}

// The file format alone, on a table of its own.
class ConfigFileReaderTest : public ConfigHelperTest {
 protected:
  void SetUp() override {
    // Reuses the full wiring of the base fixture and then removes the sample's keys one by one.
    // The count check makes sure that nothing is left to clash with the short names used in the
    // tests below.
    ConfigHelperTest::SetUp();
    for (const std::string& key : Keys()) Config().RemoveConfig(key);
    ASSERT_EQ(Config().Count(), 0);
  }
  std::vector<std::string> Keys() {
    std::vector<std::string> keys;
    // Taking front() needs a line with at least one character, so this relies on SplitLines
    // leaving out the blank line in the sample. Cell 0 is the empty comment column and cell 1 the
    // key.
    for (std::string_view line : ConfigFileReader::SplitLines(kSampleConfig))
      if (line.front() != '#') keys.emplace_back(ConfigFileReader::SplitCells(line)[1]);
    return keys;
  }
};

TEST_F(ConfigFileReaderTest, LinesWithOtherThanFourCellsOrARepeatedKeyStopTheParse) {
  struct Case {
    std::string_view text;
    std::string_view warning;
  };
  // A line must split into exactly four cells at its tabs: the comment column, key, comment and
  // value. The first text has a line with three, the second one with five. A repeated key and an
  // empty key have the right shape and are refused by the table instead.
  const Case cases[] = {
      {"\tA\t\t1\n\tB\tthree cells\n\tC\t\t3\n",
       "Can not parse config line string '\tB\tthree cells' which column count is invalid."},
      {"\tA\t\t1\n\tB\t\t2\textra\n",
       "Can not parse config line string '\tB\t\t2\textra' which column count is invalid."},
      {"\tA\t\t1\n\tB\t\t2\n\tA\t\t3\n", "Can not add config with config name 'A' which may be invalid or duplicate."},
      {"\t\tno name\t1\n", "Can not add config with config name '' which may be invalid or duplicate."},
      {"single\n", "Can not parse config line string 'single' which column count is invalid."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    // A key left over from the previous text would be refused as a repeat and would hide the fault
    // that this case is about.
    for (std::string_view key : {"A", "B", "C"}) Config().RemoveConfig(key);
    LogCapture log;
    EXPECT_FALSE(ConfigFileReader::Parse(Config(), c.text));
    EXPECT_EQ(log.Count(LogLevel::Warning, c.warning), 1);
    // Exactly one line in total: the parse ends at the first fault, so no second warning can
    // follow it.
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_FALSE(Config().HasConfig("C"));  // nothing after the bad line
  }
}

TEST_F(ConfigFileReaderTest, CommentsLineEndsAndUntrimmedCells) {
  // The byte order mark must be dropped first; otherwise the opening line would not start with '#'
  // and would be refused for having three cells. A '#' marks a comment only as the very first
  // character, so the line with a blank before it defines E, and the one in D's comment cell is
  // plain text. The content of the first cell is otherwise ignored, as in the line starting with
  // x.
  const std::string_view text =
      "\xEF\xBB\xBF# a comment\twith\ttabs\n"
      "#\tA\t\tnot read\r\n"
      "\r\n"
      "\r"
      "x\tA\tcomment\t 1 \r\n"
      "\t B\t\tspaced key\r"
      "\tC\t\t\n"
      " #\tE\t\ta blank first: no comment\n"
      "\tD\t#\tTRUE";  // no end of line
  LogCapture log;
  ASSERT_TRUE(ConfigFileReader::Parse(Config(), text));
  EXPECT_TRUE(log.Lines().empty());
  // The five keys are A, B with its leading blank, C, E and D.
  EXPECT_EQ(Config().Count(), 5);
  EXPECT_TRUE(Config().HasConfig("E"));
  // Cells are stored untrimmed, so the text keeps its blanks while the number getters accept them.
  // Key names are not trimmed either, which is why B is found only with its leading blank.
  EXPECT_EQ(Config().GetString("A"), " 1 ");
  EXPECT_EQ(Config().GetInt("A"), 1);
  EXPECT_FLOAT_EQ(Config().GetFloat("A"), 1.0f);
  EXPECT_EQ(Config().GetString(" B"), "spaced key");
  EXPECT_FALSE(Config().HasConfig("B"));
  EXPECT_EQ(Config().GetString("C"), "");
  EXPECT_EQ(Config().GetInt("C"), 0);
  EXPECT_TRUE(Config().GetBool("D"));
  EXPECT_EQ(Config().GetInt("D"), 0);
}

TEST_F(ConfigFileReaderTest, AFileWithoutAnyValueFails) {
  // Empty text, line ends alone, a comment alone and a byte order mark alone all produce no entry.
  // The parse reports failure, so a blank file is not mistaken for a loaded one.
  for (std::string_view text : {"", "\n\r\n\r", "# only a comment", "\xEF\xBB\xBF"}) {
    SCOPED_TRACE(std::string(text));
    LogCapture log;
    EXPECT_FALSE(ConfigFileReader::Parse(Config(), text));
    EXPECT_TRUE(
        log.Has(LogLevel::Warning, "Can not parse config string with exception 'The config file holds no values.'."));
  }
}

// Values that would read as a silent 0 through their getter stop the load; other keys hold any text.
TEST_F(ConfigFileReaderTest, AValueItsGetterCanNotReadStopsTheParse) {
  struct Case {
    std::string_view key;
    std::string_view value;
    bool loads;
  };
  // The check depends on the key. Integer keys refuse fractions and numbers beyond the int range,
  // such as 99999999999; float keys refuse NaN, infinities and 1e39, which is above the float
  // maximum of about 3.4e38. Lists are checked entry by entry, so one empty or unreadable entry
  // refuses the whole value. Repeated or incomplete slot pairs, which the getter would skip with a
  // warning, also stop the load here.
  const Case cases[] = {
      {"EnergyMax", "30", true},
      {"EnergyMax", " 30 ", true},
      {"EnergyMax", "abc", false},
      {"EnergyMax", "", false},
      {"EnergyMax", "2.5", false},
      {"EnergyMax", "99999999999", false},
      {"EnergyMax", "NaN", false},
      {"ItemBaseUpgradeFactor", "1.1", true},
      {"ItemBaseUpgradeFactor", "-0.5", true},
      {"ItemBaseUpgradeFactor", "NaN", false},
      {"ItemBaseUpgradeFactor", "inf", false},
      {"ItemBaseUpgradeFactor", "-Infinity", false},
      {"ItemBaseUpgradeFactor", "1e39", false},
      {"ItemBaseUpgradeFactor", "1,1", false},
      {"CoinBagMap", "5|10|20", true},
      {"CoinBagMap", "5||20", false},
      {"CoinBagMap", "", false},
      {"CoinBagMap", "5|1.5", false},
      {"GenerateAbilitiesProbability", "60|30|10", true},
      {"GenerateAbilitiesProbability", "60|nan|10", false},
      {"EquippedSlotUnlockDic", "4|2,5|4", true},
      {"EquippedSlotUnlockDic", "", true},  // no locked slot
      {"EquippedSlotUnlockDic", "4|2,4|5", false},
      {"EquippedSlotUnlockDic", "4|2,", false},
      {"EquippedSlotUnlockDic", "4", false},
      {"EquippedSlotUnlockDic", "x|y", false},
      {"SomeTextKey", "not a number", true},
      {"SomeTextKey", "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = '" + std::string(c.value) + "'");
    // The previous case may have left either key in the table, and a repeat would fail for the
    // wrong reason.
    Config().RemoveConfig(c.key);
    Config().RemoveConfig("After");
    LogCapture log;
    // The extra line after the tested one shows whether the parse went on: its key must be present
    // exactly when the value was accepted.
    const std::string text = "\t" + std::string(c.key) + "\t\t" + std::string(c.value) + "\n\tAfter\t\t1\n";
    EXPECT_EQ(ConfigFileReader::Parse(Config(), text), c.loads);
    EXPECT_EQ(Config().HasConfig("After"), c.loads);
    if (!c.loads) {
      // Matches the start of the message up to the key, so the test ties the warning to the right
      // entry without fixing the wording of the reason.
      EXPECT_EQ(
          log.Count(LogLevel::Warning, "Can not parse config string with exception 'Config '" + std::string(c.key)), 1);
    } else {
      EXPECT_TRUE(log.Lines().empty());
    }
  }
}

}  // namespace
}  // namespace ashgrave
