#pragma once
// The outline drawn around a backpack item, fitted to its cell shape.

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/RectTransform.h"
#include "engine/Ref.h"
#include "game/data/CellTypes.h"

namespace ashgrave {

class BubbleItem final : public eng::Behaviour {
 public:
  static constexpr float GridSize = 146;
  static constexpr float spacing = 15;
  static constexpr eng::Vector2 padding{5, 5};

  struct Layout {
    bool rectangleShown = false;
    bool cornerShown = false;
    std::optional<eng::Vector2> rectangleSize;  // absent: keeps its last size
    eng::Vector3 cornerScale{1, 1, 1};
  };
  // By the item's cells relative to the item; absent for a shape the outlines do not know.
  static std::optional<Layout> ComputeLayout(const std::vector<Int2>& cells, bool isExpansionPiece);
  // The rectangle outline around w x h cells.
  static eng::Vector2 RectangleSize(int width, int height, bool isExpansionPiece);

  // The item's object, its cells and whether it is an expansion piece.
  void Show(eng::GameObject* item, eng::Vector2 centerOffset, const std::vector<Int2>& cells, bool isExpansionPiece);
  void Hide();
  void RefreshDisplay(const std::vector<Int2>& cells, bool isExpansionPiece);

  // "bubble", "staticBubble1" (rectangle), "staticBubble2" (corner).
  void Load(const nlohmann::json& props, const eng::TemplateContext& ctx) override;

 private:
  eng::Ref<eng::GameObject> bubble;
  eng::Ref<eng::RectTransform> staticBubble1;
  eng::Ref<eng::RectTransform> staticBubble2;
  eng::Ref<eng::GameObject> TargetItem;
};

}  // namespace ashgrave
