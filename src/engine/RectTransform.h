#pragma once
// The transform of UI objects: a rectangle placed by anchors on the parent's rectangle.
//   anchor points   = parent rect corners interpolated by anchorMin / anchorMax;
//   size            = distance between the anchor points + sizeDelta;
//   localPosition   = anchor points interpolated by pivot + anchoredPosition (the pivot's place);
//   offsetMin / Max = lower-left / upper-right corner relative to the matching anchor point.
// A root, or a child of a world object, is placed against an empty parent rect at the parent's
// origin, so its rect is its sizeDelta. One UI unit is one world unit.

#include "engine/Math.h"
#include "engine/Transform.h"

namespace eng {

class RectTransform final : public Transform {
 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };

  Vector2 anchorMin() const { return anchorMin_; }
  void set_anchorMin(Vector2 v) { anchorMin_ = v; }
  Vector2 anchorMax() const { return anchorMax_; }
  void set_anchorMax(Vector2 v) { anchorMax_ = v; }
  Vector2 pivot() const { return pivot_; }
  void set_pivot(Vector2 v) { pivot_ = v; }
  Vector2 anchoredPosition() const { return anchoredPosition_; }
  void set_anchoredPosition(Vector2 v) { anchoredPosition_ = v; }
  Vector2 sizeDelta() const { return sizeDelta_; }
  void set_sizeDelta(Vector2 v) { sizeDelta_ = v; }

  Vector2 offsetMin() const;
  // Moves the lower-left corner only; the upper-right one stays.
  void set_offsetMin(Vector2 v);
  Vector2 offsetMax() const;
  void set_offsetMax(Vector2 v);

  // The rectangle in local space, relative to the pivot.
  Rect rect() const;
  // Gives the rect that size along the axis, keeping anchors and pivot position.
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  Vector3 localPosition() const override;
  void set_localPosition(Vector3 position) override;

 private:
  Rect ParentRect() const;
  // Where the pivot sits, in the parent's space, when anchoredPosition is zero.
  Vector2 AnchorReference() const;

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 anchoredPosition_;
  Vector2 sizeDelta_{100, 100};
};

}  // namespace eng
