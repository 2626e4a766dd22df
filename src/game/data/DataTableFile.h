#pragma once
// Framing of a table file: the text form split into row lines, the binary form split into row
// records. The data-table service feeds each piece to one row's `ParseDataRow`.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ashgrave {

struct TextRow {
  int line = 0;      // 1-based line number in the file, for messages
  std::string text;  // escapes already replaced
};

// Splits at CR, LF or CR LF, skips empty lines and lines whose first character is "#", and replaces
// the escapes of every other line. A UTF-8 byte-order mark at the start of the file is dropped, so
// that a first comment line stays a comment.
std::vector<TextRow> SplitTextRows(std::string_view fileText);

// "\a" "\b" "\f" "\n" "\r" "\t" "\v" become their control characters, one escape after the other over
// the whole line, before the line is split into cells (so an escaped tab separates cells).
std::string ReplaceEscapes(std::string_view line);

// The cells of a row line, split at every tab, with all leading and trailing '"' trimmed from each.
std::vector<std::string_view> SplitTextCells(std::string_view line);

// The row records of a binary file: each is a 7-bit length L and then exactly L bytes, which is the
// span handed on. An empty file has no rows. False, with `error` set, on a bad length or one that
// runs past the end of the file.
bool SplitBinaryRows(std::span<const std::uint8_t> file, std::vector<std::span<const std::uint8_t>>& rows,
                     std::string& error);

}  // namespace ashgrave
