/*
 * Turns the first touch into picking, holding and releasing a backpack item. OnEnter stores the
 * knapsack; OnUpdate then polls the touch, resolves a press through ItemAt and hands the hit to
 * SelectItem, and gives it back through UnselectItem. The held item and its press position are
 * kept between updates, so that the release can be told apart as a tap or a drag.
 */
#include "game/backpack/GameKnapsackOperation.h"

#include <memory>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Physics2D.h"
#include "engine/Scene.h"
#include "game/backpack/BackpackHooks.h"
#include "game/backpack/CommonItem.h"
#include "game/backpack/GameKnapsack.h"
#include "game/backpack/ItemInfoFormParam.h"
#include "game/ui_base/EnumUIForm.h"
#include "game/ui_base/UIExtension.h"

namespace ashgrave {

void GameKnapsackOperation::OnEnter(const std::any& userData) {
  // A null pointer, or data of another type, leaves the stored knapsack as it was.
  if (const auto* knapsack = std::any_cast<GameKnapsack*>(&userData); knapsack && *knapsack) _gameKnapsack = *knapsack;
}

CommonItem* GameKnapsackOperation::ItemAt(eng::Vector2 pixel) const {
  GameKnapsack* knapsack = _gameKnapsack.Get();
  if (!knapsack) return nullptr;
  eng::PhysicsWorld2D* world = eng::PhysicsWorld2D::Of(knapsack->gameObject()->scene());
  if (!world) return nullptr;
  // Only the backpack's own layer: the battle's colliders under the same point are not items.
  const int mask = eng::LayerMask(knapsack->gameObject()->layer());
  eng::Collider2D* hit = world->OverlapPoint(knapsack->ScreenToWorld(pixel), mask);
  if (!hit) return nullptr;
  CommonItem* item = hit->gameObject()->GetComponentInParent<CommonItem>();
  // A collider whose item refuses raycasts counts as a miss, as does one with no CommonItem above
  // it.
  return item && item->RaycastTarget() ? item : nullptr;
}

void GameKnapsackOperation::OnUpdate() {
  const eng::Input* input = eng::Input::Current();
  if (!input) return;
  const std::optional<eng::Touch> touch = input->GetTouch(0);
  if (!touch) return;
  GameKnapsack* knapsack = _gameKnapsack.Get();
  if (!IsPaused() && touch->phase == eng::TouchPhase::Began && knapsack) {
    if (CommonItem* item = ItemAt(touch->position)) {
      _itemCache = item;
      _mousePositionCache = touch->position;
      knapsack->SelectItem(item);
    }
  }
  // A touch taken away (the window lost focus) drops the item too, so none stays stuck to a
  // pointer that is gone; it is never a tap.
  const bool ended = touch->phase == eng::TouchPhase::Ended;
  const bool canceled = touch->phase == eng::TouchPhase::Canceled;
  CommonItem* held = _itemCache.Get();
  if ((ended || canceled || IsPaused()) && held) {
    if (knapsack) knapsack->UnselectItem(held);
    // Pressed at (100, 100), a release at (101, 101) is 1.41 pixels away and counts as a tap; one
    // at (102, 100) is exactly 2 away and does not.
    const bool tap = !canceled && eng::Vector2::Distance(touch->position, _mousePositionCache) < kTapDistance;
    if (tap && !BackpackHooks::IsGuideRunning())
      UIExtension::OpenUIForm(EnumUIForm::ItemInfoForm, std::make_shared<ItemInfoFormParam>(held));
    _itemCache = nullptr;
  }
}

}  // namespace ashgrave
