#pragma once
// Laying out rich text: lines broken at a width (between words, and anywhere between Chinese or
// Japanese characters), aligned, measured, hit-tested for links and drawn into a texture.
// Layout space is in reference units (one unit is one pixel of the font), x right and y down from
// the top of the text block.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/RichText.h"

namespace eng {

class Texture;

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

struct TextStyle {
  int fontSize = 32;
  bool bold = false;
  float lineSpacing = 1;  // times the font's line height
  HorizontalAlign horizontal = HorizontalAlign::Left;
};

struct PlacedGlyph {
  char32_t c = 0;
  float x = 0;  // pen position
  float advance = 0;
  int size = 0;
  bool bold = false;
  std::optional<Color> color;
  int link = -1;
  int line = 0;
};

struct TextLine {
  float x = 0;  // left edge after alignment
  float top = 0;
  float width = 0;  // without trailing spaces
  float height = 0;
  float ascent = 0;  // baseline below top
};

struct TextLayout {
  std::vector<PlacedGlyph> glyphs;
  std::vector<TextLine> lines;
  std::vector<std::string> links;
  float width = 0;  // of the widest line
  float height = 0;

  // The link index under a point of layout space; -1 when none.
  int LinkAt(Vector2 point) const;
  // Draws the glyphs in `defaultColor` where a run has no colour of its own. The texture starts at
  // `originX` (left of 0 when a line overhangs its box) and covers every line, at least the box.
  struct Raster {
    std::shared_ptr<Texture> texture;  // null when there is nothing to draw
    float originX = 0;
  };
  Raster Rasterize(Color defaultColor, float boxWidth) const;
};

// `wrapWidth` <= 0 keeps each paragraph on one line. Lines are aligned inside `boxWidth`
// (the widest line when <= 0).
TextLayout LayoutText(const RichText& text, const TextStyle& style, float wrapWidth, float boxWidth = 0);

// Characters between which a line may break with no space.
bool BreaksAnywhere(char32_t c);

}  // namespace eng
