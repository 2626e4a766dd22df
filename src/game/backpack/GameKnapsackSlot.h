#pragma once
// One cell of the backpack grid, and its outline twin that shows the whole layout while the
// backpack is zoomed out. A cell belongs to the active area (visible) or not, may be reserved by a
// pending expansion piece, and may have an occupant. Hit tests take points in the backpack's own
// space and reach half the spacing past the cell on each side, so neighbouring cells meet.

#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/UIEvents.h"
#include "game/backpack/KnapsackTypes.h"

namespace ashgrave {

class GameKnapsack;
class Item;

class GameKnapsackSlot final : public eng::Behaviour, public eng::IPointerDownHandler, public eng::IPointerUpHandler {
 public:
  // While zoomed out a press on a cell grabs the active area and its release drops it.
  void OnPointerDown(eng::PointerEventData& data) override;
  void OnPointerUp(eng::PointerEventData& data) override;
  static constexpr eng::Color CommonColor{226 / 255.0f, 206 / 255.0f, 178 / 255.0f, 1};
  static constexpr eng::Color PreviewErrorColor{1, 0, 0, 1};
  static constexpr eng::Color PreviewWarningColor{203 / 255.0f, 149 / 255.0f, 76 / 255.0f, 1};
  static constexpr eng::Color PreviewCorrectColor{158 / 255.0f, 207 / 255.0f, 60 / 255.0f, 1};

  eng::Ref<eng::Image> slotImage;
  eng::Ref<eng::GameObject> intensivePreview;

  bool Activity = false;

  void Init(bool active, Int2 unitPoint, eng::Vector2 localPosition, GameKnapsack* knapsack);
  void SetVisible(bool visible);
  void Show();
  void Hide();
  void Preview(PreviewStates state);
  void IntensivePreview(bool show);
  void HidePreview();
  void SetReserve(bool reserve) { _isReserve = reserve; }
  void Resize(eng::Vector2 size, eng::Vector2 spacing);
  void SetInteract(bool interact);
  // A point in the backpack's space, the cell root's offset taken off first.
  bool Contains(eng::Vector2 point) const;
  void SetItem(Item* item) { _currentItem = item; }

  bool IsVisible() const { return _isVisible; }
  bool IsFull() const { return _currentItem != nullptr; }
  bool IsReserve() const { return _isReserve; }
  Int2 UnitPoint() const { return _unitPoint; }
  Item* CurrentItem() const { return _currentItem.Get(); }
  eng::Vector2 LocalPosition() const { return _localPosition; }
  eng::Vector2 Size() const { return _size; }
  // The colour the cell shows now (its picture's, or what it would be without one).
  eng::Color color() const { return _color; }
  bool IntensivePreviewShown() const { return _intensiveShown; }
  bool Interactable() const { return _interact; }
  GameKnapsack* Knapsack() const { return _knapsack.Get(); }

  // "slotImage", "intensivePreview": paths in the cell's template.
  void Load(const nlohmann::json& props, const eng::TemplateContext& ctx) override;

 private:
  void SetColor(eng::Color color);

  bool _isVisible = false;
  Int2 _unitPoint;
  eng::Ref<Item> _currentItem;
  eng::Vector2 _localPosition;
  eng::Vector2 _size;
  eng::Vector2 _spacing;
  eng::Ref<GameKnapsack> _knapsack;
  bool _isReserve = false;
  eng::Color _color = CommonColor;
  bool _intensiveShown = false;
  bool _interact = true;
};

class GameKnapsackVirtualSlot final : public eng::Behaviour {
 public:
  static constexpr eng::Color CommonColor{1, 1, 1, 1};
  static constexpr eng::Color PreviewErrorColor{1, 0, 0, 1};
  static constexpr eng::Color PreviewCorrectColor{0, 149 / 255.0f, 76 / 255.0f, 1};

  eng::Ref<eng::Image> virtualLineImage;
  bool Activity = false;

  void Init(GameKnapsackSlot* slot);
  void Show();
  void Hide();
  void Resize(eng::Vector2 size, eng::Vector2 spacing);
  void Preview(PreviewStates state);
  // A point in the backpack's space (the outline root stays at the origin).
  bool Contains(eng::Vector2 point) const;

  GameKnapsackSlot* BindingSlot() const { return _bindingSlot.Get(); }
  bool IsFull() const { return _bindingSlot && _bindingSlot->IsVisible(); }
  bool IsReserve() const { return _bindingSlot && _bindingSlot->IsReserve(); }
  Int2 UnitPoint() const { return _bindingSlot ? _bindingSlot->UnitPoint() : Int2{}; }
  eng::Color color() const { return _color; }

  // "virtualLineImage": a path in the outline cell's template.
  void Load(const nlohmann::json& props, const eng::TemplateContext& ctx) override;

 private:
  void SetColor(eng::Color color);

  eng::Ref<GameKnapsackSlot> _bindingSlot;
  eng::Vector2 _localPosition;
  eng::Vector2 _size;
  eng::Vector2 _spacing;
  eng::Color _color = CommonColor;
};

// Strictly inside the box around `centre` of `size` widened by `margin` on each side.
inline bool CellContains(eng::Vector2 centre, eng::Vector2 size, eng::Vector2 margin, eng::Vector2 point) {
  const float hx = size.x * 0.5f + margin.x;
  const float hy = size.y * 0.5f + margin.y;
  return point.x > centre.x - hx && point.x < centre.x + hx && point.y > centre.y - hy && point.y < centre.y + hy;
}

}  // namespace ashgrave
