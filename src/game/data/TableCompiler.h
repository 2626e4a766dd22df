#pragma once
// Turns a table's text form into its binary form through the row classes' own decoders and writer,
// so that a shipped file holds exactly what the game reads back.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ashgrave {

struct TableCompileError {
  int line = 0;  // 1-based line of the file; 0 when the error is not about one line
  std::string reason;
};

// `tableName` is a bare table name ("Item"). False on an unknown table, a row that does not decode
// or a repeated Id; `out` is then left empty.
bool CompileTextTable(std::string_view tableName, std::string_view text, std::vector<std::uint8_t>& out,
                      TableCompileError& error);

}  // namespace ashgrave
