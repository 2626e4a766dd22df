/*
 * Turns label markup into runs of equally styled text, and converts between UTF-8 and code points.
 * ParseRichText decodes the whole string first, then looks for stretches between '<' and '>' and
 * offers each to a Parser. The Parser keeps a stack of open tags and writes runs and link ids
 * straight into the result. A tag it refuses goes back into the text, so bad markup shows up as
 * written instead of failing.
 */
#include "engine/RichText.h"

#include <charconv>

#include "engine/Text.h"

namespace eng {

std::u32string RichText::PlainText() const {
  std::u32string out;
  for (const auto& run : runs) out += run.text;
  return out;
}

// A linear search that ignores case. An unknown name gives nullopt, which makes ParseColor fail
// and leaves the whole tag in the text.
std::optional<Color> NamedColor(std::string_view name) {
  struct Named {
    std::string_view name;
    Color color;
  };
  static constexpr Named kNames[] = {
      {"white", {1, 1, 1, 1}},
      {"black", {0, 0, 0, 1}},
      {"red", {1, 0, 0, 1}},
      {"green", {0, 1, 0, 1}},
      {"blue", {0, 0, 1, 1}},
      {"yellow", {1, 0.92f, 0.016f, 1}},
      {"orange", {1, 0.65f, 0, 1}},
      {"grey", {0.5f, 0.5f, 0.5f, 1}},
      {"gray", {0.5f, 0.5f, 0.5f, 1}},
      {"cyan", {0, 1, 1, 1}},
      {"magenta", {1, 0, 1, 1}},
      {"purple", {0.5f, 0, 0.5f, 1}},
      {"brown", {0.65f, 0.16f, 0.16f, 1}},
      {"clear", {0, 0, 0, 0}},
  };
  for (const auto& n : kNames)
    if (text::EqualsIgnoreCase(n.name, name)) return n.color;
  return std::nullopt;
}

// Decodes one sequence at a time. A bad sequence costs only its first byte: that byte becomes
// U+FFFD and decoding resumes at the next one, so a valid character right after a broken lead byte
// is not lost.
std::u32string DecodeUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the number of continuation bytes; -1 marks a byte that can
    // not start a sequence, such as a stray continuation byte.
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    // The length check also keeps the loop below from reading past the end when the string stops
    // in the middle of a sequence.
    if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    // Keeps the payload bits of the lead byte; each continuation byte then adds six. For C3 A9:
    // 0xC3 & 0x1F is 3, and (3 << 6) | 0x29 is U+00E9.
    char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      if ((cc >> 6) != 0x2) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (cc & 0x3F);
    }
    // The smallest code point each length may carry, indexed by `extra`. C0 80 decodes to 0, which
    // is below 0x80, so this overlong form is refused, as are surrogates and values above
    // U+10FFFF.
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (!ok || cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

// The inverse of DecodeUtf8 for valid code points; it does not check them itself. U+20AC takes the
// three-byte branch and becomes E2 82 AC.
std::string EncodeUtf8(std::u32string_view text) {
  std::string out;
  for (char32_t cp : text) {
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

namespace {

enum class Kind { Color, Bold, Size, Link };

// One open tag. Only the field that belongs to `kind` is read, by Parser::Style.
struct Open {
  Kind kind;
  std::optional<Color> color;
  int size = 0;
  int link = -1;
};

// A tag's value with optional quotes removed.
std::string_view Unquote(std::string_view v) {
  // The length test keeps a lone quote character from counting as both the opening and the closing
  // one. Quotes that do not match stay part of the value.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    return v.substr(1, v.size() - 2);
  return v;
}

std::optional<Color> ParseColor(std::string_view v) {
  v = Unquote(v);
  if (!v.empty() && v.front() == '#') return Color::FromHex(v);
  return NamedColor(v);
}

// Holds the open tags while ParseRichText walks the text. It keeps a reference to the output,
// which must outlive it.
class Parser {
 public:
  explicit Parser(RichText& out) : out_(out) {}

  // Applies the tag written between '<' and '>'; false when it is not a tag we know.
  bool Apply(std::string_view tag) {
    if (tag.empty()) return false;
    if (tag.front() == '/') return Close(tag.substr(1));
    if (tag.front() == '#') {
      auto c = Color::FromHex(tag);
      if (!c) return false;
      return Push({Kind::Color, c});
    }
    // Without '=' the position is npos and `name` is the whole tag; that is how <b> is told from
    // the tags that need a value.
    const size_t eq = tag.find('=');
    const std::string_view name = tag.substr(0, eq);
    const std::string_view value = eq == std::string_view::npos ? std::string_view{} : tag.substr(eq + 1);
    if (text::EqualsIgnoreCase(name, "b") && eq == std::string_view::npos) return Push({Kind::Bold, std::nullopt});
    if (eq == std::string_view::npos) return false;
    if (text::EqualsIgnoreCase(name, "color")) {
      auto c = ParseColor(value);
      if (!c) return false;
      return Push({Kind::Color, c});
    }
    if (text::EqualsIgnoreCase(name, "size")) {
      const std::string_view v = Unquote(value);
      int size = 0;
      // The number must fill the whole value: for "12px" parsing stops at 'p', so the tag is
      // refused. Sizes outside 1 to 1000 are refused too, which keeps 0 free to mean the label's
      // size.
      auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), size);
      if (ec != std::errc() || ptr != v.data() + v.size() || size <= 0 || size > 1000) return false;
      return Push({Kind::Size, std::nullopt, size});
    }
    if (text::EqualsIgnoreCase(name, "link")) {
      // Each opening tag adds an entry, even for an id seen before, so two links with the same id
      // keep separate indices and their texts do not merge into one run.
      out_.links.emplace_back(Unquote(value));
      return Push({Kind::Link, std::nullopt, 0, static_cast<int>(out_.links.size()) - 1});
    }
    return false;
  }

  // Extends the last run when the style is unchanged, so text cut up by refused tags still ends up
  // in one run.
  void AddText(std::u32string_view text) {
    if (text.empty()) return;
    TextRun style = Style();
    if (!out_.runs.empty()) {
      TextRun& last = out_.runs.back();
      if (last.color == style.color && last.bold == style.bold && last.size == style.size && last.link == style.link) {
        last.text += text;
        return;
      }
    }
    style.text = text;
    out_.runs.push_back(std::move(style));
  }

 private:
  bool Push(Open open) {
    stack_.push_back(open);
    return true;
  }

  bool Close(std::string_view name) {
    Kind kind;
    if (text::EqualsIgnoreCase(name, "color") || name == "#")
      kind = Kind::Color;
    else if (text::EqualsIgnoreCase(name, "b"))
      kind = Kind::Bold;
    else if (text::EqualsIgnoreCase(name, "size"))
      kind = Kind::Size;
    else if (text::EqualsIgnoreCase(name, "link"))
      kind = Kind::Link;
    else
      return false;
    // The innermost open tag of that kind; tags opened inside it stay open.
    for (auto it = stack_.rbegin(); it != stack_.rend(); ++it) {
      if (it->kind == kind) {
        // A reverse iterator's base() is one element further on, so stepping first gives the
        // forward iterator to the same element. After "<color=red>a<b>b</color>c" the colour is
        // removed from under the bold, and "c" is bold in the label's colour.
        stack_.erase(std::next(it).base());
        return true;
      }
    }
    return false;
  }

  // Works out the current style by replaying the stack from the outermost tag to the innermost, so
  // the innermost tag of a kind wins and closing it brings the outer value back.
  TextRun Style() const {
    TextRun run;
    for (const auto& open : stack_) {
      switch (open.kind) {
        case Kind::Color:
          run.color = open.color;
          break;
        case Kind::Bold:
          run.bold = true;
          break;
        case Kind::Size:
          run.size = open.size;
          break;
        case Kind::Link:
          run.link = open.link;
          break;
      }
    }
    return run;
  }

  RichText& out_;
  std::vector<Open> stack_;
};

}  // namespace

// Scans code points with two positions: `i` looks for tags, and `start` marks where the pending
// text begins. Tags go back to UTF-8 for the Parser, which compares and stores narrow strings.
RichText ParseRichText(std::string_view text, bool richText) {
  RichText out;
  const std::u32string chars = DecodeUtf8(text);
  Parser parser(out);
  if (!richText) {
    parser.AddText(chars);
    return out;
  }
  size_t start = 0;  // first character not yet added
  size_t i = 0;
  while (i < chars.size()) {
    if (chars[i] != U'<') {
      ++i;
      continue;
    }
    const size_t close = chars.find(U'>', i + 1);
    // With no '>' left nothing further can be a tag; the rest is added as text after the loop.
    if (close == std::u32string::npos) break;
    // A '<' inside the candidate starts a later candidate instead.
    const size_t inner = chars.find(U'<', i + 1);
    // In "1 < 2 <b>x</b>" the first '<' meets the second before any '>', so the scan moves there.
    // `start` stays put, which keeps "1 < 2 " as text.
    if (inner != std::u32string::npos && inner < close) {
      i = inner;
      continue;
    }
    const std::string tag = EncodeUtf8(std::u32string_view(chars).substr(i + 1, close - i - 1));
    // Must come before Apply: the text in front of the tag takes the style from before the tag
    // changes the stack.
    parser.AddText(std::u32string_view(chars).substr(start, i - start));
    if (parser.Apply(tag)) {
      start = close + 1;
    } else {
      start = i;  // kept as text
    }
    i = close + 1;
  }
  parser.AddText(std::u32string_view(chars).substr(start));
  return out;
}

}  // namespace eng
