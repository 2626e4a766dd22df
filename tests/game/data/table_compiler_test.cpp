/*
 * Compiles tab-separated table texts into binary rows and reads them back through the splitter and
 * a row class, then checks that a bad text fails with its line and reason. Both tests rely on the
 * output being replaced by each call, whatever it held before.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/data/DRSound.h"
#include "game/data/DataTableFile.h"
#include "game/data/TableCompiler.h"

namespace ashgrave {
namespace {

TEST(TableCompilerTest, WritesOneRecordPerRowThatReadsBack) {
  // Lines starting with "#" and blank lines give no record. In a data row cell 0 is empty, the Id
  // stands in cell 1, and the comment in cell 2 is not checked here.
  const std::string text =
      "#\tId\tcomment\tAssetName\tPriority\tLoop\tVolume\n"
      "\t1\tclick\tui_click\t0\tfalse\t1\n"
      "\n"
      "\t2\tloop\tui_loop\t300\ttrue\t0.5\n";
  std::vector<std::uint8_t> bytes;
  TableCompileError error;
  ASSERT_TRUE(CompileTextTable("Sound", text, bytes, error)) << error.reason;

  // Spans own no bytes, so the compiled buffer must stay unchanged while the records are read; it
  // is compiled into again only afterwards.
  std::vector<std::span<const std::uint8_t>> records;
  std::string splitError;
  ASSERT_TRUE(SplitBinaryRows(bytes, records, splitError));
  ASSERT_EQ(records.size(), 2u);
  DRSound second;
  ASSERT_TRUE(second.ParseDataRow(records[1]));
  EXPECT_EQ(second.Id(), 2);
  EXPECT_EQ(second.AssetName(), "ui_loop");
  EXPECT_EQ(second.Priority(), 300);

  ASSERT_TRUE(CompileTextTable("Sound", "# only a header\n", bytes, error));
  EXPECT_TRUE(bytes.empty());
}

TEST(TableCompilerTest, FailsWithTheLineAndReason) {
  struct Case {
    std::string_view table;
    std::string_view text;
    int line;
    std::string_view reason;
  };
  const Case cases[] = {
      {"Sound", "#\n\t1\tc\ta\t1\ttrue\t1\n\t1\td\tb\t1\ttrue\t1\n", 3, "Id 1 is already used on line 2."},
      {"Sound", "\t1\tc\ta\t1\ttrue\n", 1, "Column 'Volume': Cell 6 is missing"},
      {"Item", "#\n\n\t5\tc\tSword\tQ", 3, "EnumStringValue :Q is can not parse to Quality"},
      {"Round", "\tx\t1\t1\n", 1, "Id 'x' is not an integer."},
      {"Sounds", "", 0, "Unknown table 'Sounds'."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Filled beforehand to show that a failure empties the output.
    std::vector<std::uint8_t> bytes = {1, 2, 3};
    TableCompileError error;
    EXPECT_FALSE(CompileTextTable(c.table, c.text, bytes, error));
    EXPECT_EQ(error.line, c.line);
    EXPECT_NE(error.reason.find(c.reason), std::string::npos) << error.reason;
    EXPECT_TRUE(bytes.empty());
  }
}

}  // namespace
}  // namespace ashgrave
