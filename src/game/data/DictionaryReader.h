#pragma once
// The "Localization" dictionary file and the built-in default dictionary: a header line naming the
// languages (cell 0 heads the keys), then one entry per line, the key in cell 0 and the text of each
// language in that language's column. Tab-separated, no comments, no escapes, nothing trimmed.

#include <functional>
#include <string_view>

namespace fw {
class LocalizationComponent;
enum class Language;
}  // namespace fw

namespace ashgrave::DictionaryReader {

// The entries of `language`'s column handed to `add` (key, text) in file order, with the same checks;
// `add` answers false for a key it refuses (a repeat). Needs no localisation table or engine.
bool Parse(std::string_view text, fw::Language language,
           const std::function<bool(std::string_view key, std::string_view value)>& add);

// Makes Parse the component's parser, for its ReadData and ParseData.
void Install(fw::LocalizationComponent& localization);

// Adds the texts of the component's current language. False, with the error logged, when the header
// lacks that language, an entry repeats a key, has an empty key or is too short for the language's
// column; the entries added before it stay.
bool Parse(fw::LocalizationComponent& localization, std::string_view text);

}  // namespace ashgrave::DictionaryReader
