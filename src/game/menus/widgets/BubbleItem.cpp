/*
 * Fits an outline, either a rectangle or a corner piece, around an item of one to four cells. Show
 * attaches the bubble to the item and calls RefreshDisplay, which applies the result of
 * ComputeLayout to the two static outlines. ComputeLayout touches no scene object, and for other
 * cell counts it returns nothing, so the outlines stay as they were.
 */
#include "game/menus/widgets/BubbleItem.h"

#include <algorithm>

#include "engine/ClassRegistry.h"
#include "engine/GameObject.h"
#include "engine/Template.h"

namespace ashgrave {

ENG_REGISTER_CLASS(eng::Component, "Ashgrave.BubbleItem", BubbleItem);

namespace {

bool Has(const std::vector<Int2>& cells, int x, int y) {
  return std::find(cells.begin(), cells.end(), Int2{x, y}) != cells.end();
}

}  // namespace

eng::Vector2 BubbleItem::RectangleSize(int width, int height, bool isExpansionPiece) {
  const float e = isExpansionPiece ? 15.0f : 0.0f;
  // Adds both margins, the cells and the gaps between them. Two cells give 2 x 5 + 2 x 146 + 15 =
  // 317, or 347 for an expansion piece, whose margin is 20 per side.
  auto side = [e](int n) {
    return 2 * (e + padding.x) + GridSize * static_cast<float>(n) + spacing * static_cast<float>(std::max(n - 1, 0));
  };
  return {side(width), side(height)};
}

std::optional<BubbleItem::Layout> BubbleItem::ComputeLayout(const std::vector<Int2>& cells, bool isExpansionPiece) {
  Layout layout;
  auto rectangle = [&](int w, int h) {
    layout.rectangleShown = true;
    layout.rectangleSize = RectangleSize(w, h, isExpansionPiece);
  };
  switch (cells.size()) {
    case 1:
      rectangle(1, 1);
      return layout;
    case 2:
      if (Has(cells, 0, 1)) {
        rectangle(1, 2);
      } else if (Has(cells, 1, 0)) {
        rectangle(2, 1);
      } else {
        // The pair is neither upright nor flat from the origin, so the rectangle shows without a
        // new size.
        layout.rectangleShown = true;
      }
      return layout;
    case 3: {
      if (Has(cells, 0, 2)) {
        rectangle(1, 3);
        return layout;
      }
      if (Has(cells, 2, 0)) {
        rectangle(3, 1);
        return layout;
      }
      // Three cells that are not a line must be an L, that is, the 2 x 2 square less one cell. The
      // missing cell decides how the corner piece is mirrored.
      const Int2 square[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
      int inSquare = 0;
      Int2 missing{-1, -1};
      for (const Int2& cell : square)
        if (Has(cells, cell.x, cell.y))
          ++inSquare;
        else
          missing = cell;
      if (inSquare != 3) return layout;  // both outlines stay hidden
      layout.cornerShown = true;
      // Cells (0,0), (1,0) and (0,1) leave out (1,1), so the piece is flipped in x. A missing
      // (0,1) is the unflipped pose.
      if (missing == Int2{1, 1}) layout.cornerScale = {-1, 1, 1};
      if (missing == Int2{1, 0}) layout.cornerScale = {-1, -1, 1};
      if (missing == Int2{0, 0}) layout.cornerScale = {1, -1, 1};
      if (missing == Int2{0, 1}) layout.cornerScale = {1, 1, 1};
      return layout;
    }
    case 4:
      layout.rectangleShown = true;
      if (Has(cells, 0, 0) && Has(cells, 1, 0) && Has(cells, 0, 1) && Has(cells, 1, 1))
        layout.rectangleSize = RectangleSize(2, 2, isExpansionPiece);
      return layout;
    default:
      return std::nullopt;
  }
}

void BubbleItem::Load(const nlohmann::json& props, const eng::TemplateContext& ctx) {
  eng::Behaviour::Load(props, ctx);
  ctx.Bind(props, "bubble", bubble);
  ctx.Require(props, "staticBubble1", staticBubble1);
  ctx.Require(props, "staticBubble2", staticBubble2);
}

void BubbleItem::Show(eng::GameObject* item, eng::Vector2 centerOffset, const std::vector<Int2>& cells,
                      bool isExpansionPiece) {
  gameObject()->SetActive(true);
  // Without an item the bubble keeps its parent and place, and only the outlines are refitted.
  if (item) {
    eng::Transform* t = gameObject()->transform();
    t->SetParent(item->transform(), false);
    t->set_localPosition({centerOffset.x, centerOffset.y, 0});
    // A local rotation of 0 lines the bubble up with the item's own rotation.
    t->set_localRotation(0);
  }
  TargetItem = item;
  RefreshDisplay(cells, isExpansionPiece);
}

// The bubble stays a child of the item; the next Show with an item moves it.
void BubbleItem::Hide() {
  gameObject()->SetActive(false);
  TargetItem = nullptr;
}

void BubbleItem::RefreshDisplay(const std::vector<Int2>& cells, bool isExpansionPiece) {
  const std::optional<Layout> layout = ComputeLayout(cells, isExpansionPiece);
  if (!layout) return;
  eng::RectTransform* rectangle = staticBubble1.Get();
  eng::RectTransform* corner = staticBubble2.Get();
  if (rectangle) {
    rectangle->gameObject()->SetActive(layout->rectangleShown);
    if (layout->rectangleSize) rectangle->set_sizeDelta(*layout->rectangleSize);
  }
  if (corner) {
    corner->gameObject()->SetActive(layout->cornerShown);
    if (layout->cornerShown) corner->set_localScale(layout->cornerScale);
  }
}

}  // namespace ashgrave
