#pragma once
// The markup of labels: <color=name>, <color=#RRGGBB[AA]>, the <#RRGGBB[AA]> shorthand, <b>,
// <size=N> and <link=ID>, each closed by its </tag> (</color> also closes the shorthand).
// Tags nest. Anything that is not one of these tags, or a closing tag with nothing open to close,
// is kept as text.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace eng {

struct TextRun {
  std::u32string text;
  std::optional<Color> color;  // absent: the label's colour
  bool bold = false;
  int size = 0;   // 0: the label's size
  int link = -1;  // index into RichText::links, -1 outside links
};

struct RichText {
  std::vector<TextRun> runs;
  std::vector<std::string> links;  // the ids, in order of appearance

  std::u32string PlainText() const;
};

// The colours <color=name> knows; absent for other names.
std::optional<Color> NamedColor(std::string_view name);

// `richText` false keeps every character as text. Invalid UTF-8 bytes become U+FFFD.
RichText ParseRichText(std::string_view text, bool richText = true);

std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view text);

}  // namespace eng
