/*
 * Feeds one language's texts to a callback. ParseLines finds the language's column in the header
 * and walks the entries; the Parse overload that takes a callback adds the exception guard, and
 * the component overload supplies the current language and a callback that adds to the component.
 * The first bad line ends the run, and entries already handed over are not taken back.
 */
#include "game/data/DictionaryReader.h"

#include <exception>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "framework/LocalizationComponent.h"
#include "game/data/ConfigFileReader.h"

namespace ashgrave::DictionaryReader {
namespace {

using AddEntry = std::function<bool(std::string_view key, std::string_view value)>;

bool ParseLines(std::string_view text, fw::Language current, const AddEntry& add) {
  // Same line rules as the config file.
  const std::vector<std::string_view> lines = ConfigFileReader::SplitLines(text);
  const std::string_view language = fw::LanguageName(current);

  // No language chosen yet matches no column, even one that happens to carry its placeholder name.
  std::size_t column = 0;
  if (!lines.empty() && current != fw::Language::Unspecified) {
    const std::vector<std::string_view> header = ConfigFileReader::SplitCells(lines.front());
    // Starts after the key column, which leaves 0 free to mean "not found". The match is exact,
    // case included: in a header of "Key", "A" and "B", language "B" gives column 2.
    for (std::size_t i = 1; i < header.size(); ++i) {
      if (header[i] == language) {
        column = i;
        break;
      }
    }
  }
  if (column == 0) {
    eng::log::Error("Can not Find Language : '{0}'.", language);
    return false;
  }

  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    const std::vector<std::string_view> cells = ConfigFileReader::SplitCells(line);
    std::string problem;
    // `column` is at least 1 here, so a line that passes this test also has a cell 0 to check. An
    // empty text is accepted; only the key must be filled.
    if (cells.size() <= column)
      problem = eng::Format("Line '{0}' has no cell for language '{1}'.", line, language);
    else if (cells[0].empty())
      problem = eng::Format("Line '{0}' has an empty key.", line);
    if (!problem.empty()) {
      eng::log::Warning("Can not parse localization txt with exception '{0}'.", problem);
      return false;
    }
    if (!add(cells[0], cells[column])) {
      eng::log::Warning("Can not parse data row string '{0}'.", line);
      return false;
    }
  }
  return true;
}

}  // namespace

void Install(fw::LocalizationComponent& localization) {
  // Parse is overloaded, and the cast selects the version that takes the component.
  localization.SetParser(static_cast<bool (*)(fw::LocalizationComponent&, std::string_view)>(&Parse));
}

bool Parse(fw::LocalizationComponent& localization, std::string_view text) {
  // The callback may hold a plain reference, because it is used only until this call returns.
  return Parse(text, localization.GetLanguage(), [&localization](std::string_view key, std::string_view value) {
    return localization.AddRawString(key, value);
  });
}

bool Parse(std::string_view text, fw::Language language, const AddEntry& add) {
  // Only the standard library can throw in here (out of memory); the load fails instead of the frame.
  try {
    return ParseLines(text, language, add);
  } catch (const std::exception& e) {
    eng::log::Warning("Can not parse localization txt with exception '{0}'.", e.what());
    return false;
  }
}

}  // namespace ashgrave::DictionaryReader
