#pragma once
// Layout groups place the active children of their object: in a row, in a column or in a grid,
// inside the object's rect less the padding, the block of children aligned by childAlignment.
// They run each LateUpdate, or at once through LayoutNow. A placed child is anchored to the
// group's upper-left corner; row and column children keep their own sizes, grid children get the
// cell size.

#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/RectTransform.h"

namespace eng {

struct Padding {
  float left = 0;
  float right = 0;
  float top = 0;
  float bottom = 0;
};

enum class ChildAlignment {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

class LayoutGroup : public Behaviour {
 public:
  Padding padding;
  ChildAlignment childAlignment = ChildAlignment::UpperLeft;

  virtual void LayoutNow() = 0;

  // "padding": [left, right, top, bottom], "childAlignment" ("UpperLeft" ... "LowerRight").
  void Load(const nlohmann::json& props, const TemplateContext& ctx) override;

 protected:
  void LateUpdate(const Time&) override { LayoutNow(); }

  // The active children with a RectTransform, in sibling order.
  std::vector<RectTransform*> Children() const;
  // The room inside the padding.
  Vector2 Inner() const;
  // Where a block of `used` starts inside the padding, from the upper-left, going right and down.
  Vector2 BlockStart(Vector2 used) const;
  // Puts a child's rect at (x, y) from the group's upper-left corner, going right and down.
  void Place(RectTransform& child, Vector2 at, Vector2 size) const;
  // 0, 0.5 or 1 along each axis: left / centre / right and top / middle / bottom.
  Vector2 AlignmentFactor() const;
};

// Children in a row (horizontal) or a column (vertical), `spacing` apart, each aligned across the
// line by childAlignment.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  void LayoutNow() override;
  // LayoutGroup's, and "spacing".
  void Load(const nlohmann::json& props, const TemplateContext& ctx) override;

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

 private:
  bool vertical_;
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
 public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
 public:
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

// Cells filled left to right, then top to bottom. Flexible fits as many columns as the width holds.
class GridLayoutGroup final : public LayoutGroup {
 public:
  enum class Constraint { Flexible, FixedColumnCount };

  Vector2 cellSize{100, 100};
  Vector2 spacing;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;  // columns, with FixedColumnCount; at least 1

  // The columns the current size and settings give.
  int ColumnCount() const;
  void LayoutNow() override;
  // LayoutGroup's, and "cellSize", "spacing" ([x, y]), "constraint" ("Flexible" / "FixedColumnCount"),
  // "constraintCount".
  void Load(const nlohmann::json& props, const TemplateContext& ctx) override;
};

}  // namespace eng
