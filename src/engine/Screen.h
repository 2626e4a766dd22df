#pragma once
// The screen the game is shown on: the output's size in pixels (the window's, the offscreen frame's,
// or, headless, the reference area itself) and where the 9:16 reference area sits in it. Every
// conversion between screen pixels, canvas reference units and a camera's world goes through here,
// the same headless and in the window: pointer positions are always screen pixels, y down.

#include <functional>
#include <optional>

#include "engine/Math.h"

namespace eng {

// The reference size of every canvas.
inline constexpr Vector2 kReferenceSize{1080, 1920};

// Where the 9:16 reference area sits in an output of a given pixel size: scaled uniformly to fit,
// centred, with bars on the long sides. Window pixels have y down; reference units have y up from
// the lower-left corner of the area.
struct Letterbox {
  float scale = 1;
  float offsetX = 0;
  float offsetY = 0;
  int outputWidth = 0;
  int outputHeight = 0;

  static Letterbox Fit(int outputWidth, int outputHeight, Vector2 reference = kReferenceSize);

  // The area in window pixels (x, y of its upper-left corner, y down).
  Rect viewport() const { return {offsetX, offsetY, kReferenceSize.x * scale, kReferenceSize.y * scale}; }
  Vector2 WindowToReference(Vector2 pixel) const;
  Vector2 ReferenceToWindow(Vector2 reference) const;
  // The reference point of a window pixel, absent on the bars.
  std::optional<Vector2> WindowToReferenceInside(Vector2 pixel) const;

  Vector2 reference = kReferenceSize;
};

class Screen {
 public:
  // Headless the screen is the reference area, one pixel a unit.
  Screen() = default;

  // The output's pixel size is asked of `source` at the start of every frame (the window's size).
  void SetSizeSource(std::function<std::pair<int, int>()> source) { source_ = std::move(source); }
  // A fixed size, for a frame of known size; ignored where it is not positive.
  void SetSize(int width, int height);
  // Takes the source's size now; the engine calls it at the start of every frame.
  void Refresh();

  int width() const { return width_; }
  int height() const { return height_; }
  const Letterbox& letterbox() const { return box_; }

  // Screen pixels (y down) and canvas reference units (y up from the area's lower left).
  Vector2 ToReference(Vector2 pixel) const { return box_.WindowToReference(pixel); }
  Vector2 ToPixel(Vector2 reference) const { return box_.ReferenceToWindow(reference); }

 private:
  std::function<std::pair<int, int>()> source_;
  int width_ = static_cast<int>(kReferenceSize.x);
  int height_ = static_cast<int>(kReferenceSize.y);
  Letterbox box_ = Letterbox::Fit(width_, height_);
};

}  // namespace eng
