/*
 * Fits the reference area into an output of any size and converts points between the two. Screen
 * keeps the current size and the Letterbox computed from it; SetSize replaces them together, so
 * conversions match the size last accepted.
 */
#include "engine/Screen.h"

#include <algorithm>

namespace eng {

// A 1920x1080 output gives the scale min(1.78, 0.5625) = 0.5625, an area 607.5 pixels wide and an
// offsetX of 656.25.
Letterbox Letterbox::Fit(int outputWidth, int outputHeight, Vector2 reference) {
  Letterbox box;
  box.reference = reference;
  box.outputWidth = std::max(outputWidth, 0);
  box.outputHeight = std::max(outputHeight, 0);
  if (reference.x <= 0 || reference.y <= 0) return box;
  box.scale =
      std::min(static_cast<float>(box.outputWidth) / reference.x, static_cast<float>(box.outputHeight) / reference.y);
  box.offsetX = (static_cast<float>(box.outputWidth) - reference.x * box.scale) * 0.5f;
  box.offsetY = (static_cast<float>(box.outputHeight) - reference.y * box.scale) * 0.5f;
  return box;
}

Vector2 Letterbox::WindowToReference(Vector2 pixel) const {
  // An output without area has scale 0; this avoids dividing by it.
  if (scale <= 0) return {};
  return {(pixel.x - offsetX) / scale, reference.y - (pixel.y - offsetY) / scale};
}

Vector2 Letterbox::ReferenceToWindow(Vector2 ref) const {
  return {offsetX + ref.x * scale, offsetY + (reference.y - ref.y) * scale};
}

std::optional<Vector2> Letterbox::WindowToReferenceInside(Vector2 pixel) const {
  const Vector2 ref = WindowToReference(pixel);
  // The scale is tested as well, because the zero point returned for an empty output would
  // otherwise count as inside.
  if (scale <= 0 || ref.x < 0 || ref.y < 0 || ref.x > reference.x || ref.y > reference.y) return std::nullopt;
  return ref;
}

void Screen::SetSize(int width, int height) {
  // An empty size keeps the last good one.
  if (width <= 0 || height <= 0) return;
  width_ = width;
  height_ = height;
  box_ = Letterbox::Fit(width_, height_);
}

void Screen::Refresh() {
  if (!source_) return;
  const auto [width, height] = source_();
  SetSize(width, height);
}

}  // namespace eng
