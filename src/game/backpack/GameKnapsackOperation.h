#pragma once
// Picking equipment in the backpack: the first touch presses the item under it (found by a physics
// point query in the battle camera's world), its release lets it go, and a tap that moved less than
// two pixels opens the item's information form. Expansion pieces take their own pointer events.

#include "engine/Math.h"
#include "engine/Ref.h"
#include "game/backpack/Operation.h"

namespace ashgrave {

class CommonItem;
class GameKnapsack;

class GameKnapsackOperation final : public Operation {
 public:
  // Farther than this from the press, a release is a drag, not a tap.
  static constexpr float kTapDistance = 2;

  void OnEnter(const std::any& userData) override;
  void OnUpdate() override;

  // The pickable equipment item under a screen pixel, or null.
  CommonItem* ItemAt(eng::Vector2 pixel) const;
  CommonItem* HeldItem() const { return _itemCache.Get(); }
  GameKnapsack* Knapsack() const { return _gameKnapsack.Get(); }

 private:
  eng::Ref<GameKnapsack> _gameKnapsack;
  eng::Ref<CommonItem> _itemCache;
  eng::Vector2 _mousePositionCache;
};

}  // namespace ashgrave
