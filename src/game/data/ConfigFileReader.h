#pragma once
// The "DefaultConfig" text format: one value per line as four tab-separated cells (ignored, key,
// comment, value), "#" comment lines, empty lines skipped. The config table stores each value in its
// text, bool, int and float forms.

#include <functional>
#include <string_view>
#include <vector>

namespace fw {
class ConfigComponent;
}

namespace ashgrave::ConfigFileReader {

// The values of `text` handed to `add` (name, value text) in file order, with the same checks; `add`
// answers false for a name it refuses (a repeat). Needs no config table or engine.
bool Parse(std::string_view text, const std::function<bool(std::string_view name, std::string_view value)>& add);

// Makes Parse the component's parser, so that its ReadData understands the file.
void Install(fw::ConfigComponent& config);

// Adds every value of `text`. False, with a warning, at the first line that has other than four cells,
// repeats a key or holds a value its getter can not read (ConfigHelper::CheckValue), and for a text
// without any value; values added before it stay in the table.
bool Parse(fw::ConfigComponent& config, std::string_view text);

// The lines of a text file: split at CR, LF or CR LF, empty lines left out, nothing trimmed.
// A UTF-8 byte-order mark at the start is dropped, so a first comment line stays a comment.
std::vector<std::string_view> SplitLines(std::string_view text);

// The cells of a line, split at every tab, nothing trimmed.
std::vector<std::string_view> SplitCells(std::string_view line);

}  // namespace ashgrave::ConfigFileReader
