/*
 * Turns styled runs into placed glyphs on lines, finds the link under a point and paints the
 * glyphs into an RGBA texture. LayoutText flattens the runs into one character list, cuts it into
 * index ranges, places each line's glyphs from x = 0 and only then shifts them, because the
 * alignment box may be the widest line. LinkAt and Rasterize work from that result and reach a
 * line through the glyph's line index, so glyphs and lines must stay matched. Rasterize fetches
 * fonts again by the size and weight stored in each glyph.
 */
#include "engine/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/Font.h"
#include "engine/Sprite.h"

namespace eng {

bool BreaksAnywhere(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) ||  // CJK radicals, punctuation, kana, ideographs
         (c >= 0xAC00 && c <= 0xD7AF) ||  // Hangul
         (c >= 0xF900 && c <= 0xFAFF) ||  // compatibility ideographs
         (c >= 0xFF00 && c <= 0xFFEF) ||  // full-width forms
         (c >= 0x20000 && c <= 0x3FFFF);  // supplementary ideographs
}

namespace {

// Punctuation that must not start a line.
bool ClosesLine(char32_t c) {
  // These hold back a break only beside a character that breaks anywhere; after a space the line
  // may break whatever follows.
  static constexpr std::u32string_view kClosing = U"，。、！？：；）」』》〉】〕…,.!?:;)]}%";
  return kClosing.find(c) != std::u32string_view::npos;
}

// Punctuation that must not end a line.
bool OpensLine(char32_t c) {
  static constexpr std::u32string_view kOpening = U"（「『《〈【〔([{";
  return kOpening.find(c) != std::u32string_view::npos;
}

// U+3000, the ideographic space, also lies in the BreaksAnywhere ranges, so LayoutText has to test
// for spaces separately.
bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

// `run` points into the caller's RichText, so a Char is good only while LayoutText runs.
struct Char {
  char32_t c;
  const TextRun* run;
  Font* font;
  float advance;
};

}  // namespace

TextLayout LayoutText(const RichText& text, const TextStyle& style, float wrapWidth, float boxWidth) {
  TextLayout layout;
  layout.links = text.links;
  FontLibrary& fonts = FontLibrary::Get();
  Font* baseFont = fonts.GetFont(style.fontSize, style.bold);

  std::vector<Char> chars;
  for (const auto& run : text.runs) {
    Font* font = fonts.GetFont(run.size > 0 ? run.size : style.fontSize, style.bold || run.bold);
    for (char32_t c : run.text) {
      if (c == U'\r') continue;
      if (c == U'\t') c = U' ';
      // Newlines and characters without a font take no width but keep their place in the list.
      const float advance = (font && c != U'\n') ? static_cast<float>(font->Advance(c)) : 0.0f;
      chars.push_back({c, &run, font, advance});
    }
  }

  // Greedy breaking. A line holds [start, end); `spaceBreak` is the first index of the next line if
  // broken at the latest opportunity.
  struct Range {
    size_t start, end;
  };
  std::vector<Range> ranges;
  const bool wrap = wrapWidth > 0;
  size_t start = 0;
  float width = 0;
  // Zero can mean "none" because an opportunity needs i > start, which makes a real one at least
  // 1.
  size_t breakAt = 0;  // 0: no opportunity on this line yet
  for (size_t i = 0; i < chars.size(); ++i) {
    const char32_t c = chars[i].c;
    if (c == U'\n') {
      // The newline belongs to neither range: "ab\ncd" gives [0,2) and [3,5). Two newlines in a
      // row give an empty range, which becomes a blank line.
      ranges.push_back({start, i});
      start = i + 1;
      width = 0;
      breakAt = 0;
      continue;
    }
    if (i > start) {
      const char32_t prev = chars[i - 1].c;
      // A break at i falls before character i. In "ab cd" it is at 3, so the space stays at the
      // end of the upper line.
      const bool opportunity =
          (IsSpace(prev) && !IsSpace(c)) || ((BreaksAnywhere(prev) || BreaksAnywhere(c)) && !IsSpace(c) &&
                                             !IsSpace(prev) && !ClosesLine(c) && !OpensLine(prev));
      if (opportunity) breakAt = i;
    }
    // Spaces never start a new line and may hang past the edge. i > start leaves at least one
    // character on each wrapped line, however narrow the width; the 0.01 absorbs float rounding
    // when text fits exactly.
    if (wrap && !IsSpace(c) && i > start && width + chars[i].advance > wrapWidth + 0.01f) {
      // Move the last word down whole; a word wider than the whole line is cut where it overflows.
      const size_t next = breakAt > start ? breakAt : i;
      ranges.push_back({start, next});
      start = next;
      width = 0;
      for (size_t k = start; k < i; ++k) width += chars[k].advance;
      breakAt = 0;
    }
    width += chars[i].advance;
  }
  // Pushed even when empty, so empty text or a final newline still yields a line.
  ranges.push_back({start, chars.size()});

  float top = 0;
  for (size_t li = 0; li < ranges.size(); ++li) {
    const Range r = ranges[li];
    TextLine line;
    line.top = top;
    // An empty line takes its metrics from the style's own font; any other takes the largest among
    // its characters, so mixed sizes do not overlap.
    int ascent = baseFont ? baseFont->ascent() : 0;
    int skip = baseFont ? baseFont->lineSkip() : 0;
    if (r.end > r.start) {
      ascent = 0;
      skip = 0;
      for (size_t k = r.start; k < r.end; ++k)
        if (chars[k].font) {
          ascent = std::max(ascent, chars[k].font->ascent());
          skip = std::max(skip, chars[k].font->lineSkip());
        }
    }
    line.ascent = static_cast<float>(ascent);
    // Only the height is scaled, not the ascent, so extra spacing opens below the text.
    line.height = static_cast<float>(skip) * style.lineSpacing;
    float pen = 0;
    for (size_t k = r.start; k < r.end; ++k) {
      const Char& ch = chars[k];
      PlacedGlyph g;
      g.c = ch.c;
      g.x = pen;
      g.advance = ch.advance;
      g.size = ch.font ? ch.font->size() : style.fontSize;
      g.bold = ch.font ? ch.font->bold() : style.bold;
      g.color = ch.run->color;
      g.link = ch.run->link;
      g.line = static_cast<int>(li);
      layout.glyphs.push_back(g);
      pen += ch.advance;
      // The pen moves on over spaces but the width stops at the last visible character, so
      // trailing spaces do not shift centred or right-aligned text.
      if (!IsSpace(ch.c)) line.width = pen;
    }
    layout.width = std::max(layout.width, line.width);
    top += line.height;
    layout.lines.push_back(line);
  }
  layout.height = top;

  const float box = boxWidth > 0 ? boxWidth : layout.width;
  const float k = style.horizontal == HorizontalAlign::Left     ? 0.0f
                  : style.horizontal == HorizontalAlign::Center ? 0.5f
                                                                : 1.0f;
  // A line of 60 in a box of 100 starts at 20 when centred and 40 when right-aligned; one of 120
  // centred starts at -10, outside the box.
  for (auto& line : layout.lines) line.x = (box - line.width) * k;
  for (auto& g : layout.glyphs) g.x += layout.lines[static_cast<size_t>(g.line)].x;
  return layout;
}

int TextLayout::LinkAt(Vector2 p) const {
  for (const auto& g : glyphs) {
    if (g.link < 0) continue;
    const TextLine& line = lines[static_cast<size_t>(g.line)];
    // The whole advance by line height counts as a hit, not just the inked pixels. The far edges
    // are excluded, so adjoining glyphs do not both claim a point.
    if (p.x >= g.x && p.x < g.x + g.advance && p.y >= line.top && p.y < line.top + line.height) return g.link;
  }
  return -1;
}

TextLayout::Raster TextLayout::Rasterize(Color defaultColor, float boxWidth) const {
  float left = 0;
  float right = std::max(boxWidth, 0.0f);
  for (const auto& line : lines) {
    left = std::min(left, line.x);
    right = std::max(right, line.x + line.width);
  }
  // Rounded down to a whole unit so that texture pixels stay on the layout's grid: a line starting
  // at -10.4 gives an origin of -11.
  const float originX = std::floor(left);
  const int w = static_cast<int>(std::ceil(right - originX));
  const int h = static_cast<int>(std::ceil(height));
  if (w <= 0 || h <= 0 || glyphs.empty()) return {};
  std::vector<std::uint8_t> rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
  FontLibrary& fonts = FontLibrary::Get();
  auto channel = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
  for (const auto& g : glyphs) {
    if (IsSpace(g.c) || g.c == U'\n') continue;
    Font* font = fonts.GetFont(g.size, g.bold);
    if (!font) continue;
    const Glyph& bitmap = font->Bitmap(g.c);
    const TextLine& line = lines[static_cast<size_t>(g.line)];
    const Color c = g.color.value_or(defaultColor);
    const float cr = channel(c.r), cg = channel(c.g), cb = channel(c.b), ca = channel(c.a);
    const int ox = static_cast<int>(std::lround(g.x - originX));
    // Glyphs of different sizes share the line's baseline.
    const int oy = static_cast<int>(std::lround(line.top + line.ascent)) - font->ascent();
    for (int y = 0; y < bitmap.height; ++y) {
      const int ty = oy + y;
      // Ink may reach beyond its advance or line, so pixels outside the texture are dropped here
      // and in the column test below.
      if (ty < 0 || ty >= h) continue;
      for (int x = 0; x < bitmap.width; ++x) {
        const int tx = ox + x;
        if (tx < 0 || tx >= w) continue;
        const float sa =
            bitmap.alpha[static_cast<size_t>(y) * static_cast<size_t>(bitmap.width) + static_cast<size_t>(x)] / 255.0f *
            ca;
        // Besides saving work, this keeps oa above zero for the division below.
        if (sa <= 0) continue;
        std::uint8_t* d = &rgba[(static_cast<size_t>(ty) * static_cast<size_t>(w) + static_cast<size_t>(tx)) * 4];
        // Straight-alpha "over", so edges keep their colour instead of darkening towards the empty background.
        const float da = d[3] / 255.0f;
        // Where glyphs overlap, sa = 0.5 over da = 0.5 gives oa = 0.75, and the new colour weighs
        // 0.5 / 0.75, two thirds.
        const float oa = sa + da * (1 - sa);
        const float src[3] = {cr, cg, cb};
        for (int k = 0; k < 3; ++k) {
          const float dv = d[k] / 255.0f;
          const float ov = (src[k] * sa + dv * da * (1 - sa)) / oa;
          d[k] = static_cast<std::uint8_t>(std::lround(ov * 255.0f));
        }
        d[3] = static_cast<std::uint8_t>(std::lround(oa * 255.0f));
      }
    }
  }
  return {std::make_shared<Texture>(w, h, std::move(rgba)), originX};
}

}  // namespace eng
