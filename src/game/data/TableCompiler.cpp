/*
 * Decodes a table's text row by row with the row class chosen by the table name and writes each
 * row as a length-prefixed record, stopping at the first row that fails.
 */
#include "game/data/TableCompiler.h"

#include <unordered_map>

#include "engine/Format.h"
#include "game/data/DataRows.h"
#include "game/data/DataTableFile.h"

namespace ashgrave {
namespace {

template <class Row>
bool Compile(std::string_view text, std::vector<std::uint8_t>& out, TableCompileError& error) {
  ByteWriter file;
  // Keeps the line where each Id first appeared, so that a duplicate's error can name both lines.
  std::unordered_map<int, int> lineOfId;
  for (const TextRow& line : SplitTextRows(text)) {
    Row row;
    RowError rowError;
    if (!RowCodec::DecodeText(row, line.text, rowError)) {
      error = {line.line, rowError.Describe()};
      return false;
    }
    auto [it, added] = lineOfId.emplace(row.Id(), line.line);
    if (!added) {
      error = {line.line, eng::Format("Id {0} is already used on line {1}.", row.Id(), it->second)};
      return false;
    }
    // Each row is encoded into its own buffer because its length has to be written before its
    // bytes.
    ByteWriter record;
    RowCodec::EncodeBytes(row, record);
    file.Write7BitEncodedInt(static_cast<int>(record.Bytes().size()));
    file.WriteBytes(record.Bytes());
  }
  // `out` is filled only after every row has passed; on failure it stays as the caller cleared it.
  out = file.Take();
  return true;
}

}  // namespace

bool CompileTextTable(std::string_view tableName, std::string_view text, std::vector<std::uint8_t>& out,
                      TableCompileError& error) {
  out.clear();
  bool ok = false;
  bool known = VisitDataRowType(tableName, [&]<class Row>() { ok = Compile<Row>(text, out, error); });
  if (!known) error = {0, eng::Format("Unknown table '{0}'.", tableName)};
  return known && ok;
}

}  // namespace ashgrave
