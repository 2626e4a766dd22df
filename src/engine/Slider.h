#pragma once
// A value between minValue and maxValue set by pressing or dragging along the slider's rect: the
// pointer's place across the rect is the value's place across the range. An optional fill is
// stretched and an optional handle moved to match.

#include <nlohmann/json_fwd.hpp>

#include "engine/Component.h"
#include "engine/RectTransform.h"
#include "engine/Ref.h"
#include "engine/UIEvents.h"

namespace eng {

class Slider : public Behaviour, public IPointerDownHandler, public IDragHandler {
 public:
  enum class Direction { LeftToRight, BottomToTop };

  Direction direction = Direction::LeftToRight;
  bool interactable = true;
  Ref<RectTransform> fillRect;    // anchorMax along the axis follows the value
  Ref<RectTransform> handleRect;  // anchors along the axis follow the value
  UIEvent<float> onValueChanged;

  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  // A range given backwards is put the right way round; the value is clamped into it.
  void SetRange(float min, float max);
  bool wholeNumbers() const { return whole_; }
  void set_wholeNumbers(bool on);

  float value() const { return value_; }
  // Clamped (and rounded for whole numbers); onValueChanged runs when the value changes.
  void set_value(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  // 0..1 across the range.
  float normalizedValue() const;
  void set_normalizedValue(float t);

  void OnPointerDown(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;

  // "minValue", "maxValue", "wholeNumbers", "value", "direction" ("LeftToRight" / "BottomToTop"),
  // "interactable", "fillRect" and "handleRect" (object paths in the template).
  void Load(const nlohmann::json& props, const TemplateContext& ctx) override;

 private:
  void Set(float v, bool notify);
  void FromPointer(Vector2 referencePoint);
  void UpdateVisuals();

  float min_ = 0;
  float max_ = 1;
  bool whole_ = false;
  float value_ = 0;
};

}  // namespace eng
