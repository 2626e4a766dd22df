/*
 * Works out a UI rectangle from its parent's on each call, recursing up through RectTransform
 * parents and caching nothing, so a resized parent shows at once. The setters convert a wanted
 * corner, size or position back into sizeDelta and anchoredPosition.
 */
#include "engine/RectTransform.h"

namespace eng {

Rect RectTransform::ParentRect() const {
  const auto* p = dynamic_cast<const RectTransform*>(parent());
  return p ? p->rect() : Rect{};
}

Vector2 RectTransform::AnchorReference() const {
  const Rect p = ParentRect();
  const Vector2 lo = p.min() + Vector2::Scale(p.size(), anchorMin_);
  const Vector2 hi = p.min() + Vector2::Scale(p.size(), anchorMax_);
  return lo + Vector2::Scale(hi - lo, pivot_);
}

Rect RectTransform::rect() const {
  // Parent width 200, anchors 0.25 to 0.75 and sizeDelta 20 give 120; pivot 0.5 then puts xMin at
  // -60.
  const Vector2 size = Vector2::Scale(ParentRect().size(), anchorMax_ - anchorMin_) + sizeDelta_;
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition_ - Vector2::Scale(sizeDelta_, pivot_); }

void RectTransform::set_offsetMin(Vector2 v) {
  const Vector2 change = v - offsetMin();
  // With sizeDelta 100, pivot 0.5 and position 0, moving offsetMin from -50 to -30 gives size 80
  // and position 10, so offsetMax stays 50.
  sizeDelta_ -= change;
  anchoredPosition_ += Vector2::Scale(change, Vector2::One() - pivot_);
}

Vector2 RectTransform::offsetMax() const {
  return anchoredPosition_ + Vector2::Scale(sizeDelta_, Vector2::One() - pivot_);
}

void RectTransform::set_offsetMax(Vector2 v) {
  const Vector2 change = v - offsetMax();
  sizeDelta_ += change;
  anchoredPosition_ += Vector2::Scale(change, pivot_);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  const Vector2 parentSize = ParentRect().size();
  if (axis == Axis::Horizontal)
    sizeDelta_.x = size - parentSize.x * (anchorMax_.x - anchorMin_.x);
  else
    sizeDelta_.y = size - parentSize.y * (anchorMax_.y - anchorMin_.y);
}

Vector3 RectTransform::localPosition() const {
  return Vector3(AnchorReference() + anchoredPosition_, localPosition_.z);
}

void RectTransform::set_localPosition(Vector3 position) {
  anchoredPosition_ = position.xy() - AnchorReference();
  // Only z is kept in the base field; x and y live in anchoredPosition.
  localPosition_.z = position.z;
}

}  // namespace eng
