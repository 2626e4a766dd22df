#pragma once
// Drags a content rect inside a viewport rect (the scroll rect's own object unless one is set)
// along the enabled axes, never beyond the content's edges: content larger than the viewport
// always covers it; smaller content sits at the top-left. The content is expected to be a child
// of the viewport.

#include <nlohmann/json_fwd.hpp>

#include "engine/Component.h"
#include "engine/RectTransform.h"
#include "engine/Ref.h"
#include "engine/UIEvents.h"

namespace eng {

class ScrollRect : public Behaviour, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
 public:
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;
  UIEvent<Vector2> onValueChanged;  // the normalized position after a move

  // 0..1 per axis: x 0 shows the left edge, y 0 the bottom edge. An axis without room to scroll
  // answers 0 and ignores a set.
  Vector2 normalizedPosition() const;
  void set_normalizedPosition(Vector2 position);
  // Moves the content back inside its bounds (after its size changed).
  void Clamp();

  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnEndDrag(PointerEventData& data) override;

  // "content", "viewport" (object paths in the template), "horizontal", "vertical".
  void Load(const nlohmann::json& props, const TemplateContext& ctx) override;

 protected:
  void LateUpdate(const Time& time) override;

 private:
  RectTransform* View() const;
  // The content's bounds in the viewport's space; false without content.
  bool Bounds(Rect& content, Rect& view) const;
  // Moves the content to `anchored`, clamped; reports the change.
  void MoveTo(Vector2 anchored);

  Vector2 dragStartPointer_;
  Vector2 dragStartContent_;
  bool dragging_ = false;
};

}  // namespace eng
