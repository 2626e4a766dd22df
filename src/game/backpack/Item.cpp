/*
 * Moves a piece on the backpack's canvas and keeps its link to the cells it lies on.
 * ApplyToKnapsackSlot writes the item into the given cells and remembers them; Release undoes
 * that, and Hide runs it when the item leaves use. SetPosition jumps at once while
 * SetLocalPosition glides, and both go through moveTweener, so starting either one stops a glide
 * in progress. Rotation works the same way through rotateTweener.
 */
#include "game/backpack/Item.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/RectTransform.h"
#include "engine/Template.h"
#include "engine/Transform.h"
#include "engine/TweenManager.h"
#include "game/backpack/GameKnapsack.h"
#include "game/backpack/GameKnapsackSlot.h"

namespace ashgrave {

void Item::Load(const nlohmann::json& props, const eng::TemplateContext& ctx) {
  eng::Behaviour::Load(props, ctx);
  ctx.Bind(props, "icon", icon);
  ctx.Bind(props, "adFlag", adFlag);
}

// Replaces the remembered list without clearing the cells in the old one, so an item that already
// lies somewhere needs Release first. Null entries are skipped; even when none are left the list
// exists, and HasTakenSlots is true.
void Item::ApplyToKnapsackSlot(std::span<GameKnapsackSlot* const> slots) {
  std::vector<eng::Ref<GameKnapsackSlot>> taken;
  taken.reserve(slots.size());
  for (GameKnapsackSlot* slot : slots) {
    if (!slot) continue;
    slot->SetItem(this);
    taken.emplace_back(slot);
  }
  _takenSlots = std::move(taken);
}

void Item::Release() {
  if (!_takenSlots) return;
  for (const eng::Ref<GameKnapsackSlot>& slot : *_takenSlots)
    // A later piece may have taken the cell over; it keeps it.
    if (slot && slot->CurrentItem() == this) slot->SetItem(nullptr);
  _takenSlots.reset();
}

std::vector<GameKnapsackSlot*> Item::TakenSlots() const {
  std::vector<GameKnapsackSlot*> out;
  if (!_takenSlots) return out;
  for (const eng::Ref<GameKnapsackSlot>& slot : *_takenSlots)
    if (slot) out.push_back(slot.Get());
  return out;
}

void Item::Show() {
  Activity = true;
  gameObject()->SetActive(true);
}

void Item::Hide() {
  Activity = false;
  gameObject()->SetActive(false);
  // Together with HideAdFlag this leaves no cell and no ad mark behind for the item's next use.
  Release();
  HideAdFlag();
}

void Item::SetPosition(eng::Vector2 screenPosition, bool center) {
  GameKnapsack* knapsack = _knapsack.Get();
  const eng::Vector2 world = knapsack ? knapsack->ScreenToWorld(screenPosition) : screenPosition;
  eng::Transform* t = transform();
  const eng::Transform* parent = t->parent();
  const float z = t->localPosition().z;
  eng::Vector2 local = parent ? parent->InverseTransformPoint({world.x, world.y, 0}).xy() : world;
  if (center) local -= GetCenterOffset();
  // A glide still running would overwrite the position set below on its next step.
  moveTweener.Kill();
  t->set_localPosition({local.x, local.y, z});
  _currentScreenPosition = knapsack ? knapsack->WorldToScreen(t->position().xy()) : t->position().xy();
}

eng::Vector2 Item::GetSize() const {
  const GameKnapsack* knapsack = _knapsack.Get();
  const eng::Vector2 cell = knapsack ? knapsack->slotSize : eng::Vector2{146, 146};
  const eng::Vector2 gap = knapsack ? knapsack->spacing : eng::Vector2{15, 15};
  // Two columns and one row at the fallback sizes give 146 * 2 + 15 = 307 by 146. The max keeps an
  // empty shape at 0 instead of minus one gap.
  const Int2 n = ShapeExtent(UnitSlots());
  return {cell.x * static_cast<float>(n.x) + gap.x * static_cast<float>(std::max(n.x - 1, 0)),
          cell.y * static_cast<float>(n.y) + gap.y * static_cast<float>(std::max(n.y - 1, 0))};
}

eng::Vector2 Item::GetWorldPosition() const { return transform()->position().xy(); }

eng::Vector2 Item::GetCenterPosition() const {
  // Layout units are scaled into the world by the canvas above the item.
  return GetWorldPosition() + GetCenterOffset() * transform()->lossyScale().x;
}

eng::Vector2 Item::GetCenterScreenPosition() const { return transform()->localPosition().xy() + GetCenterOffset(); }

// The offset is subtracted because the origin has to stand that far from the wanted centre.
// Without a tween manager the item jumps straight to the end point.
void Item::SetLocalPosition(eng::Vector2 position, bool center) {
  if (center) position -= GetCenterOffset();
  moveTweener.Kill();
  eng::Transform* t = transform();
  const eng::Vector3 end{position.x, position.y, t->localPosition().z};
  if (eng::TweenManager* tweens = eng::TweenManager::Current()) {
    moveTweener = tweens->LocalMove(t, end, 0.3f);
    moveTweener.SetUpdate(true).SetTarget(this);
  } else {
    t->set_localPosition(end);
  }
}

void Item::ResetRotate(bool immediately) {
  rotateTweener.Kill();
  eng::TweenManager* tweens = eng::TweenManager::Current();
  if (immediately || !tweens) {
    transform()->set_localRotation(0);
    return;
  }
  rotateTweener = tweens->LocalRotate(transform(), 0, 0.2f);
  rotateTweener.SetUpdate(true).SetTarget(this);
}

void Item::RandomRotate() {
  rotateTweener.Kill();
  eng::Engine* engine = eng::Engine::Current();
  // Without an engine there is no random source, and the angle falls back to 0.
  const float angle = engine ? engine->GetRandom().Range(-15.0f, 15.0f) : 0.0f;
  if (eng::TweenManager* tweens = eng::TweenManager::Current()) {
    rotateTweener = tweens->LocalRotate(transform(), angle, 0.2f);
    rotateTweener.SetUpdate(true).SetTarget(this);
  } else {
    transform()->set_localRotation(angle);
  }
}

void Item::InitAdFlag(bool isAdItem) {
  IsAdItem = isAdItem;
  if (!isAdItem) {
    if (adFlag) adFlag->SetActive(false);
    return;
  }
  if (adFlag) {
    adFlag->SetActive(true);
    // Last in the sibling order, so it comes after the cell pictures that SlotItem::Init has just
    // generated.
    adFlag->transform()->SetAsLastSibling();
  }
  SetAdFlagPosition();
}

void Item::HideAdFlag() {
  if (!IsAdItem) return;
  IsAdItem = false;
  if (adFlag) adFlag->SetActive(false);
}

}  // namespace ashgrave
