/*
 * Checks how table rows are read from tab-separated text and from compact bytes, and how costs and
 * rewards are looked up in them. One sample line per table goes text to row to bytes to row, and
 * smaller tests then pin the byte layout, the treatment of bad cells and the errors raised. Later
 * tests fill a DataTable and query upgrade costs, or feed whole assets through
 * SplitDataTableAsset. The samples and kSoundRow are shared, so a change to either reaches several
 * tests. Where a message is checked, a LogCapture is created before the call that logs it.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/Log.h"
#include "framework/DataTable.h"
#include "game/data/DataRows.h"
#include "game/data/DataTableExtension.h"
#include "game/data/DataTableFile.h"
#include "game/data/DataTableReader.h"

namespace ashgrave {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Yields the bytes of one record without the length that precedes it in a binary table; tests that
// build a whole table put that length in front themselves.
template <class Row>
Bytes Encode(const Row& row) {
  ByteWriter writer;
  RowCodec::EncodeBytes(row, writer);
  return writer.Take();
}

// One line per table, every column set to a value that is not its type's default.
struct Sample {
  std::string_view table;
  // Begins with a tab because cell 0 is not a column: the Id sits in cell 1.
  std::string_view line;
};
// Order matters: other tests take Item as kSamples[3] and Level as kSamples[5], so new tables
// belong after those or the indexes must move too.
constexpr Sample kSamples[] = {
    {"UIForm", "\t1\tmain\tUIForms/MainForm\tDefault\ttrue\tTRUE\tTrue"},
    {"Music", "\t2\tbgm\tmenu_theme"},
    {"Sound", "\t3\tclick\tui_click\t5\ttrue\t0.75"},
    {"Item",
     "\t101\tsword\tSword\tb\t1.5,20\t0,0|0,1\t3\t0.5,1,-2\t0.8,0.9\t101\tWeapon\t1\t1.25\t400\t12\t0.05\t30\t2\t0.01"
     "\t4\t0.02\t1,2001|5,2002\t4\t30001\t900\t1200.5\tDamage,Burn\t11,12"},
    {"AdvancedItem", "\t11\tfire sword\tFireSword\t2101\t102\t2001,2002"},
    {"Level",
     "\t10001\tlevel 1\t30\t10,0|20,1|30,1\t(1#10)|(2#500)\t(2#800)\t(1#30)|(4#2)\t1000\t3,2,1\t5,10|8,12\tbg_forest"
     "\tlevel_1\t#223344FF,#556677FF\t2001\t3,6\t25\t1,2,3|4,5,6\t5\t10\t3\t4\t60"},
    {"ChallengeLevel", "\t20001\tchallenge\t20\tchallenge_1\tbg_cave\t3001,3002\t2,5\t20\t4\t8\t2\t3\t50"},
    {"Round", "\t1000103\t2001,2002\t5,3"},
    {"ChallengeRound", "\t2000102\t3001\t7\t1.1,1.5"},
    {"Monster", "\t2001\tslime\tSlime\telite\tMelee\t201\t150\t9\t80\t2\t60.5\t0.8\t0.1\t5\tSplit,Heal\t40001\t500"},
    {"Ability", "\t2001\tfury\tFury\tA\t0.1,2\tItem\tFury\t10\t2002,2003\t2\t3\t1.5\t2000\t11"},
    {"ChallengeBuff", "\t1\thaste\t0.2\ttrue\tHaste"},
    {"Entity", "\t30001\tarrow\tProjectiles/Arrow"},
    {"UpgradeExp", "\t1\t100"},
    {"ItemUpgradeCost", "\t3\t1,10\t2,20\t3,30\t4,40"},
    {"Guide", "\t1\tfirst battle\tFirstBattle\ttrue"},
    {"ShopChestUpgrade", "\t1\t50\t5,2,1\t10,4,2"},
};

// Compares the two decoded rows column by column and then the two encodings byte by byte, so a
// value lost in either direction shows up under its table's name.
TEST(DataRowRoundTripTest, EveryTableSurvivesTextToRowToBytesToRow) {
  std::set<std::string_view> covered;
  for (const auto& sample : kSamples) {
    SCOPED_TRACE(sample.table);
    const bool known = VisitDataRowType(sample.table, [&]<class Row>() {
      // Recorded before any assertion, since a failing ASSERT leaves only this lambda: a broken
      // sample is then not reported a second time as an uncovered table.
      covered.insert(Row::kTableName);
      Row fromText;
      RowError error;
      ASSERT_TRUE(RowCodec::DecodeText(fromText, sample.line, error)) << error.Describe();
      const Bytes bytes = Encode(fromText);
      Row fromBytes;
      ASSERT_TRUE(RowCodec::DecodeBytes(fromBytes, bytes, error)) << error.Describe();
      EXPECT_NE(fromText.Id(), 0);
      EXPECT_EQ(fromBytes.Id(), fromText.Id());
      RowCodec::ForEachColumn<Row>([&](const auto& column) {
        using T = typename std::remove_cvref_t<decltype(column)>::Type;
        // A column left at its default would hide a cell that landed in the wrong column.
        EXPECT_NE(fromText.*column.member, T{}) << column.name;
        EXPECT_EQ(fromBytes.*column.member, fromText.*column.member) << column.name;
        return true;
      });
      // Encoding the row read from bytes must give the same bytes again, which also covers
      // differences that comparing members with == would not show.
      EXPECT_EQ(Encode(fromBytes), bytes);

      // The sample has exactly one cell per column: without its last cell the row fails.
      std::string_view shorter = sample.line.substr(0, sample.line.rfind('\t'));
      Row cut;
      // For Music the cut turns "\t2\tbgm\tmenu_theme" into "\t2\tbgm", leaving no cell for
      // AssetName.
      EXPECT_FALSE(RowCodec::DecodeText(cut, shorter, error));
    });
    EXPECT_TRUE(known);
  }
  // The opposite direction of the loop above: a row type added without a sample line fails here.
  ForEachDataRowType([&]<class Row>() { EXPECT_TRUE(covered.contains(Row::kTableName)) << Row::kTableName; });
}

// The round trip would still pass if two columns of the same type were swapped in both directions;
// fixed values for named columns catch that.
TEST(DataRowTest, ItemColumnsLandInFileOrder) {
  DRItem item;
  ASSERT_TRUE(item.ParseDataRow(kSamples[3].line));
  EXPECT_EQ(item.Id(), 101);
  EXPECT_EQ(item.Name(), "Sword");
  // The cell holds a lowercase "b", so this also shows that the letter's case does not matter.
  EXPECT_EQ(item.Quality(), Quality::B);
  EXPECT_EQ(item.Price(), eng::Vector2(1.5f, 20));
  EXPECT_EQ(item.Slots(), (std::vector<Int2>{{0, 0}, {0, 1}}));
  EXPECT_EQ(item.EquipmentType(), EquipmentTypes::Weapon);
  EXPECT_EQ(item.Target(), TargetTypes::Latest);
  EXPECT_EQ(item.Attack(), 12);
  EXPECT_EQ(item.ArmorPercent(), 0.02f);
  EXPECT_EQ(item.Actions(), (std::vector<std::string>{"Damage", "Burn"}));
  EXPECT_EQ(item.Advanced(), (Int2{11, 12}));
}

// Id 7, AssetName "a", Priority 300, Loop true, Volume 0.5.
const Bytes kSoundRow = {0x07, 0x01, 'a', 0xAC, 0x02, 0x01, 0x00, 0x00, 0x00, 0x3F};

// Integers take seven bits per byte, lowest first, with the high bit meaning more follows: 0xAC
// 0x02 is 44 + 2 * 128 = 300. The string carries its length in front, Loop is one byte, and the
// last four bytes are the float 0.5 with its low byte first.
TEST(DataRowTest, BinaryRowHasTheDocumentedLayout) {
  DRSound sound;
  ASSERT_TRUE(sound.ParseDataRow(std::span<const std::uint8_t>(kSoundRow)));
  EXPECT_EQ(sound.Id(), 7);
  EXPECT_EQ(sound.AssetName(), "a");
  EXPECT_EQ(sound.Priority(), 300);
  EXPECT_TRUE(sound.Loop());
  EXPECT_EQ(sound.Volume(), 0.5f);
  DRSound fromText;
  ASSERT_TRUE(fromText.ParseDataRow(std::string_view("\t7\tclick\t\"a\"\t300\ttrue\t0.5")));
  // The quotes around "a" in the text are trimmed and the comment cell "click" is not stored, so
  // the text row encodes to exactly the same ten bytes.
  EXPECT_EQ(Encode(fromText), kSoundRow);
}

TEST(DataRowTest, LongerRecordSkipsItsExtraBytesAndShorterOneFails) {
  // Two records, the first with two bytes its columns do not use: the second still lines up.
  Bytes file = {static_cast<std::uint8_t>(kSoundRow.size() + 2)};
  // The length byte says 12: ten bytes for the columns plus the two spare ones. The next record
  // must be found from that length, not from where the last column stopped.
  file.insert(file.end(), kSoundRow.begin(), kSoundRow.end());
  file.insert(file.end(), {0xAA, 0xBB});
  Bytes second = kSoundRow;
  // A different Id proves that the second record was read from its own start.
  second[0] = 0x08;
  file.push_back(static_cast<std::uint8_t>(second.size()));
  file.insert(file.end(), second.begin(), second.end());

  std::vector<std::span<const std::uint8_t>> records;
  std::string error;
  ASSERT_TRUE(SplitBinaryRows(file, records, error));
  ASSERT_EQ(records.size(), 2u);
  DRSound a, b;
  EXPECT_TRUE(a.ParseDataRow(records[0]));
  EXPECT_TRUE(b.ParseDataRow(records[1]));
  EXPECT_EQ(a.Volume(), 0.5f);
  EXPECT_EQ(b.Id(), 8);

  eng::LogCapture log;
  DRSound cut;
  // Dropping one byte leaves three of the four that Volume needs, so the error names the last
  // column.
  EXPECT_FALSE(cut.ParseDataRow(std::span<const std::uint8_t>(kSoundRow).first(kSoundRow.size() - 1)));
  EXPECT_TRUE(log.Has(eng::LogLevel::Warning, "Column 'Volume': Unable to read beyond the end of the row."));
  DRSound empty;
  // With no bytes at all even the Id cannot be read.
  EXPECT_FALSE(empty.ParseDataRow(std::span<const std::uint8_t>()));
}

// A list count or string length is checked against what remains in the row, so a corrupt number
// fails the row. The huge count here is 2^28 - 1, far more than any row of this size could hold.
TEST(DataRowTest, CountsLargerThanTheRowFailIt) {
  const Bytes cases[] = {
      {0x01, 0x05, 0x01, 0x02},              // Monster: 5 ints announced, 2 bytes left
      {0x01, 0x00, 0xFF, 0xFF, 0xFF, 0x7F},  // MonsterNumber: a huge count
  };
  for (const auto& bytes : cases) {
    DRRound round;
    RowError error;
    EXPECT_FALSE(RowCodec::DecodeBytes(round, bytes, error));
    // The message must speak of the count, which tells this failure from one met while reading the
    // elements.
    EXPECT_NE(error.message.find("Count"), std::string::npos) << error.Describe();
  }
  const Bytes longName = {0x01, 0x40, 'a', 'b'};  // a 64-byte name in a 4-byte row
  DRMusic music;
  RowError error;
  EXPECT_FALSE(RowCodec::DecodeBytes(music, longName, error));
  EXPECT_EQ(error.column, "AssetName");
}

// Only the Id is strict in text: "abc", "yes" and "x" in the other columns read as 0, false and 0
// without failing the row, while the same "abc" as Id refuses it.
TEST(DataRowTest, TextIdMustParseWhileIntegerCellsReadZero) {
  DRSound sound;
  EXPECT_TRUE(sound.ParseDataRow(std::string_view("\t3\tc\tclick\tabc\tyes\tx")));
  EXPECT_EQ(sound.Priority(), 0);
  EXPECT_FALSE(sound.Loop());
  EXPECT_EQ(sound.Volume(), 0.0f);

  eng::LogCapture log;
  EXPECT_FALSE(sound.ParseDataRow(std::string_view("\tabc\tc\tclick\t1\ttrue\t1")));
  EXPECT_TRUE(log.Has(eng::LogLevel::Warning, "Id 'abc' is not an integer."));
  // A line without tabs is a single cell, so there is no cell 1 to take the Id from.
  EXPECT_FALSE(sound.ParseDataRow(std::string_view("no tabs")));
}

// The first value column depends on the table: cell 3 for Music, which has a comment cell, and
// cell 2 for UpgradeExp. Whatever stands in cell 0, here "x", is ignored.
TEST(DataRowTest, TextColumnsStartAtTheTablesFirstCellAndExtraCellsAreIgnored) {
  DRMusic music;  // cell 2 is a comment
  ASSERT_TRUE(music.ParseDataRow(std::string_view("x\t5\tcomment\ttheme\textra")));
  EXPECT_EQ(music.AssetName(), "theme");
  DRUpgradeExp exp;  // no comment cell
  ASSERT_TRUE(exp.ParseDataRow(std::string_view("\t5\t42")));
  EXPECT_EQ(exp.ExpNeed(), 42);
  // Surplus cells are harmless but a missing one is not: this line ends before AssetName.
  EXPECT_FALSE(music.ParseDataRow(std::string_view("\t5\tcomment")));
}

// The escape becomes a real tab before the line is cut into cells, so "a\tb" turns into two cells.
// Each later value moves one column on, and the final "0.5" becomes an ignored extra cell.
TEST(DataRowTest, EscapedTabShiftsTheLaterColumns) {
  const auto rows = SplitTextRows("\t1\tc\ta\\tb\t300\tTRUE\t0.5");
  ASSERT_EQ(rows.size(), 1u);
  DRSound sound;
  ASSERT_TRUE(sound.ParseDataRow(std::string_view(rows[0].text)));
  EXPECT_EQ(sound.AssetName(), "a");
  EXPECT_EQ(sound.Priority(), 0);   // "b"
  EXPECT_FALSE(sound.Loop());       // "300"
  EXPECT_EQ(sound.Volume(), 0.0f);  // "TRUE"
}

// Both an empty cell and the word NULL read as a list without elements, and the row still loads.
// In bytes that is the Id followed by two zero counts.
TEST(DataRowTest, AbsentTextListsEncodeAsEmptyLists) {
  DRRound round;
  ASSERT_TRUE(round.ParseDataRow(std::string_view("\t1\t\tNULL")));
  EXPECT_TRUE(round.Monster().empty());
  EXPECT_TRUE(round.MonsterNumber().empty());
  EXPECT_EQ(Encode(round), (Bytes{0x01, 0x00, 0x00}));
}

TEST(DataRowTest, BadEnumOrMapFailsTheRowWithItsMessage) {
  eng::LogCapture log;
  std::string line(kSamples[3].line);
  // The tabs in the search text make it match the whole Quality cell and not a "b" inside some
  // other value.
  line.replace(line.find("\tb\t"), 3, "\t7\t");
  DRItem item;
  EXPECT_FALSE(item.ParseDataRow(std::string_view(line)));
  EXPECT_TRUE(log.Has(eng::LogLevel::Warning, "Column 'Quality': EnumStringValue :7 is can not parse to Quality"));

  std::string level(kSamples[5].line);
  // Key 2 now appears twice in one map, which is refused. Reward_1 before it is untouched, so the
  // error must name Reward_2.
  level.replace(level.find("(2#800)"), 7, "(2#8)|(2#9)");
  DRLevel row;
  RowError error;
  EXPECT_FALSE(RowCodec::DecodeText(row, level, error));
  EXPECT_EQ(error.column, "Reward_2");
}

// GetReward_ counts from 1 and GetReward_At from 0, so Reward_1 answers to 1 in the first and 0 in
// the second. Comparing addresses shows that the row's own maps are handed out, not copies.
TEST(DRLevelTest, RewardSlotsAnswerTheThreeMapsAndRefuseOthers) {
  DRLevel level;
  ASSERT_TRUE(level.ParseDataRow(kSamples[5].line));
  EXPECT_EQ(level.Reward_Count(), 3);
  EXPECT_EQ(level.GetReward_(1), &level.Reward_1());
  EXPECT_EQ(level.GetReward_(3), &level.Reward_3());
  EXPECT_EQ(level.GetReward_At(0), &level.Reward_1());
  EXPECT_EQ(level.GetReward_At(2), &level.Reward_3());
  EXPECT_EQ(level.Reward_1().Items(), (std::vector<IntMap::Item>{{1, 10}, {2, 500}}));

  eng::LogCapture log;
  // Both ends just outside each range are tried; a refused number gives null and an Error entry
  // naming it, so callers have to check the pointer.
  EXPECT_EQ(level.GetReward_(0), nullptr);
  EXPECT_EQ(level.GetReward_(4), nullptr);
  EXPECT_EQ(level.GetReward_At(3), nullptr);
  EXPECT_EQ(level.GetReward_At(-1), nullptr);
  EXPECT_TRUE(log.Has(eng::LogLevel::Error, "GetReward_ with invalid id '0'."));
  EXPECT_TRUE(log.Has(eng::LogLevel::Error, "GetReward_ with invalid id '4'."));
  EXPECT_TRUE(log.Has(eng::LogLevel::Error, "GetReward_At with invalid index '3'."));
  EXPECT_TRUE(log.Has(eng::LogLevel::Error, "GetReward_At with invalid index '-1'."));
}

// Gives each test a fresh table with Ids 0 to 9, whose simple multiples let expected costs be
// worked out by hand.
class ItemUpgradeCostTest : public ::testing::Test {
 protected:
  // Row i costs (i + 1) * (1, 10) for C, twice that for B, three times for A, four times for S.
  void SetUp() override {
    for (int i = 0; i <= 9; ++i) {
      const int k = i + 1;
      // For i = 9 the cells are 10,100 then 20,200 then 30,300 then 40,400, in the order C, B, A,
      // S.
      ASSERT_TRUE(table.AddDataRow(eng::Format("\t{0}\t{1},{2}\t{3},{4}\t{5},{6}\t{7},{8}", i, k, 10 * k, 2 * k, 20 * k,
                                               3 * k, 30 * k, 4 * k, 40 * k)));
    }
  }
  fw::DataTable<DRItemUpgradeCost> table{"DRItemUpgradeCost", ""};
};

// Levels 0 to 9 read their own row; higher ones take row 9 and double it once per level beyond.
// Quality::A at level 10 gives (30, 300) * 2 = (60, 600). A negative level, a level at or above
// max, or a quality without a cost column gives zero.
TEST_F(ItemUpgradeCostTest, PicksTheRowAndDoublesPastTheLast) {
  struct Case {
    Quality quality;
    int level;
    int max;
    Int2 expected;
  };
  const Case cases[] = {
      {Quality::B, 12, 20, {20 * 8, 200 * 8}},  // row 9 doubled three times
      {Quality::B, 9, 20, {20, 200}},
      {Quality::C, 0, 20, {1, 10}},
      {Quality::S, 3, 20, {16, 160}},
      {Quality::A, 10, 20, {60, 600}},
      {Quality::B, 20, 20, {0, 0}},
      {Quality::B, -1, 20, {0, 0}},
      {Quality::B, 5, 5, {0, 0}},
      {Quality::Unknown, 0, 20, {0, 0}},
      {Quality::Unknown, 12, 20, {0, 0}},
      {static_cast<Quality>(9), 3, 20, {0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(eng::Format("{0} level {1} max {2}", EnumToString(c.quality), c.level, c.max));
    EXPECT_EQ(DataTableExtension::GetItemUpgradeCost(table, c.quality, c.level, c.max), c.expected);
  }
}

// Each component is clamped on its own: 40 * 2^25 is 1342177280, below INT_MAX, while the second
// one is held at the limit.
TEST_F(ItemUpgradeCostTest, SaturatesInsteadOfWrapping) {
  // 40 * 2^25 still fits, 400 * 2^25 does not.
  EXPECT_EQ(DataTableExtension::GetItemUpgradeCost(table, Quality::S, 9 + 25, 1000), (Int2{40 << 25, INT_MAX}));
  // The level must stay below max, so this is the highest one that still has a cost, with over two
  // billion doublings asked for.
  EXPECT_EQ(DataTableExtension::GetItemUpgradeCost(table, Quality::S, INT_MAX - 1, INT_MAX), (Int2{INT_MAX, INT_MAX}));
}

TEST(ItemUpgradeCostGapsTest, MissingRowOrEmptyTableCostsNothing) {
  fw::DataTable<DRItemUpgradeCost> table{"DRItemUpgradeCost", ""};
  eng::LogCapture log;
  EXPECT_EQ(DataTableExtension::GetItemUpgradeCost(table, Quality::C, 1, 20), (Int2{0, 0}));
  ASSERT_TRUE(table.AddDataRow(std::string_view("\t0\t1,1\t1,1\t1,1\t1,1")));
  // Leaves Ids 1 to 4 out and uses a negative component to reach the lower limit as well.
  ASSERT_TRUE(table.AddDataRow(std::string_view("\t5\t-3,5\t1,1\t1,1\t1,1")));
  // Level 3 lies before the last row, so nothing is doubled in its place: the cost is zero and a
  // warning names the level.
  EXPECT_EQ(DataTableExtension::GetItemUpgradeCost(table, Quality::C, 3, 20), (Int2{0, 0}));
  EXPECT_TRUE(log.Has(eng::LogLevel::Warning, "'3'"));
  // Doubling starts from this table's last row, 5, and not from a fixed 9. Forty doublings drive
  // -3 down to INT_MIN and 5 up to INT_MAX.
  EXPECT_EQ(DataTableExtension::GetItemUpgradeCost(table, Quality::C, 5 + 40, 100), (Int2{INT_MIN, INT_MAX}));
}

// The ending of the asset name decides between bytes and text, with or without folders in front.
TEST(DataTableAssetTest, PicksTheFormByTheAssetName) {
  fw::DataTable<DRSound> binary{"DRSound", ""};
  Bytes file = {static_cast<std::uint8_t>(kSoundRow.size())};
  file.insert(file.end(), kSoundRow.begin(), kSoundRow.end());
  // Wraps a table as the row callback: the visit passes whichever form the variant holds to the
  // matching AddDataRow. The table is captured by reference and must outlive the callback.
  auto add = [](fw::DataTable<DRSound>& table) {
    return [&table](fw::DataTableComponent::RowInput input) {
      return std::visit([&](auto row) { return table.AddDataRow(row); }, input);
    };
  };
  EXPECT_TRUE(SplitDataTableAsset(fw::Asset("Assets/GameMain/DataTables/Sound.bytes", file), add(binary)));
  ASSERT_NE(binary.GetDataRow(7), nullptr);
  EXPECT_EQ(binary.GetDataRow(7)->Priority(), 300);

  fw::DataTable<DRSound> text{"DRSound", ""};
  const std::string txt = "#\tId\n\t7\tc\ta\t300\ttrue\t0.5\n";
  EXPECT_TRUE(SplitDataTableAsset(fw::Asset("Sound.txt", Bytes(txt.begin(), txt.end())), add(text)));
  EXPECT_EQ(text.Count(), 1);

  eng::LogCapture log;
  fw::DataTable<DRSound> cut{"DRSound", ""};
  // The length byte still says ten while nine bytes remain, so the record runs past the end.
  file.pop_back();
  EXPECT_FALSE(SplitDataTableAsset(fw::Asset("Sound.bytes", file), add(cut)));
  fw::DataTable<DRSound> bad{"DRSound", ""};
  // The two lines are valid but share Id 7; the second cannot be added, and that makes the whole
  // split report failure.
  const std::string badTxt = "\t7\tc\ta\t300\ttrue\t0.5\n\t7\tc\ta\t300\ttrue\t0.5\n";
  EXPECT_FALSE(SplitDataTableAsset(fw::Asset("Sound.txt", Bytes(badTxt.begin(), badTxt.end())), add(bad)));
  EXPECT_TRUE(log.Has(eng::LogLevel::Warning, "Can not parse data row string"));
}

}  // namespace
}  // namespace ashgrave
