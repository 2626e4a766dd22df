/*
 * Cuts table files into rows and rows into cells. Text passes through SplitTextRows, which
 * unescapes each line it keeps, and a kept line can then go to SplitTextCells; binary passes
 * through SplitBinaryRows, which checks only the framing. Cells and binary records are views into
 * the caller's buffer, which must outlive them, while a TextRow owns its text.
 */
#include "game/data/DataTableFile.h"

#include "engine/Format.h"
#include "game/data/ByteStream.h"

namespace ashgrave {

std::vector<TextRow> SplitTextRows(std::string_view fileText) {
  if (fileText.starts_with("\xEF\xBB\xBF")) fileText.remove_prefix(3);
  std::vector<TextRow> rows;
  int lineNumber = 0;
  std::size_t pos = 0;
  while (pos < fileText.size()) {
    std::size_t end = fileText.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = fileText.size();
    std::string_view line = fileText.substr(pos, end - pos);
    // Counted before the skip below, so blank and comment lines still advance the number.
    ++lineNumber;
    pos = end + 1;
    // Steps over the LF of a CR LF pair, which would otherwise count as one more empty line and
    // shift the later line numbers.
    if (end + 1 < fileText.size() && fileText[end] == '\r' && fileText[end + 1] == '\n') ++pos;
    if (line.empty() || line.front() == '#') continue;
    rows.push_back({lineNumber, ReplaceEscapes(line)});
  }
  return rows;
}

std::string ReplaceEscapes(std::string_view line) {
  static constexpr struct {
    char letter;
    char control;
  } kEscapes[] = {{'a', '\a'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'}, {'r', '\r'}, {'t', '\t'}, {'v', '\v'}};
  std::string text(line);
  if (text.find('\\') == std::string::npos) return text;
  // A doubled backslash has no special meaning: of two backslashes and an n, the first stays and
  // the other two characters become a line feed.
  for (const auto& escape : kEscapes) {
    std::string replaced;
    replaced.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == escape.letter) {
        replaced.push_back(escape.control);
        ++i;
      } else {
        replaced.push_back(text[i]);
      }
    }
    text = std::move(replaced);
  }
  return text;
}

std::vector<std::string_view> SplitTextCells(std::string_view line) {
  std::vector<std::string_view> cells;
  std::size_t start = 0;
  while (true) {
    std::size_t tab = line.find('\t', start);
    std::string_view cell = line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start);
    std::size_t first = cell.find_first_not_of('"');
    // A cell made only of quotes has no first other character and becomes empty; calling substr
    // with npos would throw.
    cell = first == std::string_view::npos ? std::string_view{}
                                           : cell.substr(first, cell.find_last_not_of('"') - first + 1);
    cells.push_back(cell);
    if (tab == std::string_view::npos) return cells;
    start = tab + 1;
  }
}

bool SplitBinaryRows(std::span<const std::uint8_t> file, std::vector<std::span<const std::uint8_t>>& rows,
                     std::string& error) {
  // After a failure, the records found before the bad length are still in `rows`.
  rows.clear();
  std::size_t pos = 0;
  while (pos < file.size()) {
    ByteReader reader(file.subspan(pos));
    int length = 0;
    if (!reader.Read7BitEncodedInt(length)) {
      error = eng::Format("Row length at byte {0} is invalid: {1}", pos, reader.Error());
      return false;
    }
    pos += reader.Position();
    if (length < 0 || static_cast<std::size_t>(length) > file.size() - pos) {
      error = eng::Format("Row length {0} at byte {1} runs past the end of the file ({2} bytes left).", length,
                          pos - reader.Position(), file.size() - pos);
      return false;
    }
    // A length of 0 is accepted and hands on an empty record.
    rows.push_back(file.subspan(pos, static_cast<std::size_t>(length)));
    pos += static_cast<std::size_t>(length);
  }
  return true;
}

}  // namespace ashgrave
