// The save records: creation on first access, the JSON form in the settings store, reading old,
// foreign and broken texts, and the unfinished battle.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "game/progress/CurrencyData.h"
#include "game/progress/GameProgressData.h"
#include "game/progress/LevelRecordData.h"
#include "game/progress/LevelRecordSources.h"
#include "game/progress/PersistentDataExtension.h"
#include "game/progress/ProgressFixture.h"

namespace ashgrave::testing_progress {
namespace {

using nlohmann::json;
namespace Ext = PersistentDataExtension;

// The keys are spelled out instead of built with GetFullName(). A change in how that forms names
// would therefore make these tests fail, just as it would leave existing saves unfound.
constexpr const char* kProgressKey = "PersistentGameProgressData";
constexpr const char* kCurrencyKey = "PersistentCurrencyData";
constexpr const char* kLevelKey = "PersistentLevelRecordData";

// Offers two ways to plant a stored value: StoreAndRestart() goes through the settings store and
// can plant only a string, while ReadsAsAFreshRecordKeepingTheValue() writes the settings file
// itself and so can place any JSON value under the key.
class PersistentDataTest : public ProgressFixture {
 protected:
  // Stores `text` as the record's text and starts a new run that reads it.
  void StoreAndRestart(const std::string& key, const std::string& text) {
    // The text has to be in place before the restart, since a record that was already read is
    // cached and would not look at it.
    Settings().SetString(key, text);
    // A failed ASSERT leaves only this helper; the calling test would carry on without the
    // restart.
    ASSERT_TRUE(Settings().Save());
    Restart();
  }
  // Starts over with `value` as the currency record's value in the settings file, and reads the record.
  void ReadsAsAFreshRecordKeepingTheValue(const std::string& value);
};

TEST_F(PersistentDataTest, FirstAccessCreatesStoresAndCachesTheRecord) {
  ASSERT_FALSE(Settings().HasSetting(kProgressKey));
  GameProgressData* progress = Save().GetData<GameProgressData>();
  ASSERT_NE(progress, nullptr);
  // OnCreate: the equipment of unlock level 0 and 1 is unlocked, remembered and fills the open slots
  // (6 slots, 2 of them locked until levels 2 and 4 are passed).
  EXPECT_EQ(progress->UnlockedEquippedSlotNumber, 4);
  EXPECT_EQ(progress->UnlockedEquipments, (std::vector<int>{1001, 1002, 1003, 1005}));
  EXPECT_EQ(progress->RemindEquipments, (std::vector<int>{1001, 1002, 1003, 1005}));
  EXPECT_EQ(progress->EquippedEquipments, (std::vector<int>{1001, 1002, 1003, 1005}));
  // OnLoad: the tabs whose unlocking level is below 1 (Battle and Backpack).
  EXPECT_EQ(progress->UnlockedMenu, (std::vector<int>{2, 3}));

  // Stored at once, in the file as well.
  const std::string stored = Settings().GetString(kProgressKey);
  EXPECT_EQ(json::parse(stored)["UnlockedEquipments"], json::parse("[1001,1002,1003,1005]"));
  // A second settings object over the same directory knows only what is in the file, so it shows
  // that the record was written out and not just held in memory.
  fw::SettingComponent reread(dir_ / "data");
  ASSERT_TRUE(reread.Load());
  EXPECT_EQ(reread.GetString(kProgressKey), stored);

  // Later accesses answer the same object and do not read storage again.
  Settings().SetString(kProgressKey, R"({"CurrentLevelIndex":9})");
  // The pointer comparison shows that it is the cached object, and the index of 1 instead of 9
  // that the changed text was not looked at.
  EXPECT_EQ(Save().GetData<GameProgressData>(), progress);
  EXPECT_EQ(progress->CurrentLevelIndex, 1);
}

// Compares the exact text, because saves of earlier runs are found by these member names. Renaming
// a member would make its old value unreadable.
TEST_F(PersistentDataTest, RecordsAreWrittenWithTheirMemberNamesInDeclaredOrder) {
  CurrencyData& currency = *Save().GetData<CurrencyData>();
  currency.GoldCoin = 5;
  currency.Diamond = 7;
  currency.Energy = 3;
  // Does not fit into 32 bits, so the stamp must be written as a 64-bit number.
  currency.LastRecoverEnergyTimeStamp = 5000000000;
  // Given out of order on purpose for the check below: std::map sorts its keys, so 1001 is written
  // before 1005, and JSON turns both into strings.
  currency.ItemFragments = {{1005, 3}, {1001, 12}};
  currency.Save();
  EXPECT_EQ(Settings().GetString(kCurrencyKey),
            R"({"GoldCoin":5,"Diamond":7,"Energy":3,"LastRecoverEnergyTimeStamp":5000000000,)"
            R"("ItemFragments":{"1001":12,"1005":3},"ItemBaseLevelDic":{}})");

  // Used here to get an untouched record stored. Lists that were never set are written as null,
  // which differs from an empty list.
  Ext::DeleteLevelRecord(Save());
  EXPECT_EQ(Settings().GetString(kLevelKey),
            R"({"HasBattle":false,"LevelType":0,"LevelId":0,"PassedRound":0,"Coin":0,"GotCoin":false,)"
            R"("FreeRefresh":false,"CanComeback":false,"AdRefreshCount":0,"AdGetAllCount":0,"PlayerLevel":0,)"
            R"("PlayerExp":0,"PlayerHpStats":null,"Abilities":null,"ActiveGrids":null,"EquippedItems":null,)"
            R"("IdleItems":null})");

  Save().GetData<GameProgressData>();
  const json progress = json::parse(Settings().GetString(kProgressKey));
  std::vector<std::string> names;
  // The default json type sorts the names of an object, so the declared order can be seen only
  // through ordered_json.
  const auto ordered = nlohmann::ordered_json::parse(Settings().GetString(kProgressKey));
  for (const auto& [name, value] : ordered.items()) names.push_back(name);
  // Adding or removing a stored member changes this count, and the positions checked below may
  // move with it.
  ASSERT_EQ(names.size(), 39u);
  EXPECT_EQ(names.front(), "FirstEnterGameFlag");
  EXPECT_EQ(names[9], "purchaseEnergyRemainTimesInfo");
  EXPECT_EQ(names.back(), "CompletedPopAddShortcutForm");
  EXPECT_EQ(progress["RefreshMechanismReduceByFail"], json::parse("[0,0,0]"));
  // The array keeps its two places, with null for each entry that has no value.
  EXPECT_EQ(progress["purchaseEnergyRemainTimesInfo"], json::parse("[null,null]"));
  EXPECT_EQ(progress["ProductInfos"], nullptr);
  EXPECT_EQ(progress["ChallengeBuffs"], json::parse(R"({"x":1001,"y":2001})"));
  EXPECT_EQ(progress["EnterLevelTimes"], json::object());
}

// Sets members of every shape in use, such as 64-bit numbers, fixed arrays, optional entries,
// maps, pairs and nested lists, and compares them after a restart. A member with a new kind of
// type needs a value here too.
TEST_F(PersistentDataTest, EveryKindOfMemberSurvivesANewRun) {
  GameProgressData& progress = *Save().GetData<GameProgressData>();
  progress.FirstEnterGameFlag = true;
  progress.CurrentLevelIndex = 6;
  progress.StrikeInfos = {GameProgressData::RemainTimesInfo(3, 2)};
  // Replaces the time set by the constructor with one past the 32-bit range.
  progress.StrikeInfos[0].LastUseTime = 6000000000;
  progress.RefreshMechanismReduceByFail = {2, 1, 0};
  // Only the second place gets a value; the first stays empty, so both the null and the filled
  // form make the trip.
  progress.purchaseEnergyRemainTimesInfo[1] = GameProgressData::RemainTimesInfo(1);
  progress.NextCompletelyFreeNormalChestTime = -5;
  progress.ProductInfos = std::vector<ShopProductInfo>{
      {RewardInfo::Create(CurrencyTypes::Fragment, 1009, 3), PriceTypes::Ad, 0, 10, true},
      {RewardInfo::Create(CurrencyTypes::Fragment, 1001, 15), PriceTypes::Money, 300, 7, false}};
  // A negative key has to survive as well, since keys become strings in the text and are turned
  // back into numbers.
  progress.EnterLevelTimes = {{1, 4}, {-2, 7}};
  progress.ChallengeBuffs = {1003, 2002};
  progress.Save();

  CurrencyData& currency = *Save().GetData<CurrencyData>();
  currency.ItemBaseLevelDic = {{1002, 4}};
  currency.Save();

  LevelRecordData& level = *Save().GetData<LevelRecordData>();
  level.HasBattle = true;
  level.PlayerHpStats = PlayerHpStats{80, 120, 5, 35};
  // The repeated 20101 is intended: the list keeps duplicates and their order.
  level.Abilities = std::vector<int>{20101, 20101, 20302};
  level.ActiveGrids = std::vector<Int2>{{0, 0}, {1, 0}, {-1, 2}};
  // One item has a list of points and the other none, which covers both forms of that optional
  // member.
  level.EquippedItems = std::vector<ItemRecord>{{std::vector<Int2>{{0, 0}, {0, 1}}, 1001, 2, 10011, false},
                                                {std::nullopt, 0, 3, 0, true}};
  // Present but empty. It must not come back as null, which is checked at the end of the test.
  level.IdleItems = std::vector<ItemRecord>{};
  level.Save();
  // What a read adds (the unlocks below level 6) is already there, so the text must come back unchanged.
  progress.OnLoad();
  progress.Save();
  const std::string progressText = progress.ToJson();
  // The objects of this run are gone after the restart.
  const GameProgressData written = progress;
  // Copied like the progress record above, because a reference to it would dangle once the restart
  // has replaced the records.
  const LevelRecordData writtenLevel = level;

  Restart();
  const GameProgressData& read = *Save().GetData<GameProgressData>();
  EXPECT_TRUE(read.FirstEnterGameFlag);
  EXPECT_EQ(read.CurrentLevelIndex, 6);
  EXPECT_EQ(read.StrikeInfos, written.StrikeInfos);
  EXPECT_EQ(read.RefreshMechanismReduceByFail, (std::array<int, 3>{2, 1, 0}));
  EXPECT_FALSE(read.purchaseEnergyRemainTimesInfo[0].has_value());
  ASSERT_TRUE(read.purchaseEnergyRemainTimesInfo[1].has_value());
  // The constructor call with one argument stamped the time at which it ran, and the clock has not
  // moved since.
  EXPECT_EQ(read.purchaseEnergyRemainTimesInfo[1]->LastUseTime, Now());
  EXPECT_EQ(read.NextCompletelyFreeNormalChestTime, -5);
  EXPECT_EQ(read.ProductInfos, written.ProductInfos);
  EXPECT_EQ(read.EnterLevelTimes, (std::map<int, int>{{1, 4}, {-2, 7}}));
  EXPECT_EQ(read.ChallengeBuffs, (Int2{1003, 2002}));
  // Comparing the full text also covers the members that have no check of their own above.
  EXPECT_EQ(read.ToJson(), progressText);

  EXPECT_EQ(Save().GetData<CurrencyData>()->ItemBaseLevelDic, (std::map<int, int>{{1002, 4}}));

  const LevelRecordData& readLevel = *Save().GetData<LevelRecordData>();
  EXPECT_TRUE(readLevel.HasBattle);
  EXPECT_EQ(readLevel.PlayerHpStats, (PlayerHpStats{80, 120, 5, 35}));
  EXPECT_EQ(readLevel.Abilities, writtenLevel.Abilities);
  EXPECT_EQ(readLevel.ActiveGrids, writtenLevel.ActiveGrids);
  EXPECT_EQ(readLevel.EquippedItems, writtenLevel.EquippedItems);
  ASSERT_TRUE(readLevel.IdleItems.has_value()) << "an empty list is not an absent one";
  EXPECT_TRUE(readLevel.IdleItems->empty());
}

TEST_F(PersistentDataTest, AnOldTextReadsMissingMembersWithTheirDefaultsAndRunsOnlyOnLoad) {
  // An old save in miniature: only two members are present, and the index is not one of them.
  StoreAndRestart(kProgressKey, R"({"FirstEnterGameFlag":true,"HightestRound":4})");
  eng::LogCapture log;
  const GameProgressData& progress = *Save().GetData<GameProgressData>();
  EXPECT_TRUE(progress.FirstEnterGameFlag);
  EXPECT_EQ(progress.HightestRound, 4);
  EXPECT_EQ(progress.ChestLevel, 1);
  EXPECT_EQ(progress.ChallengeRemainTimes, 3);
  EXPECT_EQ(progress.ChallengeBuffs, (Int2{1001, 2001}));
  EXPECT_EQ(progress.ChallengeLevelMonsterId, 1001);
  EXPECT_EQ(progress.CurrentLevelIndex, 1);
  // OnLoad unlocks what lies below the current level; OnCreate (never run here) would also have
  // remembered and equipped the starting equipment.
  EXPECT_EQ(progress.UnlockedEquipments, (std::vector<int>{1001, 1002, 1003}));
  EXPECT_TRUE(progress.RemindEquipments.empty());
  EXPECT_TRUE(progress.EquippedEquipments.empty());
  // Reading writes nothing.
  EXPECT_EQ(Settings().GetString(kProgressKey), R"({"FirstEnterGameFlag":true,"HightestRound":4})");
  // Absent members are not damage, so no copy is kept and no warning is logged.
  EXPECT_FALSE(Settings().HasSetting(std::string(kProgressKey) + ".corrupt"));
  EXPECT_EQ(log.Count(eng::LogLevel::Warning, ""), 0);
}

// Names the record does not know count as harmless, both at the top level and inside the pair, so
// the text is not treated as broken and no copy is kept.
TEST_F(PersistentDataTest, UnknownMembersAndExtraPairMembersAreIgnored) {
  StoreAndRestart(kProgressKey,
                  R"({"CurrentLevelIndex":5,"Bogus":[1,2],"ChallengeBuffs":{"x":1002,"y":2003,"z":9},"Zzz":null})");
  const GameProgressData& progress = *Save().GetData<GameProgressData>();
  EXPECT_EQ(progress.CurrentLevelIndex, 5);
  EXPECT_EQ(progress.ChallengeBuffs, (Int2{1002, 2003}));
  EXPECT_FALSE(Settings().HasSetting(std::string(kProgressKey) + ".corrupt"));
}

TEST_F(PersistentDataTest, ATextThatDoesNotParseIsKeptAndAFreshRecordStarts) {
  // The first and the last are not valid JSON; the three in between are, but they are not objects
  // and so hold no members to read.
  const std::vector<std::string> texts = {R"({"GoldCoin":5,)", "[1,2,3]", "42", R"("GoldCoin")", "nul"};
  for (std::size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(texts[i]);
    // Replaces the fresh record stored in the round before. The copies from earlier rounds stay in
    // the store, which is what makes the numbered names necessary.
    StoreAndRestart(kCurrencyKey, texts[i]);
    eng::LogCapture log;
    CurrencyData* currency = Save().GetData<CurrencyData>();
    ASSERT_NE(currency, nullptr);
    EXPECT_EQ(currency->GoldCoin, 0);
    // The first copy has no number and later ones count from 1: five texts give .corrupt, then
    // .corrupt.1 up to .corrupt.4.
    const std::string copy = std::string(kCurrencyKey) + ".corrupt" + (i == 0 ? "" : "." + std::to_string(i));
    EXPECT_TRUE(log.Has(eng::LogLevel::Error, copy));
    // The broken text is kept, in the file too, beside every one kept before, and the fresh record replaces it.
    fw::SettingComponent reread(dir_ / "data");
    ASSERT_TRUE(reread.Load());
    // Looks at all the copies again in each round, so one that overwrote an earlier copy would be
    // found at once.
    for (std::size_t earlier = 0; earlier <= i; ++earlier) {
      const std::string name =
          std::string(kCurrencyKey) + ".corrupt" + (earlier == 0 ? "" : "." + std::to_string(earlier));
      EXPECT_EQ(reread.GetString(name), texts[earlier]) << name;
    }
    EXPECT_EQ(json::parse(reread.GetString(kCurrencyKey))["GoldCoin"], 0);
  }
}

// Writes the file by hand, between End() and Boot(), so that no running settings store can
// overwrite it or answer from memory.
void PersistentDataTest::ReadsAsAFreshRecordKeepingTheValue(const std::string& value) {
  End();
  // Clears the copies left by the value before; otherwise the check for a second copy below would
  // fail from the second value on.
  fs::remove_all(dir_ / "data");
  fs::create_directories(dir_ / "data");
  // The value goes in without quotes, so it is not a string in the file. The stream is a
  // temporary, which closes the file at the end of this statement and thus before the start reads
  // it.
  std::ofstream(dir_ / "data" / "settings.json") << R"({"PersistentCurrencyData": )" << value << "}";
  Boot();
  eng::LogCapture log;
  CurrencyData* currency = Save().GetData<CurrencyData>();
  ASSERT_NE(currency, nullptr);
  EXPECT_EQ(currency->GoldCoin, 0);
  EXPECT_TRUE(log.Has(eng::LogLevel::Error, "PersistentCurrencyData.corrupt"));

  // Read straight from the file, because the kept value need not be a string.
  const json saved = json::parse(ReadText(dir_ / "data" / "settings.json"));
  const auto kept = saved.find("PersistentCurrencyData.corrupt");
  ASSERT_NE(kept, saved.end()) << "no copy kept";
  // Compared as JSON values, so a number such as 1e300 may be spelled differently in the file as
  // long as it is the same number.
  EXPECT_EQ(*kept, json::parse(value));
  EXPECT_FALSE(saved.contains("PersistentCurrencyData.corrupt.1")) << "kept twice";
  // Parsed twice: the settings file holds the record as a string, and that string is itself JSON.
  EXPECT_EQ(json::parse(saved.at(kCurrencyKey).get<std::string>())["GoldCoin"], 0);
}

// What the settings file holds under a record's key when that is not a text at all.
TEST_F(PersistentDataTest, AValueThatIsNotATextIsKeptAsItIsAndAFreshRecordStarts) {
  // The first value would be a good record if it were a string; as a bare object it is kept but
  // not read, so GoldCoin is 0 and not 5. 4294967296 is 2 to the power of 32 and must not be cut
  // to 32 bits in the copy.
  const std::vector<std::string> values = {R"({"GoldCoin": 5})", "5", "true", "2.5", "[1, 2]", "null", "1e300",
                                           "4294967296"};
  for (const std::string& value : values) {
    SCOPED_TRACE(value);
    ReadsAsAFreshRecordKeepingTheValue(value);
  }
}

// A text with one bad member is read as far as possible and also kept as a copy. Since the same
// text is already kept, the later starts must not add another one under a numbered name.
TEST_F(PersistentDataTest, ATextReadAgainAtLaterStartsIsKeptOnce) {
  const std::string text = R"({"GoldCoin":"five","Diamond":3})";
  StoreAndRestart(kCurrencyKey, text);
  // Each round reads the record and then restarts, so the text goes through three reads in
  // separate runs.
  for (int start = 0; start < 3; ++start) {
    EXPECT_EQ(Save().GetData<CurrencyData>()->Diamond, 3);
    Restart();
  }
  EXPECT_EQ(Settings().GetString(std::string(kCurrencyKey) + ".corrupt"), text);
  EXPECT_FALSE(Settings().HasSetting(std::string(kCurrencyKey) + ".corrupt.1"));
}

// No fixture: a record reads from its text with no engine, settings store or clock running.
TEST(PersistentDataTextTest, ARecordReadsFromItsTextAlone) {
  using Read = PersistentData::TextRead;
  // Holds the text, the result ReadText() should give, and the GoldCoin left in the record
  // afterwards.
  struct Case {
    const char* text;
    Read read;
    int gold;
  };
  // Whole means that nothing was rejected, Partial that some member was while the others kept what
  // was read, and NotAnObject that nothing was taken. The array row shows that a good object
  // inside a list is not unwrapped.
  for (const Case& c :
       {Case{R"({"GoldCoin":4})", Read::Whole, 4}, Case{R"({"GoldCoin":4,"Diamond":"x"})", Read::Partial, 4},
        Case{R"([{"GoldCoin":4}])", Read::NotAnObject, 0}, Case{"", Read::NotAnObject, 0},
        Case{R"({"GoldCoin":4,"ItemFragments":{"1":[[[[1]]]]}})", Read::Partial, 4}}) {
    SCOPED_TRACE(c.text);
    // A new record for each text, so a GoldCoin read in an earlier round cannot pass for this
    // one's result.
    CurrencyData currency;
    EXPECT_EQ(currency.ReadText(c.text), c.read);
    EXPECT_EQ(currency.GoldCoin, c.gold);
  }
  // Deep nesting where the record has no member is only skipped over.
  const std::string deep =
      R"({"HasBattle":true,"Unknown":)" + std::string(200000, '[') + std::string(200000, ']') + "}";
  LevelRecordData level;
  // 200000 nested lists would exhaust the stack if each level cost a function call. The result is
  // still Whole, because an unknown member does not count as rejected.
  EXPECT_EQ(level.ReadText(deep), Read::Whole);
  EXPECT_TRUE(level.HasBattle);
  GameProgressData progress;
  // The fault lies three levels down, in the Quantity of one product. It still makes the whole
  // read Partial, and the index beside it is kept.
  EXPECT_EQ(progress.ReadText(R"({"CurrentLevelIndex":7,"ProductInfos":[{"Product":{"Quantity":"x"}}]})"),
            Read::Partial);
  EXPECT_EQ(progress.CurrentLevelIndex, 7);
}

// Members that do not read keep their defaults; the text is kept as a copy before it is lost.
TEST_F(PersistentDataTest, MembersOfTheWrongKindKeepTheirDefaultsAndTheTextIsKept) {
  struct Case {
    const char* text;
    int currentLevelIndex;
    int chestLevel;
    std::array<int, 3> fails;
    bool copyKept;
  };
  // A number is taken for an int if it is whole and fits: 3.0 gives 3, while 2.5, 10000000000,
  // true and null leave the default of 1. In the arrays, missing places become 0, a fourth entry
  // is dropped, and a bad entry becomes 0 in its place so that the ones after it do not shift.
  const Case cases[] = {
      {R"({"CurrentLevelIndex":"five","ChestLevel":4})", 1, 4, {0, 0, 0}, true},
      {R"({"CurrentLevelIndex":3.0,"ChestLevel":2.5})", 3, 1, {0, 0, 0}, true},
      {R"({"CurrentLevelIndex":10000000000,"ChestLevel":true})", 1, 1, {0, 0, 0}, true},
      {R"({"CurrentLevelIndex":null})", 1, 1, {0, 0, 0}, true},
      // Fixed-length arrays are brought to their length.
      {R"({"RefreshMechanismReduceByFail":[1]})", 1, 1, {1, 0, 0}, true},
      {R"({"RefreshMechanismReduceByFail":[1,2,2,2]})", 1, 1, {1, 2, 2}, true},
      {R"({"RefreshMechanismReduceByFail":[2,"x",1]})", 1, 1, {2, 0, 1}, true},
      {R"({"RefreshMechanismReduceByFail":[2,1,1],"ChestLevel":3})", 1, 3, {2, 1, 1}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    StoreAndRestart(kProgressKey, c.text);
    // Must come after the restart and before GetData(), which does the reading. With the copy of
    // the round before still there, this one would go under a numbered name and the check below
    // would see the older text.
    Settings().RemoveSetting(std::string(kProgressKey) + ".corrupt");
    const GameProgressData& progress = *Save().GetData<GameProgressData>();
    EXPECT_EQ(progress.CurrentLevelIndex, c.currentLevelIndex);
    EXPECT_EQ(progress.ChestLevel, c.chestLevel);
    EXPECT_EQ(progress.RefreshMechanismReduceByFail, c.fails);
    EXPECT_EQ(Settings().GetString(std::string(kProgressKey) + ".corrupt"), c.copyKept ? c.text : "");
  }
}

// In lists of free length a bad entry is dropped and the rest move up, unlike in the fixed arrays
// above. The same holds for a map entry whose key is not a number, such as "two".
TEST_F(PersistentDataTest, ListsAndCountersReadLeniently) {
  StoreAndRestart(kProgressKey, R"({"UnlockedEquipments":null,"FinishedGuides":[1001,"x",1003],)"
                                R"("purchaseEnergyRemainTimesInfo":[{"Id":0,"LastUseTime":5,"RemainTimes":2}],)"
                                R"("EnterLevelTimes":{"1":2,"two":3},"StrikeInfos":[null,{"Id":4,"RemainTimes":1}]})");
  const GameProgressData& progress = *Save().GetData<GameProgressData>();
  // A null list reads empty (and OnLoad then refills the unlocks).
  EXPECT_EQ(progress.UnlockedEquipments, (std::vector<int>{1001, 1002, 1003}));
  EXPECT_EQ(progress.FinishedGuides, (std::vector<int>{1001, 1003}));
  ASSERT_TRUE(progress.purchaseEnergyRemainTimesInfo[0].has_value());
  EXPECT_EQ(progress.purchaseEnergyRemainTimesInfo[0]->RemainTimes, 2);
  EXPECT_EQ(progress.purchaseEnergyRemainTimesInfo[0]->LastUseTime, 5);
  // One entry was given for two places, so the second stays empty.
  EXPECT_FALSE(progress.purchaseEnergyRemainTimesInfo[1].has_value());
  EXPECT_EQ(progress.EnterLevelTimes, (std::map<int, int>{{1, 2}}));
  ASSERT_EQ(progress.StrikeInfos.size(), 1u);
  EXPECT_EQ(progress.StrikeInfos[0].Id, 4);
  // A missing time reads as 0, not as the current time that the constructor would set.
  EXPECT_EQ(progress.StrikeInfos[0].LastUseTime, 0);
}

// With autoCreate off, a record that was never stored gives a null pointer and an error, and the
// request must not leave anything in the settings.
TEST_F(PersistentDataTest, TheComponentAnswersAbsentOnlyWhenCreationIsNotWanted) {
  eng::LogCapture log;
  EXPECT_EQ(Save().GetData<LevelRecordData>(/*autoCreate=*/false), nullptr);
  EXPECT_TRUE(log.Has(eng::LogLevel::Error, "未找到持久化数据文件：LevelRecordData"));
  EXPECT_FALSE(Settings().HasSetting(kLevelKey));
  EXPECT_EQ(PersistentDataComponent::GetFullName("CurrencyData"), "PersistentCurrencyData");
}

// ---- the unfinished battle ----

struct FakeGame final : ILevelRecordGame {
  // Ends up in the record as LevelType 1.
  GameMode GetGameMode() const override { return GameMode::ChallengeMode; }
  int LevelId() const override { return 102; }
  int Round() const override { return 7; }
  int BattleCoin() const override { return 45; }
  int PlayerLevel() const override { return 3; }
  int PlayerExp() const override { return 11; }
  // True for two keys and false for all others, so FreeRefresh in the record comes out false.
  bool GetBlackboardBool(std::string_view key) const override {
    return key == "Battle.CanGetCoin" || key == "Battle.CanComeback";
  }
  // -1 for any other key, so a count fetched under a wrong name would stand out in the record.
  int GetBlackboardInt(std::string_view key) const override {
    return key == "Battle.AdRefreshRemain" ? 2 : key == "Battle.AdGetAllRemain" ? 1 : -1;
  }
  // 20101 is listed twice, and the record has to keep both entries.
  std::vector<int> AcquiredAbilityIds() const override { return {20101, 20201, 20101}; }
};
struct FakeHero final : ILevelRecordHero {
  PlayerHpStats GetHpStats() const override { return {90, 100, 4, 6}; }
};
// Gives one placed item with its points and one idle item without any, so the two lists in the
// record cannot be mixed up unnoticed.
struct FakeForm final : ILevelRecordBattleForm {
  std::vector<Int2> ActiveGridUnitPoints() const override { return {{0, 0}, {1, 0}}; }
  std::vector<ItemRecord> EquippedItemRecords() const override {
    return {{std::vector<Int2>{{0, 0}}, 1003, 2, 0, false}};
  }
  std::vector<ItemRecord> IdleItemRecords() const override { return {{std::nullopt, 0, 1, 0, true}}; }
};

TEST_F(PersistentDataTest, SaveLevelRecordStoresTheBattleAndDeleteKeepsItsLastValues) {
  FakeGame game;
  FakeHero hero;
  FakeForm form;
  Ext::SaveLevelRecord(Save(), &game, &hero, &form);
  // The values below are therefore read back from the stored text, not from the object that
  // SaveLevelRecord() filled.
  Restart();
  LevelRecordData& record = *Save().GetData<LevelRecordData>();
  EXPECT_TRUE(record.HasBattle);
  EXPECT_EQ(record.LevelType, 1);
  EXPECT_EQ(record.LevelId, 102);
  EXPECT_EQ(record.PassedRound, 7);
  EXPECT_EQ(record.Coin, 45);
  EXPECT_EQ(record.PlayerLevel, 3);
  EXPECT_EQ(record.PlayerExp, 11);
  EXPECT_TRUE(record.GotCoin);
  EXPECT_FALSE(record.FreeRefresh);
  EXPECT_TRUE(record.CanComeback);
  EXPECT_EQ(record.AdRefreshCount, 2);
  EXPECT_EQ(record.AdGetAllCount, 1);
  EXPECT_EQ(record.PlayerHpStats, (PlayerHpStats{90, 100, 4, 6}));
  EXPECT_EQ(record.Abilities, (std::vector<int>{20101, 20201, 20101}));
  EXPECT_EQ(record.ActiveGrids, form.ActiveGridUnitPoints());
  EXPECT_EQ(record.EquippedItems, form.EquippedItemRecords());
  EXPECT_EQ(record.IdleItems, form.IdleItemRecords());

  Ext::DeleteLevelRecord(Save());
  Restart();
  const LevelRecordData& deleted = *Save().GetData<LevelRecordData>();
  // Deleting only clears the flag and leaves the other members with their old values, so a reader
  // must look at HasBattle before using any of them.
  EXPECT_FALSE(deleted.HasBattle);
  EXPECT_EQ(deleted.PassedRound, 7);
}

TEST_F(PersistentDataTest, SaveLevelRecordWithoutTheHeroOrTheFormWritesNothing) {
  FakeGame game;
  FakeHero hero;
  FakeForm form;
  struct Case {
    const ILevelRecordGame* game;
    const ILevelRecordHero* hero;
    const ILevelRecordBattleForm* form;
    const char* missing;
  };
  // Leaves out one source per row while the other two are present. Each source is checked before
  // anything is stored, so a half-filled record never reaches the settings.
  for (const Case& c : {Case{nullptr, &hero, &form, "no battle"}, Case{&game, nullptr, &form, "no hero"},
                        Case{&game, &hero, nullptr, "no battle form"}}) {
    SCOPED_TRACE(c.missing);
    eng::LogCapture log;
    Ext::SaveLevelRecord(Save(), c.game, c.hero, c.form);
    EXPECT_TRUE(log.Has(eng::LogLevel::Error, c.missing));
    EXPECT_FALSE(Settings().HasSetting(kLevelKey));
  }
}

// Deleting goes through the usual access, which creates the record when there is none, so the key
// exists afterwards.
TEST_F(PersistentDataTest, DeleteLevelRecordOnANeverSavedRecordStoresAnEmptyOne) {
  Ext::DeleteLevelRecord(Save());
  EXPECT_EQ(json::parse(Settings().GetString(kLevelKey))["HasBattle"], false);
}

}  // namespace
}  // namespace ashgrave::testing_progress
