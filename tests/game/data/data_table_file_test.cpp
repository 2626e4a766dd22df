/*
 * Checks the steps that turn a whole table file into rows. Text is cut into lines, has its escapes
 * replaced and is then cut into cells; binary data is cut into records by the length in front of
 * each. The last test runs ReadDataTableFile over both forms and looks at its result and at the
 * rows left in the table.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "framework/DataTable.h"
#include "game/data/DRMusic.h"
#include "game/data/DataTableFile.h"
#include "game/data/DataTableReader.h"

namespace ashgrave {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Keeps only the line numbers, which count from 1 and include skipped lines, so they still point
// into the source text.
std::vector<int> Lines(const std::vector<TextRow>& rows) {
  std::vector<int> lines;
  for (const auto& row : rows) lines.push_back(row.line);
  return lines;
}

TEST(TextRowsTest, SplitsAtAnyLineBreakAndSkipsEmptyAndCommentLines) {
  const auto rows = SplitTextRows("#\tId\tcomment\n\t1\ta\r\n\r\n\t2\tb\r\t3\tc\n #4\n#\t5\n");
  EXPECT_EQ(Lines(rows), (std::vector<int>{2, 4, 5, 6}));
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].text, "\t1\ta");
  EXPECT_EQ(rows[2].text, "\t3\tc");
  EXPECT_EQ(rows[3].text, " #4");  // a "#" after a blank is a row
}

// The three mark bytes must go before the "#" test, or the heading would no longer start with "#"
// and would come back as a row.
TEST(TextRowsTest, ByteOrderMarkDoesNotHideTheFirstComment) {
  const auto rows = SplitTextRows("\xEF\xBB\xBF#\tId\n\t1\ta");
  EXPECT_EQ(Lines(rows), (std::vector<int>{2}));
  EXPECT_TRUE(SplitTextRows("").empty());
}

TEST(TextRowsTest, EscapesAreReplacedInOrderOverTheWholeLine) {
  EXPECT_EQ(ReplaceEscapes(R"(\a\b\f\n\r\t\v)"), "\a\b\f\n\r\t\v");
  EXPECT_EQ(ReplaceEscapes(R"(a\tb\x\)"), "a\tb\\x\\");  // unknown escapes and a last backslash stay
  // The doubled backslash puts a backslash and a "t" in the input; it is a real tab by the time
  // cells are cut, giving four cells instead of three.
  const auto rows = SplitTextRows("\t1\tx\\ty");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(SplitTextCells(rows[0].text), (std::vector<std::string_view>{"", "1", "x", "y"}));
}

// Quotes are stripped from both ends of a cell, however many there are, while inner quotes and
// blanks stay. A tab at the end opens one more, empty cell.
TEST(TextCellsTest, SplitsAtTabsAndTrimsOnlyQuotes) {
  EXPECT_EQ(SplitTextCells("\"\"a\"\t\"b\"c\"\t\"\"\"\t x \t"),
            (std::vector<std::string_view>{"a", "b\"c", "", " x ", ""}));
  // Even empty text has one cell, so the result is not an empty list.
  EXPECT_EQ(SplitTextCells(""), (std::vector<std::string_view>{""}));
}

// Reads as length 2 with 01 02, length 0 with nothing, then length 1 with 03. The spans have to be
// copied into Bytes because they cannot be compared directly.
TEST(BinaryRowsTest, HandsOnEachRecordsBytes) {
  const Bytes file = {0x02, 0x01, 0x02, 0x00, 0x01, 0x03};
  std::vector<std::span<const std::uint8_t>> rows;
  std::string error;
  ASSERT_TRUE(SplitBinaryRows(file, rows, error)) << error;
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(Bytes(rows[0].begin(), rows[0].end()), (Bytes{0x01, 0x02}));
  EXPECT_TRUE(rows[1].empty());
  EXPECT_EQ(Bytes(rows[2].begin(), rows[2].end()), (Bytes{0x03}));

  // The list still holds three records from the call above, so this also shows that old results
  // are cleared. No bytes is valid at this level.
  ASSERT_TRUE(SplitBinaryRows({}, rows, error));
  EXPECT_TRUE(rows.empty());
}

// Lengths use seven bits per byte: four 0xFF and 0x0F set all 32 bits, which is -1, and with 0x07
// the value is 2^31 - 1. In 0x80 the high bit promises a byte that never comes.
TEST(BinaryRowsTest, LengthPastTheEndOrBadLengthFails) {
  const Bytes cases[] = {
      {0x05, 0x01, 0x02},                    // 5 bytes announced, 2 there
      {0x01, 0x07, 0x03},                    // the second row's length runs out
      {0xFF, 0xFF, 0xFF, 0xFF, 0x0F},        // negative
      {0xFF, 0xFF, 0xFF, 0xFF, 0x07},        // huge
      {0x80},                                // cut inside the length
      {0x80, 0x80, 0x80, 0x80, 0x80, 0x01},  // six-byte length
  };
  for (const auto& file : cases) {
    std::vector<std::span<const std::uint8_t>> rows;
    std::string error;
    EXPECT_FALSE(SplitBinaryRows(file, rows, error)) << file.size();
    EXPECT_FALSE(error.empty());
  }
  std::vector<std::span<const std::uint8_t>> rows;
  std::string error;
  // The loop has already shown that this input fails; here only the wording for an overlong length
  // matters.
  SplitBinaryRows(Bytes{0x80, 0x80, 0x80, 0x80, 0x80, 0x01}, rows, error);
  EXPECT_NE(error.find("7 bit encoded int is invalid."), std::string::npos) << error;
}

// The whole-file reader behind the service: empty or rowless files fail in either form.
TEST(ReadDataTableFileTest, AFileLoadsOnlyWithRowsThatAllAdd) {
  const auto text = [](std::string_view t) { return Bytes(t.begin(), t.end()); };
  // Id 1 "menu", then Id 2 "war": length, Id, name length, name.
  const Bytes twoRows = {6, 1, 4, 'm', 'e', 'n', 'u', 5, 2, 3, 'w', 'a', 'r'};
  struct Case {
    const char* what;
    std::string asset;
    Bytes bytes;
    bool loads;
    // Rows in the table afterwards, also after a failed load: with a repeated Id the first row
    // stays, so a failure does not empty the table.
    int rows;
  };
  const Case cases[] = {
      {"binary", "Music.bytes", twoRows, true, 2},
      {"no bytes", "Music.bytes", {}, false, 0},
      {"a zero-length row", "Music.bytes", {0}, false, 0},
      {"a row past the end", "Music.bytes", {9, 1, 4, 'm'}, false, 0},
      {"a repeated Id", "Music.bytes", {6, 1, 4, 'm', 'e', 'n', 'u', 6, 1, 4, 'm', 'e', 'n', 'u'}, false, 1},
      {"text", "Music.txt", text("#\tId\n\t1\tc\tmenu\n\t2\tc\twar\n"), true, 2},
      {"text of comments only", "Music.txt", text("#\tId\n# none\n"), false, 0},
      {"text of blank lines only", "Music.txt", text("\r\n\n"), false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new table per case, so Count starts at zero and no Id is left over from the case before.
    fw::DataTable<DRMusic> table("DRMusic", "");
    EXPECT_EQ(ReadDataTableFile(table, c.asset, c.bytes), c.loads);
    EXPECT_EQ(table.Count(), c.rows);
  }
}

}  // namespace
}  // namespace ashgrave
