/*
 * Draws filled boxes and centred text in window pixels through the window's SDL renderer, and
 * measures text without needing a window. Drawn text is laid out and rasterized once for each mix
 * of text, size and colour, then kept in cache_. Drawing marks an entry as used, and EndFrame
 * drops the unmarked ones, so it belongs after the frame's drawing.
 */
#include "engine/ScreenGui.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/Font.h"
#include "engine/RichText.h"
#include "engine/Sprite.h"
#include "engine/TextLayout.h"
#include "engine/Window.h"

namespace eng {

namespace {

// Clamps first, so channels outside 0 to 1 can not wrap around; 0.5 becomes 128.
Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Shared by TextFor and MeasureText, so that measured and drawn text are laid out alike.
TextStyle StyleFor(int fontSize) {
  TextStyle style;
  style.fontSize = fontSize;
  style.horizontal = HorizontalAlign::Center;
  return style;
}

// The estimate MeasureText uses when there is no font: half the size for an ASCII character, the
// full size for others, 1.2 times the size per line. "Hi" at 20 is 20 wide and 24 high.
Vector2 FixedAdvanceSize(std::u32string_view text, int fontSize) {
  const float size = static_cast<float>(std::max(fontSize, 1));
  float widest = 0, line = 0;
  int lines = 1;
  for (char32_t c : text) {
    if (c == U'\n') {
      widest = std::max(widest, line);
      line = 0;
      ++lines;
      continue;
    }
    line += c < 0x80 ? size * 0.5f : size;
  }
  return {std::max(widest, line), size * 1.2f * static_cast<float>(lines)};
}

}  // namespace

int ScreenGui::width() const { return window_ ? window_->width() : 0; }
int ScreenGui::height() const { return window_ ? window_->height() : 0; }

void ScreenGui::FillRect(const Rect& rect, Color color, float cornerRadius) {
  if (!window_ || !window_->renderer() || color.a <= 0) return;
  // Whole pixels, so that rows of a rounded box meet without gaps or overlaps (which a translucent
  // fill would show as darker seams).
  const int x0 = static_cast<int>(std::lround(rect.x)), y0 = static_cast<int>(std::lround(rect.y));
  // The far edges are rounded themselves instead of adding a rounded width, so boxes that share an
  // edge meet: one ending at 20.6 and one starting there both use 21.
  const int x1 = static_cast<int>(std::lround(rect.xMax())), y1 = static_cast<int>(std::lround(rect.yMax()));
  if (x1 <= x0 || y1 <= y0) return;
  SDL_Renderer* r = window_->renderer();
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(r, Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a));
  const int radius =
      static_cast<int>(std::lround(std::clamp(cornerRadius, 0.0f, static_cast<float>(std::min(x1 - x0, y1 - y0)) / 2)));
  if (radius > 0) {
    // The corner rows, each inset by the circle at its centre line.
    for (int i = 0; i < radius; ++i) {
      // The distance from the row's middle to the circle's centre; Pythagoras then gives the
      // inset. With radius 4 the rows are inset by 2, 1, 0 and 0 pixels.
      const float dy = static_cast<float>(radius) - (static_cast<float>(i) + 0.5f);
      const int inset = static_cast<int>(
          std::lround(static_cast<float>(radius) - std::sqrt(static_cast<float>(radius * radius) - dy * dy)));
      const SDL_Rect top{x0 + inset, y0 + i, x1 - x0 - 2 * inset, 1};
      const SDL_Rect bottom{x0 + inset, y1 - 1 - i, x1 - x0 - 2 * inset, 1};
      SDL_RenderFillRect(r, &top);
      SDL_RenderFillRect(r, &bottom);
    }
  }
  const SDL_Rect middle{x0, y0 + radius, x1 - x0, y1 - y0 - 2 * radius};
  // Nothing is left between the corner rows when the radius is half the height, as with 10 pixels
  // and radius 5.
  if (middle.h > 0) SDL_RenderFillRect(r, &middle);
}

const ScreenGui::CachedText& ScreenGui::TextFor(std::string_view text, int fontSize, Color color) {
  std::string key(text);
  // The separator keeps text and size apart: without it "a" at size 12 and "a1" at size 2 would
  // give the same key. The colour follows as four bytes, so a fading text gets a new entry for
  // each alpha byte.
  key.push_back('\0');
  key += std::to_string(fontSize);
  for (float channel : {color.r, color.g, color.b, color.a}) key.push_back(static_cast<char>(Byte(channel)));
  auto it = cache_.find(key);
  if (it == cache_.end()) {
    CachedText entry;
    const TextLayout layout = LayoutText(ParseRichText(text), StyleFor(fontSize), 0);
    TextLayout::Raster raster = layout.Rasterize(color, layout.width);
    entry.texture = std::move(raster.texture);
    entry.originX = raster.originX;
    entry.width = layout.width;
    entry.height = layout.height;
    it = cache_.emplace(std::move(key), std::move(entry)).first;
  }
  // Set for found entries as well as new ones; otherwise EndFrame would drop a text that is still
  // being drawn.
  it->second.used = true;
  return it->second;
}

// The rect only supplies the centre: the text is neither wrapped nor scaled to it, and longer text
// sticks out on both sides.
void ScreenGui::DrawText(const Rect& rect, std::string_view text, int fontSize, Color color) {
  if (!window_ || !window_->renderer() || text.empty() || color.a <= 0) return;
  const CachedText& entry = TextFor(text, fontSize, color);
  if (!entry.texture) return;
  SDL_Texture* texture = entry.texture->ForWindow(*window_, false);
  if (!texture) return;
  const Vector2 centre = rect.center();
  // The layout's size does the centring, and originX shifts the picture relative to the layout.
  // With centre 100, width 40 and originX -2 the picture starts at 78.
  const SDL_Rect dst{static_cast<int>(std::lround(centre.x - entry.width / 2 + entry.originX)),
                     static_cast<int>(std::lround(centre.y - entry.height / 2)), entry.texture->width(),
                     entry.texture->height()};
  SDL_RenderCopy(window_->renderer(), texture, nullptr, &dst);
}

// Markup is parsed first, so tags add no width of their own. The result is not cached; every call
// lays the text out again.
Vector2 ScreenGui::MeasureText(std::string_view text, int fontSize) {
  const RichText rich = ParseRichText(text);
  if (!FontLibrary::Get().GetFont(fontSize)) return FixedAdvanceSize(rich.PlainText(), fontSize);
  const TextLayout layout = LayoutText(rich, StyleFor(fontSize), 0);
  return {layout.width, layout.height};
}

// Clears the marks of the entries it keeps, so each must be drawn again before the next call. Two
// calls with no drawing between them empty the cache.
void ScreenGui::EndFrame() {
  for (auto it = cache_.begin(); it != cache_.end();) {
    if (!it->second.used) {
      it = cache_.erase(it);
    } else {
      it->second.used = false;
      ++it;
    }
  }
}

}  // namespace eng
