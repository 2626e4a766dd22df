#include "game/data/ConfigFileReader.h"

#include <exception>

#include "engine/Log.h"
#include "framework/ConfigComponent.h"
#include "game/data/ConfigHelper.h"

namespace ashgrave::ConfigFileReader {
namespace {

constexpr std::size_t kColumnCount = 4;
constexpr std::size_t kNameColumn = 1;
constexpr std::size_t kValueColumn = 3;

void Refuse(std::string_view problem) {
  eng::log::Warning("Can not parse config string with exception '{0}'.", problem);
}

using AddValue = std::function<bool(std::string_view name, std::string_view value)>;

bool ParseLines(std::string_view text, const AddValue& add) {
  int added = 0;
  for (std::string_view line : SplitLines(text)) {
    if (line.front() == '#') continue;
    const std::vector<std::string_view> cells = SplitCells(line);
    if (cells.size() != kColumnCount) {
      eng::log::Warning("Can not parse config line string '{0}' which column count is invalid.", line);
      return false;
    }
    const std::string_view name = cells[kNameColumn];
    // An empty name is refused here so that the table does not log a second message for it.
    if (name.empty() || !add(name, cells[kValueColumn])) {
      eng::log::Warning("Can not add config with config name '{0}' which may be invalid or duplicate.", name);
      return false;
    }
    // A value its getter could not read would quietly play as 0.
    if (auto problem = ConfigHelper::CheckValue(name, cells[kValueColumn])) {
      Refuse(eng::Format("Config '{0}': {1}.", name, *problem));
      return false;
    }
    ++added;
  }
  // A file without a single value is a lost or truncated file, never an empty configuration.
  if (added == 0) {
    Refuse("The config file holds no values.");
    return false;
  }
  return true;
}

}  // namespace

void Install(fw::ConfigComponent& config) {
  config.SetParser(static_cast<bool (*)(fw::ConfigComponent&, std::string_view)>(&Parse));
}

bool Parse(fw::ConfigComponent& config, std::string_view text) {
  return Parse(text,
               [&config](std::string_view name, std::string_view value) { return config.AddConfig(name, value); });
}

bool Parse(std::string_view text, const AddValue& add) {
  // Only the standard library can throw in here (out of memory); the load fails instead of the frame.
  try {
    return ParseLines(text, add);
  } catch (const std::exception& e) {
    Refuse(e.what());
    return false;
  }
}

std::vector<std::string_view> SplitLines(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::vector<std::string_view> lines;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    if (end > pos) lines.push_back(text.substr(pos, end - pos));
    pos = end + 1;
    if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') ++pos;
  }
  return lines;
}

std::vector<std::string_view> SplitCells(std::string_view line) {
  std::vector<std::string_view> cells;
  std::size_t start = 0;
  while (true) {
    const std::size_t tab = line.find('\t', start);
    if (tab == std::string_view::npos) {
      cells.push_back(line.substr(start));
      return cells;
    }
    cells.push_back(line.substr(start, tab - start));
    start = tab + 1;
  }
}

}  // namespace ashgrave::ConfigFileReader
