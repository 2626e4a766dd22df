/*
 * Places the active children of a bar and then sizes the bar to fit them, either as a grid or as a
 * vertical stack. Nothing here runs by itself: whoever adds, hides or resizes children calls
 * UpdateLayout afterwards. The stack reads its children's current heights, so nested groups have
 * to be laid out from the inside out.
 */
#include "game/menus/backpack/CustomLayoutGroup.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/ClassRegistry.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Template.h"

namespace ashgrave {

ENG_REGISTER_CLASS(eng::Component, "Ashgrave.CustomLayoutGroup", CustomLayoutGroup);
ENG_REGISTER_CLASS(eng::Component, "Ashgrave.CustomGridLayoutGroup", CustomGridLayoutGroup);
ENG_REGISTER_CLASS(eng::Component, "Ashgrave.CustomVerticalLayoutGroup", CustomVerticalLayoutGroup);

void CustomLayoutGroup::Load(const nlohmann::json& props, const eng::TemplateContext& ctx) {
  eng::Behaviour::Load(props, ctx);
  const auto it = props.find("padding");
  // Padding is taken only from an array of exactly four numbers; with anything else the current
  // values stay.
  if (it != props.end() && it->is_array() && it->size() == 4 &&
      std::all_of(it->begin(), it->end(), [](const auto& v) { return v.is_number(); })) {
    padding = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(), (*it)[3].get<float>()};
  }
}

void CustomGridLayoutGroup::Load(const nlohmann::json& props, const eng::TemplateContext& ctx) {
  CustomLayoutGroup::Load(props, ctx);
  eng::ReadProperty(props, "cellSize", cellSize);
  eng::ReadProperty(props, "spacing", spacing);
  eng::ReadProperty(props, "rawItemCount", rawItemCount);
}

void CustomVerticalLayoutGroup::Load(const nlohmann::json& props, const eng::TemplateContext& ctx) {
  CustomLayoutGroup::Load(props, ctx);
  eng::ReadProperty(props, "spacing", spacing);
}

void CustomGridLayoutGroup::UpdateLayout() {
  eng::Transform* self = gameObject()->transform();
  // A column count below 1 would divide by zero; one column is the nearest sound reading.
  const int columns = std::max(rawItemCount, 1);
  // Counts placed cards, not children, so a hidden child leaves no hole in the grid.
  int active = 0;
  for (int index = 0; index < self->childCount(); ++index) {
    eng::Transform* child = self->GetChild(index);
    if (!child->gameObject()->activeSelf()) continue;
    auto* rect = dynamic_cast<eng::RectTransform*>(child);
    if (!rect) continue;
    const int c = active % columns;
    const int r = active / columns;
    // Both anchors sit at the parent's top left corner, so x grows rightwards and y goes negative
    // downwards. The half cell puts a centred pivot in the middle of its cell. With 3 columns,
    // cells of 100, spacing 10 and no padding, the fifth card has c = 1 and r = 1 and lands at
    // (160, -160).
    rect->set_anchorMin({0, 1});
    rect->set_anchorMax({0, 1});
    rect->set_anchoredPosition(
        {padding.left + (static_cast<float>(c) + 0.5f) * cellSize.x + static_cast<float>(c) * spacing.x,
         -(padding.top + (static_cast<float>(r) + 0.5f) * cellSize.y + static_cast<float>(r) * spacing.y)});
    ++active;
  }
  auto* own = dynamic_cast<eng::RectTransform*>(self);
  if (!own) return;
  // An empty grid shrinks to nothing, its padding included.
  if (active == 0) {
    own->SetSizeWithCurrentAnchors(eng::RectTransform::Axis::Horizontal, 0);
    own->SetSizeWithCurrentAnchors(eng::RectTransform::Axis::Vertical, 0);
    return;
  }
  // Rounds up, so 5 cards in 3 columns make (5 + 2) / 3 = 2 rows. The width below counts all
  // columns, even when the only row is not full.
  const int rows = (active + columns - 1) / columns;
  const float width = static_cast<float>(columns) * cellSize.x + padding.left + padding.right +
                      static_cast<float>(std::max(columns - 1, 0)) * spacing.x;
  const float height = static_cast<float>(rows) * cellSize.y + padding.top + padding.bottom +
                       static_cast<float>(std::max(rows - 1, 0)) * spacing.y;
  own->SetSizeWithCurrentAnchors(eng::RectTransform::Axis::Horizontal, width);
  own->SetSizeWithCurrentAnchors(eng::RectTransform::Axis::Vertical, height);
}

void CustomVerticalLayoutGroup::UpdateLayout() {
  eng::Transform* self = gameObject()->transform();
  // The distance from the parent's origin down to the next child's top edge. With top padding 10,
  // spacing 20 and heights 100 and 200, centred children land at -60 and -230.
  float y = padding.top;
  for (int index = 0; index < self->childCount(); ++index) {
    eng::Transform* child = self->GetChild(index);
    if (!child->gameObject()->activeSelf()) continue;
    auto* rect = dynamic_cast<eng::RectTransform*>(child);
    if (!rect) continue;
    const float height = rect->rect().height;
    const eng::Vector3 local = rect->localPosition();
    rect->set_localPosition({local.x, -(height * 0.5f) - y, 0});
    y += height + spacing;
  }
  // Each child added a spacing after itself, so the last one is taken off again: in the example
  // above, 350 - 20 = 330 plus the bottom padding.
  if (auto* own = dynamic_cast<eng::RectTransform*>(self))
    own->SetSizeWithCurrentAnchors(eng::RectTransform::Axis::Vertical, y + padding.bottom - spacing);
}

}  // namespace ashgrave
