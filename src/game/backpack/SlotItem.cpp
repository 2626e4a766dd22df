/*
 * Builds an expansion piece out of cell pictures and ties it to the cells it is dropped on. The
 * piece's own icon stands for the anchor cell at the origin, and generated pictures stand for the
 * other cells, placed relative to it. Dropping reserves the cells on top of the base class's
 * bookkeeping, Release takes the reservation back, and ActiveSlots makes the taken cells visible.
 */
#include "game/backpack/SlotItem.h"

#include "engine/ClassRegistry.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "engine/Transform.h"
#include "game/backpack/GameKnapsack.h"
#include "game/backpack/GameKnapsackSlot.h"

namespace ashgrave {

ENG_REGISTER_CLASS(eng::Component, "Ashgrave.SlotItem", SlotItem);

namespace {

// These fallbacks must match the ones in Item::GetSize, because GetCenterOffset combines its
// result with them.
eng::Vector2 CellSize(const GameKnapsack* k) { return k ? k->slotSize : eng::Vector2{146, 146}; }
eng::Vector2 Gap(const GameKnapsack* k) { return k ? k->spacing : eng::Vector2{15, 15}; }

void Place(eng::Image& image, eng::Vector2 position, eng::Vector2 size) {
  if (eng::RectTransform* rect = image.gameObject()->rectTransform()) {
    // Centred anchors and pivot make the position count from the parent's centre to the picture's
    // centre.
    rect->set_anchorMin({0.5f, 0.5f});
    rect->set_anchorMax({0.5f, 0.5f});
    rect->set_pivot({0.5f, 0.5f});
    rect->set_anchoredPosition(position);
    rect->set_sizeDelta(size);
  }
}

}  // namespace

// The order matters: the pictures and the flag take their sizes from _knapsack and _unitSlots, and
// the flag comes last so that it is put after the generated pictures. The shape is copied, so the
// caller's span need not outlive the call.
void SlotItem::Init(std::span<const Int2> unitSlots, int index, GameKnapsack* knapsack, bool isAdItem) {
  _unitSlots.assign(unitSlots.begin(), unitSlots.end());
  _index = index;
  _knapsack = knapsack;
  IsAdItem = isAdItem;
  Show();
  RefreshDisplay();
  InitAdFlag(isAdItem);
}

void SlotItem::RefreshDisplay() {
  if (_unitSlots.empty()) {
    eng::log::Error("格子的数量错误，不可以是[{0}]", 0);
    return;
  }
  const GameKnapsack* k = Knapsack();
  const eng::Vector2 cell = CellSize(k);
  const eng::Vector2 step = cell + Gap(k);
  if (icon) Place(*icon, {}, cell);
  // Pictures from an earlier shape are hidden and reused, not destroyed; a smaller shape simply
  // leaves some of them hidden.
  for (const eng::Ref<eng::Image>& image : _generatedSlotImages)
    if (image) image->gameObject()->SetActive(false);
  size_t used = 0;
  for (size_t i = 1; i < _unitSlots.size(); ++i) {
    eng::Image* image = nullptr;
    while (used < _generatedSlotImages.size() && !image) image = _generatedSlotImages[used++].Get();
    if (!image && icon) {
      eng::GameObject* copy = eng::Instantiate(*icon->gameObject(), gameObject());
      if (copy) {
        image = copy->GetComponent<eng::Image>();
      } else {
        // A picture made in code has no template to copy: a plain image like it.
        copy = gameObject()->scene().CreateObject("Cell", gameObject(), true);
        image = copy->AddComponent<eng::Image>();
        image->set_sprite(icon->sprite());
        image->set_color(icon->color());
      }
      if (image) {
        _generatedSlotImages.emplace_back(image);
        // Moves past the new picture, or the next cell would take it again as a free one.
        used = _generatedSlotImages.size();
      }
    }
    if (!image) continue;
    image->gameObject()->SetActive(true);
    // With the fallback sizes the step is 146 + 15 = 161. For the shape {1,1}, {0,1}, {1,0} the
    // two extra pictures land at (-161, 0) and (0, -161).
    Place(*image, eng::Vector2::Scale(step, ToVector(_unitSlots[i]) - ToVector(_unitSlots[0])), cell);
  }
}

void SlotItem::ApplyToKnapsackSlot(std::span<GameKnapsackSlot* const> slots) {
  Item::ApplyToKnapsackSlot(slots);
  for (GameKnapsackSlot* slot : slots)
    if (slot) slot->SetReserve(true);
  // This also clears IsAdItem, so a record made after the drop no longer marks the piece as an ad
  // item.
  HideAdFlag();
}

void SlotItem::Release() {
  // Has to run before the base Release, which clears both the cells' current item and the list
  // walked here.
  for (GameKnapsackSlot* slot : TakenSlots())
    // A newer piece dropped over the same cell keeps it reserved.
    if (slot->CurrentItem() == this) slot->SetReserve(false);
  Item::Release();
}

void SlotItem::ActiveSlots() {
  for (GameKnapsackSlot* slot : TakenSlots()) slot->SetVisible(true);
}

// Half the box minus the anchor cell's centre, both measured from the box's lower left corner.
// With the fallback sizes, {0,0}, {1,0} gives (153.5 - 73, 73 - 73) = (80.5, 0).
eng::Vector2 SlotItem::GetCenterOffset() const {
  const GameKnapsack* k = Knapsack();
  const eng::Vector2 cell = CellSize(k);
  const Int2 anchor = _unitSlots.empty() ? Int2{} : _unitSlots.front();
  return GetSize() * 0.5f - (eng::Vector2::Scale(cell + Gap(k), ToVector(anchor)) + cell * 0.5f);
}

// Puts the flag on the upper right corner of the topmost cell, taking the rightmost one when
// several share that row. For {0,0}, {0,1}, {1,0} the cell is {0,1}, which gives (73, 73 + 161) =
// (73, 234) from the anchor.
void SlotItem::SetAdFlagPosition() {
  if (!adFlag || _unitSlots.empty()) return;
  Int2 top = _unitSlots.front();
  for (Int2 p : _unitSlots)
    if (p.y > top.y || (p.y == top.y && p.x > top.x)) top = p;
  const GameKnapsack* k = Knapsack();
  const eng::Vector2 cell = CellSize(k);
  const eng::Vector2 position =
      cell * 0.5f + eng::Vector2::Scale(cell + Gap(k), ToVector(top) - ToVector(_unitSlots.front()));
  if (eng::RectTransform* rect = adFlag->rectTransform())
    rect->set_anchoredPosition(position);
  else
    adFlag->transform()->set_localPosition({position.x, position.y, 0});
}

ItemRecord SlotItem::ToItemRecord() const {
  ItemRecord record;
  record.ItemId = 0;
  // The shape index travels in the merge level field, so a reader must not take it for a level
  // here.
  record.MergeLevel = _index;
  record.IsAdItem = IsAdItem;
  return record;
}

void SlotItem::OnPointerDown(eng::PointerEventData& /*data*/) {
  if (GameKnapsack* knapsack = Knapsack()) knapsack->SelectItem(this);
}

void SlotItem::OnPointerUp(eng::PointerEventData& /*data*/) {
  if (GameKnapsack* knapsack = Knapsack()) knapsack->UnselectItem(this);
}

}  // namespace ashgrave
