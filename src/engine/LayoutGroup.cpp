/*
 * Positions a group's children in coordinates that run right and down from its upper-left corner,
 * and turns them into anchored positions in one place. Each LayoutNow collects the children, works
 * out the size of the block they fill, has BlockStart align that block, and hands every child to
 * Place. Nothing is kept between passes, so changed sizes and settings show at the next one.
 */
#include "engine/LayoutGroup.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/Log.h"
#include "engine/Template.h"

namespace eng {
namespace {

// The order must match ChildAlignment, because Load casts the index found here straight to the
// enum.
constexpr std::array<std::string_view, 9> kAlignmentNames = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                                             "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                             "LowerLeft",  "LowerCenter",  "LowerRight"};

}  // namespace

// Children that are inactive or lack a RectTransform are left out entirely, so they leave no gap
// in the row or grid.
std::vector<RectTransform*> LayoutGroup::Children() const {
  std::vector<RectTransform*> out;
  const Transform* t = transform();
  for (int i = 0; i < t->childCount(); ++i) {
    GameObject* child = t->GetChild(i)->gameObject();
    if (RectTransform* rt = child->rectTransform(); rt && child->activeSelf()) out.push_back(rt);
  }
  return out;
}

// Goes negative when the padding is larger than the rect.
Vector2 LayoutGroup::Inner() const {
  const RectTransform* rt = gameObject()->rectTransform();
  const Vector2 size = rt ? rt->rect().size() : Vector2{};
  return {size.x - padding.left - padding.right, size.y - padding.top - padding.bottom};
}

// The enum runs row by row in threes, so the remainder gives the column and the quotient the row:
// MiddleRight is 5, which gives 2 * 0.5 = 1 across and 1 * 0.5 = 0.5 down. Reordering the enum
// would break this.
Vector2 LayoutGroup::AlignmentFactor() const {
  const int a = static_cast<int>(childAlignment);
  return {static_cast<float>(a % 3) * 0.5f, static_cast<float>(a / 3) * 0.5f};
}

// With a left padding of 10, 200 units of inner width and a block 120 wide, centring gives 10 + 80
// * 0.5 = 50. A block larger than the room makes it negative, so a centred block spills out evenly
// on both sides.
Vector2 LayoutGroup::BlockStart(Vector2 used) const {
  const Vector2 f = AlignmentFactor();
  const Vector2 room = Inner() - used;
  return {padding.left + room.x * f.x, padding.top + room.y * f.y};
}

void LayoutGroup::Place(RectTransform& child, Vector2 at, Vector2 size) const {
  child.set_anchorMin({0, 1});
  child.set_anchorMax({0, 1});
  child.set_sizeDelta(size);
  const Vector2 pivot = child.pivot();
  // The anchored position locates the pivot and grows upward, so the pivot's offset is added and y
  // negated. A 100 by 40 child with its pivot at (0.5, 0.5), placed at (10, 20), gets (60, -40).
  child.set_anchoredPosition({at.x + pivot.x * size.x, -(at.y + (1 - pivot.y) * size.y)});
}

void LayoutGroup::Load(const nlohmann::json& props, const TemplateContext&) {
  if (auto it = props.find("padding"); it != props.end()) {
    // Padding is taken only as a whole: one wrong element leaves all four sides as they were.
    if (it->is_array() && it->size() == 4 &&
        std::all_of(it->begin(), it->end(), [](auto& v) { return v.is_number(); })) {
      padding = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(), (*it)[3].get<float>()};
    } else {
      log::Warning("Layout group '{0}': padding is four numbers [left, right, top, bottom].", name());
    }
  }
  std::string alignment;
  if (ReadProperty(props, "childAlignment", alignment)) {
    // The match is exact, including case, and an unknown name keeps the present alignment.
    auto found = std::find(kAlignmentNames.begin(), kAlignmentNames.end(), alignment);
    if (found != kAlignmentNames.end())
      childAlignment = static_cast<ChildAlignment>(found - kAlignmentNames.begin());
    else
      log::Warning("Layout group '{0}': unknown child alignment '{1}'.", name(), alignment);
  }
}

void HorizontalOrVerticalLayoutGroup::LayoutNow() {
  const auto children = Children();
  if (children.empty()) return;
  // Sizes first: placing a child re-anchors it, which would change a stretched child's size.
  std::vector<Vector2> sizes;
  // One gap fewer than children: three children 50 long with spacing 10 take 20 + 150 = 170. The
  // early return matters here, as the unsigned size() - 1 would wrap for an empty list.
  float along = spacing * static_cast<float>(children.size() - 1);
  float across = 0;
  for (RectTransform* c : children) {
    sizes.push_back(c->rect().size());
    along += vertical_ ? sizes.back().y : sizes.back().x;
    across = std::max(across, vertical_ ? sizes.back().x : sizes.back().y);
  }
  const Vector2 used = vertical_ ? Vector2{across, along} : Vector2{along, across};
  const Vector2 start = BlockStart(used);
  const Vector2 f = AlignmentFactor();
  float cursor = vertical_ ? start.y : start.x;
  for (size_t i = 0; i < children.size(); ++i) {
    const Vector2 s = sizes[i];
    Vector2 at;
    // Across the line each child is aligned by its own size within the inner room, so only the
    // component of start along the line is used.
    if (vertical_)
      at = {padding.left + (Inner().x - s.x) * f.x, cursor};
    else
      at = {cursor, padding.top + (Inner().y - s.y) * f.y};
    Place(*children[i], at, s);
    cursor += (vertical_ ? s.y : s.x) + spacing;
  }
}

void HorizontalOrVerticalLayoutGroup::Load(const nlohmann::json& props, const TemplateContext& ctx) {
  LayoutGroup::Load(props, ctx);
  ReadProperty(props, "spacing", spacing);
}

int GridLayoutGroup::ColumnCount() const {
  if (constraint == Constraint::FixedColumnCount) return std::max(1, constraintCount);
  const float step = cellSize.x + spacing.x;
  // Avoids dividing by zero or by a negative step when the spacing cancels the cell width.
  if (step <= 0) return 1;
  // n columns need n cells and n - 1 gaps, so adding one gap to the width makes it n whole steps:
  // 320 wide with cells of 100 and spacing 10 gives 330 / 110 = 3. The small addend keeps a
  // quotient that rounding left just under 3 from losing a column.
  return std::max(1, static_cast<int>(std::floor((Inner().x + spacing.x) / step + 1e-4f)));
}

void GridLayoutGroup::LayoutNow() {
  const auto children = Children();
  if (children.empty()) return;
  const int count = static_cast<int>(children.size());
  // Capped at the number of children, so that two children in a five-column grid are aligned as a
  // block two cells wide.
  const int columns = std::min(ColumnCount(), count);
  // Rounds up: seven children in three columns need (7 + 2) / 3 = 3 rows.
  const int rows = (count + columns - 1) / columns;
  const Vector2 used{static_cast<float>(columns) * cellSize.x + static_cast<float>(columns - 1) * spacing.x,
                     static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y};
  const Vector2 start = BlockStart(used);
  for (int i = 0; i < count; ++i) {
    // Child 4 of a three-column grid lands in column 1, row 1. A short last row still starts at
    // the block's left edge.
    const float col = static_cast<float>(i % columns), row = static_cast<float>(i / columns);
    Place(*children[static_cast<size_t>(i)],
          {start.x + col * (cellSize.x + spacing.x), start.y + row * (cellSize.y + spacing.y)}, cellSize);
  }
}

void GridLayoutGroup::Load(const nlohmann::json& props, const TemplateContext& ctx) {
  LayoutGroup::Load(props, ctx);
  ReadProperty(props, "cellSize", cellSize);
  ReadProperty(props, "spacing", spacing);
  ReadProperty(props, "constraintCount", constraintCount);
  std::string text;
  if (ReadProperty(props, "constraint", text)) {
    if (text == "Flexible")
      constraint = Constraint::Flexible;
    else if (text == "FixedColumnCount")
      constraint = Constraint::FixedColumnCount;
    else
      log::Warning("Grid layout '{0}': unknown constraint '{1}'.", name(), text);
  }
}

}  // namespace eng
