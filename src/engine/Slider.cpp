/*
 * Turns a press or drag into a value within a range and moves the fill and handle anchors to show
 * it. A pointer event goes through FromPointer to a place from 0 to 1 and on to Set. The setters,
 * range changes and Load end in Set too, so limiting, rounding, redrawing and notifying happen in
 * one place.
 */
#include "engine/Slider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Canvas.h"
#include "engine/Log.h"
#include "engine/Template.h"

namespace eng {

void Slider::SetRange(float min, float max) {
  min_ = std::min(min, max);
  max_ = std::max(min, max);
  // The old value goes through Set again: 8 in a range of 0..10 that becomes 0..5 turns into 5,
  // and listeners hear of it.
  Set(value_, true);
}

void Slider::set_wholeNumbers(bool on) {
  whole_ = on;
  Set(value_, true);
}

// An empty range answers 0 instead of dividing by zero.
float Slider::normalizedValue() const { return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0; }

void Slider::set_normalizedValue(float t) { set_value(min_ + (max_ - min_) * std::clamp(t, 0.0f, 1.0f)); }

void Slider::Set(float v, bool notify) {
  if (!std::isfinite(v)) return;
  v = std::clamp(v, min_, max_);
  // Rounding can step over an end that is not whole: in 0..2.5 the value 2.5 rounds to 3 and is
  // brought back to 2.
  if (whole_) v = std::clamp(std::round(v), std::ceil(min_), std::floor(max_));
  const bool changed = v != value_;
  value_ = v;
  // Redrawn even for an unchanged value, since a new range moves its place.
  UpdateVisuals();
  if (changed && notify) onValueChanged.Invoke(value_);
}

void Slider::OnPointerDown(PointerEventData& data) { FromPointer(data.position); }
void Slider::OnDrag(PointerEventData& data) { FromPointer(data.position); }

void Slider::FromPointer(Vector2 referencePoint) {
  if (!interactable || !CanvasGroup::InteractableOf(gameObject())) return;
  RectTransform* rt = gameObject()->rectTransform();
  const auto local = rt ? ReferenceToLocal(*rt, referencePoint) : std::nullopt;
  if (!local) return;
  const Rect r = rt->rect();
  const bool across = direction == Direction::LeftToRight;
  const float size = across ? r.width : r.height;
  if (size <= 0) return;
  // With r.x = -50 and a width of 200, a press at local x = 0 gives 0.25. A drag beyond the rect
  // is clamped to the nearer end.
  set_normalizedValue(across ? (local->x - r.x) / size : (local->y - r.y) / size);
}

void Slider::UpdateVisuals() {
  const float t = normalizedValue();
  const int axis = direction == Direction::LeftToRight ? 0 : 1;
  auto along = [axis](Vector2 v, float t) {
    (axis == 0 ? v.x : v.y) = t;
    return v;
  };
  if (RectTransform* fill = fillRect.Get()) fill->set_anchorMax(along(fill->anchorMax(), t));
  if (RectTransform* handle = handleRect.Get()) {
    handle->set_anchorMin(along(handle->anchorMin(), t));
    handle->set_anchorMax(along(handle->anchorMax(), t));
  }
}

void Slider::Load(const nlohmann::json& props, const TemplateContext& ctx) {
  float min = min_, max = max_, v = value_;
  ReadProperty(props, "minValue", min);
  ReadProperty(props, "maxValue", max);
  ReadProperty(props, "wholeNumbers", whole_);
  ReadProperty(props, "value", v);
  ReadProperty(props, "interactable", interactable);
  std::string text;
  if (ReadProperty(props, "direction", text)) {
    if (text == "LeftToRight")
      direction = Direction::LeftToRight;
    else if (text == "BottomToTop")
      direction = Direction::BottomToTop;
    else
      log::Warning("Slider '{0}': unknown direction '{1}'.", name(), text);
  }
  ctx.Bind(props, "fillRect", fillRect);
  ctx.Bind(props, "handleRect", handleRect);
  // Assigned directly because SetRange would notify; the value is then clamped into the new range
  // silently.
  min_ = std::min(min, max);
  max_ = std::max(min, max);
  SetValueWithoutNotify(v);
}

}  // namespace eng
