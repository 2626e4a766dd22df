/*
 * Keeps the state, colour and hit area of the backpack's cells and of their outline twins. An
 * outline binds to one cell and reads visibility, reservation and grid point through it, so that
 * state lives in one place. Init places a cell and Resize gives it the extents that Contains
 * tests, so both must run before hit tests mean anything. Presses and releases are handed to the
 * owning knapsack.
 */
#include "game/backpack/GameKnapsackSlot.h"

#include "engine/ClassRegistry.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Template.h"
#include "engine/Transform.h"
#include "game/backpack/GameKnapsack.h"
#include "game/backpack/Item.h"

namespace ashgrave {

ENG_REGISTER_CLASS(eng::Component, "Ashgrave.GameKnapsackSlot", GameKnapsackSlot);
ENG_REGISTER_CLASS(eng::Component, "Ashgrave.GameKnapsackVirtualSlot", GameKnapsackVirtualSlot);

namespace {

// UI objects are placed by anchored position; those without a rect fall back to a local position
// at z 0.
void PlaceAt(eng::Component& c, eng::Vector2 p) {
  if (eng::RectTransform* rect = c.gameObject()->rectTransform())
    rect->set_anchoredPosition(p);
  else
    c.transform()->set_localPosition({p.x, p.y, 0});
}

void SizeTo(eng::Image* image, eng::Vector2 size) {
  if (!image) return;
  if (eng::RectTransform* rect = image->gameObject()->rectTransform()) rect->set_sizeDelta(size);
}

// Where the parent (the cell root) stands in the backpack's space.
eng::Vector2 ParentOffset(const eng::Component& c) {
  const eng::Transform* parent = c.transform()->parent();
  return parent ? parent->localPosition().xy() : eng::Vector2{};
}

}  // namespace

void GameKnapsackSlot::Load(const nlohmann::json& props, const eng::TemplateContext& ctx) {
  eng::Behaviour::Load(props, ctx);
  ctx.Bind(props, "slotImage", slotImage);
  ctx.Bind(props, "intensivePreview", intensivePreview);
}

void GameKnapsackSlot::Init(bool active, Int2 unitPoint, eng::Vector2 localPosition, GameKnapsack* knapsack) {
  _unitPoint = unitPoint;
  _localPosition = localPosition;
  _knapsack = knapsack;
  PlaceAt(*this, localPosition);
  SetColor(CommonColor);
  SetVisible(active);
}

void GameKnapsackSlot::SetVisible(bool visible) {
  _isVisible = visible;
  gameObject()->SetActive(visible);
}

// Leaves _isVisible alone: an active object is not yet part of the active area, which SetVisible
// decides.
void GameKnapsackSlot::Show() {
  Activity = true;
  gameObject()->SetActive(true);
}

// Drops the occupant too, so IsFull is false afterwards; the reserve flag changes only through
// SetReserve.
void GameKnapsackSlot::Hide() {
  Activity = false;
  _isVisible = false;
  gameObject()->SetActive(false);
  _currentItem = nullptr;
}

void GameKnapsackSlot::Preview(PreviewStates state) {
  switch (state) {
    case PreviewStates::Correct:
      SetColor(PreviewCorrectColor);
      break;
    case PreviewStates::Warning:
      SetColor(PreviewWarningColor);
      break;
    case PreviewStates::Error:
      SetColor(PreviewErrorColor);
      break;
    default:
      SetColor(CommonColor);
      break;
  }
}

void GameKnapsackSlot::IntensivePreview(bool show) {
  _intensiveShown = show;
  if (intensivePreview) intensivePreview->SetActive(show);
}

void GameKnapsackSlot::HidePreview() {
  SetColor(CommonColor);
  IntensivePreview(false);
}

void GameKnapsackSlot::Resize(eng::Vector2 size, eng::Vector2 spacing) {
  _size = size;
  _spacing = spacing;
  // The size is stored even without an image, because Contains depends on it.
  SizeTo(slotImage.Get(), size);
}

void GameKnapsackSlot::SetInteract(bool interact) {
  _interact = interact;
  if (slotImage) slotImage->set_raycastTarget(interact);
}

bool GameKnapsackSlot::Contains(eng::Vector2 point) const {
  // The stored position is relative to the cell root, so the root's offset comes off the point
  // first. With the root at x 100, a cell at 50, size 80 and spacing 10, the reach is 50: a point
  // at 190 becomes 90 and hits, while 200 becomes 100 and misses, since the edge is excluded.
  return CellContains(_localPosition, _size, _spacing, point - ParentOffset(*this));
}

void GameKnapsackSlot::SetColor(eng::Color color) {
  // Remembered apart from the image, so color() answers even when no image is bound.
  _color = color;
  if (slotImage) slotImage->set_color(color);
}

void GameKnapsackVirtualSlot::Load(const nlohmann::json& props, const eng::TemplateContext& ctx) {
  eng::Behaviour::Load(props, ctx);
  ctx.Bind(props, "virtualLineImage", virtualLineImage);
}

void GameKnapsackVirtualSlot::Init(GameKnapsackSlot* slot) {
  _bindingSlot = slot;
  Activity = true;
  // The position is copied once, so the bound cell must have had its own Init first; later moves
  // of that cell don't carry over.
  _localPosition = slot ? slot->LocalPosition() : eng::Vector2{};
  PlaceAt(*this, _localPosition);
  SetColor(CommonColor);
}

void GameKnapsackVirtualSlot::Show() {
  Activity = true;
  gameObject()->SetActive(true);
}

void GameKnapsackVirtualSlot::Hide() {
  Activity = false;
  gameObject()->SetActive(false);
  // Once unbound, the outline reports neither full nor reserved, and needs Init again before it is
  // reused.
  _bindingSlot = nullptr;
}

void GameKnapsackVirtualSlot::Resize(eng::Vector2 size, eng::Vector2 spacing) {
  _size = size;
  _spacing = spacing;
  SizeTo(virtualLineImage.Get(), size);
}

void GameKnapsackVirtualSlot::Preview(PreviewStates state) {
  switch (state) {
    case PreviewStates::Correct:
      SetColor(PreviewCorrectColor);
      break;
    case PreviewStates::Error:
      SetColor(PreviewErrorColor);
      break;
    // Warning has no outline colour of its own and lands here, showing the common one.
    default:
      SetColor(CommonColor);
      break;
  }
}

bool GameKnapsackVirtualSlot::Contains(eng::Vector2 point) const {
  // No parent offset is taken off here, so moving the outline root would part the hit area from
  // the picture.
  return CellContains(_localPosition, _size, _spacing, point);
}

void GameKnapsackVirtualSlot::SetColor(eng::Color color) {
  _color = color;
  if (virtualLineImage) virtualLineImage->set_color(color);
}

void GameKnapsackSlot::OnPointerDown(eng::PointerEventData& /*data*/) {
  // Only a visible cell can start a grab.
  if (GameKnapsack* knapsack = _knapsack.Get(); knapsack && _isVisible) knapsack->SelectSlotRoot(this);
}

void GameKnapsackSlot::OnPointerUp(eng::PointerEventData& /*data*/) {
  // Visibility is not checked on release, so a cell hidden during the press still reports it and
  // the knapsack can end the grab.
  if (GameKnapsack* knapsack = _knapsack.Get()) knapsack->UnselectSlotRoot(this);
}

}  // namespace ashgrave
