#pragma once
// A piece of the backpack: an equipment item or an expansion piece. Pieces are pooled by the
// backpack: Show takes one into use, Hide returns it. Its origin is the centre of its shape's
// anchor cell; positions in the backpack are in layout units (the canvas's reference units).

#include <optional>
#include <span>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Tween.h"
#include "game/data/CellTypes.h"
#include "game/progress/ItemRecord.h"

namespace ashgrave {

class GameKnapsack;
class GameKnapsackSlot;

class Item : public eng::Behaviour {
 public:
  eng::Ref<eng::Image> icon;
  eng::Ref<eng::GameObject> adFlag;
  bool IsAdItem = false;
  bool Activity = false;

  // The shape's unit points; the first is the anchor.
  virtual std::span<const Int2> UnitSlots() const = 0;
  virtual void ApplyToKnapsackSlot(std::span<GameKnapsackSlot* const> slots);
  virtual void Release();
  virtual void Show();
  virtual void Hide();
  // Follows a pointer: the item's origin (or, with `center`, the centre of its box) goes under the
  // screen pixel, converted once through the backpack's canvas.
  virtual void SetPosition(eng::Vector2 screenPosition, bool center);
  // The centre of the shape's box seen from the origin, in layout units.
  virtual eng::Vector2 GetCenterOffset() const { return {}; }
  virtual void SetAdFlagPosition() {}
  virtual ItemRecord ToItemRecord() const = 0;

  // The box of the shape in layout units.
  eng::Vector2 GetSize() const;
  eng::Vector2 GetCenterPosition() const;        // world
  eng::Vector2 GetCenterScreenPosition() const;  // local position + centre offset
  eng::Vector2 GetScreenPosition() const { return _currentScreenPosition; }
  eng::Vector2 GetWorldPosition() const;
  void SetLocalPosition(eng::Vector2 position, bool center);
  void ResetRotate(bool immediately);
  void RandomRotate();
  void InitAdFlag(bool isAdItem);
  void HideAdFlag();

  // The cells it occupies, in shape order; empty when it takes none.
  std::vector<GameKnapsackSlot*> TakenSlots() const;
  bool HasTakenSlots() const { return _takenSlots.has_value(); }
  GameKnapsack* Knapsack() const { return _knapsack.Get(); }

  // "icon", "adFlag": paths in the item's template.
  void Load(const nlohmann::json& props, const eng::TemplateContext& ctx) override;

 protected:
  eng::Ref<GameKnapsack> _knapsack;
  std::optional<std::vector<eng::Ref<GameKnapsackSlot>>> _takenSlots;
  eng::Tween rotateTweener;
  eng::Tween moveTweener;
  eng::Vector2 _currentScreenPosition;
};

}  // namespace ashgrave
