#pragma once
// Immediate drawing in window pixels (origin top-left, y down) over the finished frame: boxes and
// single-style text, for things that live outside every canvas (the platform layer's toast). The
// Renderer hands one to its screen painters while it draws; without a window nothing is drawn, but
// text is still measured from the font.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/Math.h"

namespace eng {

class Texture;
class Window;

class ScreenGui {
 public:
  explicit ScreenGui(Window* window = nullptr) : window_(window) {}

  void SetWindow(Window* window) { window_ = window; }
  Window* window() const { return window_; }
  // The output in pixels; 0 x 0 without a window.
  int width() const;
  int height() const;

  // `cornerRadius` rounds the corners (clamped to half the shorter side).
  void FillRect(const Rect& rect, Color color, float cornerRadius = 0);
  // Rich text (see RichText.h) on one line per paragraph, centred in `rect` both ways; it may overhang.
  void DrawText(const Rect& rect, std::string_view text, int fontSize, Color color);
  // The size DrawText gives the text. Without a font, a fixed advance: half the size for ASCII, the
  // whole size for other characters, 1.2 x the size per line.
  static Vector2 MeasureText(std::string_view text, int fontSize);

  // Drops the text textures not drawn since the previous call; the Renderer calls it once a frame so
  // only text still on screen stays cached.
  void EndFrame();
  std::size_t cachedTextCount() const { return cache_.size(); }

 private:
  struct CachedText {
    std::shared_ptr<Texture> texture;  // null when nothing shows (blank text, no font)
    float originX = 0;
    float width = 0;
    float height = 0;
    bool used = false;
  };
  const CachedText& TextFor(std::string_view text, int fontSize, Color color);

  Window* window_;
  std::unordered_map<std::string, CachedText> cache_;
};

}  // namespace eng
