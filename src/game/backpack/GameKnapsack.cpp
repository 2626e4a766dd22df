/*
 * Lays out the battle backpack, switches it between its two zoom views and supplies the cells and
 * pieces that fill it. InitKnapsack comes first: it empties the previous layout, takes a cell and
 * an outline for each layout position from the pools, marks the active area and jumps to the
 * zoomed-in view. The zoom targets are worked out from the active cells' bounds and the computed
 * backpack size. Cells and pieces are hidden and reused, so the cache vectors keep what was made
 * while the working lists hold what is in use. Show and Hide enclose a picking phase, and
 * CreateItem turns an id and a level into a pooled piece or null.
 */
#include "game/backpack/GameKnapsack.h"

#include <algorithm>

#include "engine/Button.h"
#include "engine/ClassRegistry.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Physics2D.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "engine/Transform.h"
#include "engine/TweenManager.h"
#include "framework/DataTableComponent.h"
#include "game/backpack/CommonItem.h"
#include "game/backpack/GameKnapsackOperation.h"
#include "game/backpack/GameKnapsackSlot.h"
#include "game/backpack/ItemConnectLine.h"
#include "game/backpack/OperationComponent.h"
#include "game/backpack/SlotItem.h"
#include "game/data/DRAdvancedItem.h"
#include "game/data/DRItem.h"
#include "game/services/TrackHelper.h"
#include "game/shell/GameEntry.h"

namespace ashgrave {

ENG_REGISTER_CLASS(eng::Component, "Ashgrave.GameKnapsack", GameKnapsack);

namespace {

// Moves an object in its parent's plane and resets its local z to 0; a missing object is skipped,
// so optional roots need no check at the call.
void SetLocal(eng::GameObject* object, eng::Vector2 p) {
  if (!object) return;
  eng::Transform* t = object->transform();
  t->set_localPosition({p.x, p.y, 0});
}

}  // namespace

void GameKnapsack::Load(const nlohmann::json& props, const eng::TemplateContext& ctx) {
  eng::Behaviour::Load(props, ctx);
  eng::ReadProperty(props, "slotSize", slotSize);
  eng::ReadProperty(props, "spacing", spacing);
  // Padding is taken only from an array of exactly four entries, and an entry that is no number
  // counts as 0. Any other form leaves the padding as it was.
  if (auto it = props.find("padding"); it != props.end() && it->is_array() && it->size() == 4) {
    float v[4] = {};
    for (size_t i = 0; i < 4; ++i) v[i] = (*it)[i].is_number() ? (*it)[i].get<float>() : 0.0f;
    padding = {v[0], v[1], v[2], v[3]};
  }
  ctx.Bind(props, "slotTemplate", slotTemplate);
  ctx.Bind(props, "virtualSlotTemplate", virtualSlotTemplate);
  ctx.Bind(props, "commonItemTemplate", commonItemTemplate);
  ctx.Bind(props, "slotItemTemplate", slotItemTemplate);
  ctx.Bind(props, "virtualSlotRoot", virtualSlotRoot);
  ctx.Bind(props, "virtualSlotCanvasGroup", virtualSlotCanvasGroup);
  ctx.Bind(props, "slotRoot", slotRoot);
  ctx.Bind(props, "itemRoot", itemRoot);
  ctx.Bind(props, "itemIdleArea", itemIdleArea);
  ctx.Bind(props, "confirmSlotItemButton", confirmSlotItemButton);
  ctx.Bind(props, "buttonsGroup", buttonsGroup);
  ctx.Bind(props, "bottomRoot", bottomRoot);
}

// ---- the grid ----

void GameKnapsack::InitKnapsack(Int2 initialSize, const GameFormRectInfo& rectInfo) {
  // Replaces the size read by Load. It must be set before the cells are created, because their
  // size, their centres and the backpack size all derive from it.
  slotSize = rectInfo.KnapsackSlotSize;
  _slotPreviewInfos.assign(kSlotCount, SlotPreviewInfo{});
  if (eng::RectTransform* rect = gameObject()->rectTransform()) {
    // Only the height comes from the layout record; the horizontal position set in the scene is
    // kept.
    rect->set_anchoredPosition({rect->anchoredPosition().x, rectInfo.KnapsackHeightOffset});
  } else {
    const eng::Vector3 p = transform()->localPosition();
    transform()->set_localPosition({p.x, rectInfo.KnapsackHeightOffset, p.z});
  }
  if (bottomRoot) {
    if (eng::RectTransform* rect = bottomRoot->rectTransform())
      rect->set_anchoredPosition({0, rectInfo.BottomHeightOffset});
  }
  // The order matters: Clear empties the lists that CreateNewSlots appends to, InitSlots needs the
  // full set of cells, and ZoomIn measures the cells that InitSlots made active.
  Clear();
  CreateNewSlots();
  InitSlots(initialSize);
  // Immediate, so the targets are recomputed even when an earlier run left the backpack zoomed in;
  // the animated call would return at once.
  ZoomIn(true);
  if (!_confirmBound && confirmSlotItemButton)
    if (eng::Button* button = confirmSlotItemButton->GetComponent<eng::Button>()) {
      // InitKnapsack can run again on the same object, and the flag keeps the button from calling
      // the handler once more for each run.
      button->onClick.AddListener(this, [this] { OnConfirmSlotItemButtonClick(); });
      _confirmBound = true;
    }
}

// Hides pieces and cells and forgets the state of the current run, but leaves the three cache
// vectors alone, since they are the pools the next run draws from. Pointers taken from Slots() or
// VirtualSlots() before this call may stand for other cells afterwards.
void GameKnapsack::Clear() {
  for (const eng::Ref<GameKnapsackSlot>& slot : _slotsCache)
    if (slot) slot->Hide();
  _slots.clear();
  for (const eng::Ref<GameKnapsackVirtualSlot>& slot : _virtualSlotsCache)
    if (slot) slot->Hide();
  _virtualSlots.clear();
  for (const eng::Ref<Item>& item : _itemsCache)
    if (item) item->Hide();
  _equippedItems.clear();
  _idleItems.clear();
  _currentSelectItem = nullptr;
  _isSelectSlotItem = false;
  _mergeLocks.clear();
  _pendingAdvanceItem = nullptr;
  _currentSelectSlot = nullptr;
  _isSlotRootMoving = false;
  _currentConnectItems.reset();
  if (_connectLine) _connectLine->Hide();
}

eng::GameObject* GameKnapsack::MakePooled(eng::GameObject* templ, eng::GameObject* parent, const char* name) {
  if (!parent) parent = gameObject();
  // Without a template, or when copying it gives nothing, a bare object is made and the caller
  // adds the component it needs.
  if (templ) {
    eng::GameObject* copy = eng::Instantiate(*templ, parent);
    if (copy) return copy;
  }
  return gameObject()->scene().CreateObject(name, parent, true);
}

// Returns the first pooled cell whose Activity is off, or grows the pool by one. The cell is not
// marked as taken here; that is left to the caller.
GameKnapsackSlot* GameKnapsack::GetSlot() {
  for (const eng::Ref<GameKnapsackSlot>& slot : _slotsCache)
    if (slot && !slot->Activity) return slot.Get();
  eng::GameObject* object = MakePooled(slotTemplate.Get(), slotRoot.Get(), "Slot");
  auto* slot = object->GetComponent<GameKnapsackSlot>();
  if (!slot) slot = object->AddComponent<GameKnapsackSlot>();
  _slotsCache.emplace_back(slot);
  return slot;
}

GameKnapsackVirtualSlot* GameKnapsack::GetVirtualSlot() {
  for (const eng::Ref<GameKnapsackVirtualSlot>& slot : _virtualSlotsCache)
    if (slot && !slot->Activity) return slot.Get();
  eng::GameObject* object = MakePooled(virtualSlotTemplate.Get(), virtualSlotRoot.Get(), "VirtualSlot");
  auto* slot = object->GetComponent<GameKnapsackVirtualSlot>();
  if (!slot) slot = object->AddComponent<GameKnapsackVirtualSlot>();
  _virtualSlotsCache.emplace_back(slot);
  return slot;
}

void GameKnapsack::CreateNewSlots() {
  for (int i = 0; i < kSlotCount; ++i) {
    GameKnapsackSlot* slot = GetSlot();
    GameKnapsackVirtualSlot* outline = GetVirtualSlot();
    // Shown inside the loop, before the next request, because the pool looks only at Activity to
    // tell a free cell from a used one.
    slot->Show();
    outline->Show();
    slot->Resize(slotSize, spacing * 0.5f);
    outline->Resize(slotSize, spacing * 0.5f);
    _slots.push_back(slot);
    _virtualSlots.push_back(outline);
  }
  const float cols = static_cast<float>(itemLayout.x), rows = static_cast<float>(itemLayout.y);
  // Full layout with padding. With 146 cells and gaps of 15 the width is 5 * 146 + 4 * 15 = 790
  // and the height 7 * 146 + 6 * 15 = 1112, each before padding.
  _knapsackSize.x =
      spacing.x * static_cast<float>(std::max(itemLayout.x - 1, 0)) + slotSize.x * cols + padding.horizontal();
  _knapsackSize.y =
      slotSize.y * rows + padding.vertical() + spacing.y * static_cast<float>(std::max(itemLayout.y - 1, 0));
}

// Measures from the middle of the whole layout, without padding. With 146 cells and gaps of 15,
// column 0 lies at 73 - 395 = -322 and column 2 at 73 + 2 * 161 - 395 = 0, so cell (2, 3) is the
// origin.
eng::Vector2 GameKnapsack::SlotCenter(Int2 p) const {
  const eng::Vector2 layout = ToVector(itemLayout);
  const eng::Vector2 gaps{static_cast<float>(std::max(itemLayout.x - 1, 0)),
                          static_cast<float>(std::max(itemLayout.y - 1, 0))};
  return slotSize * 0.5f + eng::Vector2::Scale(slotSize + spacing, ToVector(p)) -
         (eng::Vector2::Scale(slotSize, layout) + eng::Vector2::Scale(spacing, gaps)) * 0.5f;
}

void GameKnapsack::InitSlots(Int2 initialSize) {
  // The loop below indexes both lists directly, so nothing is initialised until the full set of
  // cells exists.
  if (_slots.size() < static_cast<size_t>(kSlotCount)) return;
  // Centred in the layout; an odd remainder leaves the extra column or row on the right or top.
  const int l = (itemLayout.x - initialSize.x) / 2;
  // A 2 x 3 start gives l = 1 and m = 2, so columns 1 to 2 and rows 2 to 4 become active, with one
  // free column on the left and two on the right.
  const int m = (itemLayout.y - initialSize.y) / 2;
  for (int x = 0; x < itemLayout.x; ++x)
    for (int y = 0; y < itemLayout.y; ++y) {
      const Int2 p{x, y};
      // Indexes run along a row first: cell (2, 3) is 2 + 5 * 3 = 17. The loops visit the cells in
      // another order, so the index is computed, not counted.
      const size_t index = static_cast<size_t>(SlotIndex(p));
      const bool active = l <= x && x < l + initialSize.x && m <= y && y < m + initialSize.y;
      _slots[index]->Init(active, p, SlotCenter(p), this);
      // The outline is tied to the cell at the same index, which has to be initialised before it.
      _virtualSlots[index]->Init(_slots[index]);
    }
}

GameKnapsackSlot* GameKnapsack::SlotAt(Int2 p) const {
  if (!InLayout(p) || _slots.size() < static_cast<size_t>(kSlotCount)) return nullptr;
  return _slots[static_cast<size_t>(SlotIndex(p))];
}

GameKnapsackVirtualSlot* GameKnapsack::VirtualSlotAt(Int2 p) const {
  if (!InLayout(p) || _virtualSlots.size() < static_cast<size_t>(kSlotCount)) return nullptr;
  return _virtualSlots[static_cast<size_t>(SlotIndex(p))];
}

GameKnapsackSlot* GameKnapsack::FindActiveSlot(eng::Vector2 localPoint) const {
  // Inactive cells are passed over here, while FindVirtualSlot tests the outlines of the whole
  // layout and so also finds places outside the active area.
  for (GameKnapsackSlot* slot : _slots)
    if (slot->IsVisible() && slot->Contains(localPoint)) return slot;
  return nullptr;
}

GameKnapsackVirtualSlot* GameKnapsack::FindVirtualSlot(eng::Vector2 localPoint) const {
  for (GameKnapsackVirtualSlot* slot : _virtualSlots)
    if (slot->Contains(localPoint)) return slot;
  return nullptr;
}

BoundsInt GameKnapsack::GetActivedSlotBounds() const {
  // Starts inverted, so the first active cell sets all four limits; the maxima are inclusive cell
  // indexes. With no active cell the inverted bounds come back as they are, minimum above maximum.
  BoundsInt b{itemLayout.x, itemLayout.y, 0, 0};
  for (const GameKnapsackSlot* slot : _slots) {
    if (!slot->IsVisible()) continue;
    const Int2 p = slot->UnitPoint();
    b.MinX = std::min(b.MinX, p.x);
    b.MinY = std::min(b.MinY, p.y);
    b.MaxX = std::max(b.MaxX, p.x);
    b.MaxY = std::max(b.MaxY, p.y);
  }
  return b;
}

// Cells and pieces must move together, or pieces would drift off their cells. The outline root is
// not moved by the zoom.
void GameKnapsack::SetRootsLocal(eng::Vector2 p) {
  SetLocal(slotRoot.Get(), p);
  SetLocal(itemRoot.Get(), p);
}

void GameKnapsack::SetOwnSize(eng::Vector2 size) {
  if (eng::RectTransform* rect = gameObject()->rectTransform()) rect->set_sizeDelta(size);
}

// Centres the active area and shrinks the backpack's rectangle to it. An animated call does
// nothing when already zoomed in; an immediate one always recomputes, as is needed after the
// active area changes.
void GameKnapsack::ZoomIn(bool immediately) {
  if (_isZoomin && !immediately) return;
  _isZoomin = true;
  const BoundsInt b = GetActivedSlotBounds();
  const Int2 n = b.Size();
  eng::Vector2 content = eng::Vector2::Scale(slotSize, ToVector(n));
  if (n.x > 1) content.x += spacing.x * static_cast<float>(b.MaxX - b.MinX);
  if (n.y > 1) content.y += spacing.y * static_cast<float>(b.MaxY - b.MinY);
  // The middle of the active area relative to the middle of the layout. With columns 1 to 2
  // active, 146 cells, gaps of 15 and no padding: 3 * 146 + 2 * 15 - 307 / 2 - 790 / 2 = -80.5, so
  // the roots move right by 80.5.
  const eng::Vector2 offset =
      eng::Vector2::Scale(slotSize, {static_cast<float>(b.MaxX + 1), static_cast<float>(b.MaxY + 1)}) +
      eng::Vector2::Scale(spacing, {static_cast<float>(b.MaxX), static_cast<float>(b.MaxY)}) +
      eng::Vector2{padding.left, padding.top} - content * 0.5f - _knapsackSize * 0.5f;
  _rootTarget = -offset;
  _sizeTarget = {content.x + padding.horizontal(), content.y + padding.vertical()};
  // A zoom still under way would keep writing the same positions and sizes, so it is stopped
  // before new values are applied.
  _sequence.Kill();
  eng::TweenManager* tweens = eng::TweenManager::Current();
  // Without a tween manager the targets are applied directly, so the view ends up the same, just
  // without the movement.
  if (immediately || !tweens) {
    ApplyZoomTargets();
    if (virtualSlotRoot) virtualSlotRoot->SetActive(false);
  } else {
    // The completion callback holds a reference and checks it, rather than using a bare this, as
    // the backpack may be gone when the sequence ends.
    eng::Ref<GameKnapsack> self(this);
    _sequence = tweens->NewSequence();
    // The outlines fade within 0.05 s while the roots need 0.15 s, so they are gone before the
    // cells have moved far from them.
    if (eng::CanvasGroup* group = virtualSlotCanvasGroup.Get()) {
      group->alpha = 1;
      _sequence.Insert(0, tweens->Fade(group, 0, FadeTime));
    }
    const eng::Vector3 target{_rootTarget.x, _rootTarget.y, 0};
    if (slotRoot) _sequence.Insert(0, tweens->LocalMove(slotRoot->transform(), target, MoveTime));
    if (itemRoot) _sequence.Insert(0, tweens->LocalMove(itemRoot->transform(), target, MoveTime));
    if (eng::RectTransform* rect = gameObject()->rectTransform())
      _sequence.Insert(0, tweens->SizeDelta(rect, _sizeTarget, MoveTime));
    _sequence.SetTarget(this).OnComplete([self] {
      if (GameKnapsack* k = self.Get(); k && k->virtualSlotRoot) k->virtualSlotRoot->SetActive(false);
    });
  }
  // Buttons and picking change over at once, without waiting for the movement: zoomed in,
  // equipment can be picked and cells cannot.
  if (confirmSlotItemButton) confirmSlotItemButton->SetActive(false);
  if (buttonsGroup) buttonsGroup->SetActive(true);
  SetItemInteract(true);
  SetSlotInteract(false);
}

// Brings the roots back to the origin and the rectangle to the full layout, then lets cells be
// picked instead of equipment. An animated call does nothing when already zoomed out.
void GameKnapsack::ZoomOut(bool immediately) {
  if (!_isZoomin && !immediately) return;
  _isZoomin = false;
  _rootTarget = {};
  _sizeTarget = _knapsackSize;
  _sequence.Kill();
  eng::TweenManager* tweens = eng::TweenManager::Current();
  if (virtualSlotRoot) virtualSlotRoot->SetActive(true);
  if (immediately || !tweens) {
    ApplyZoomTargets();
    if (eng::CanvasGroup* group = virtualSlotCanvasGroup.Get()) group->alpha = 1;
  } else {
    _sequence = tweens->NewSequence();
    const eng::Vector3 target{0, 0, 0};
    if (slotRoot) _sequence.Insert(0, tweens->LocalMove(slotRoot->transform(), target, MoveTime));
    if (itemRoot) _sequence.Insert(0, tweens->LocalMove(itemRoot->transform(), target, MoveTime));
    if (eng::RectTransform* rect = gameObject()->rectTransform())
      _sequence.Insert(0, tweens->SizeDelta(rect, _sizeTarget, MoveTime));
    if (eng::CanvasGroup* group = virtualSlotCanvasGroup.Get()) {
      // The outlines stay invisible during the move and fade in from 0.15 s to 0.20 s, once the
      // cells have reached their places in the full layout.
      group->alpha = 0;
      _sequence.Insert(MoveTime, tweens->Fade(group, 1, FadeTime));
    }
    _sequence.SetTarget(this);
  }
  if (confirmSlotItemButton) confirmSlotItemButton->SetActive(true);
  if (buttonsGroup) buttonsGroup->SetActive(false);
  SetItemInteract(false);
  SetSlotInteract(true);
}

void GameKnapsack::ApplyZoomTargets() {
  SetRootsLocal(_rootTarget);
  SetOwnSize(_sizeTarget);
}

// Drops references whose piece no longer exists and keeps the order of the rest. The result is a
// copy, so callers may change the lists while walking it.
std::vector<Item*> GameKnapsack::Live(const std::vector<eng::Ref<Item>>& items) {
  std::vector<Item*> out;
  for (const eng::Ref<Item>& item : items)
    if (item) out.push_back(item.Get());
  return out;
}

// Reaches equipment only; expansion pieces fail the cast and keep their state.
void GameKnapsack::SetItemInteract(bool interact) {
  for (Item* item : IdleItems())
    if (auto* common = dynamic_cast<CommonItem*>(item)) common->SetInteract(interact);
  for (Item* item : EquippedItems())
    if (auto* common = dynamic_cast<CommonItem*>(item)) common->SetInteract(interact);
}

void GameKnapsack::SetSlotInteract(bool interact) {
  for (GameKnapsackSlot* slot : _slots) slot->SetInteract(interact);
}

// Clears the three places a preview lives in: the cells, the outlines and the per-cell records.
// Leaving one out would let an old preview show through the next.
void GameKnapsack::HidePreview() {
  for (GameKnapsackSlot* slot : _slots) slot->HidePreview();
  for (GameKnapsackVirtualSlot* slot : _virtualSlots) slot->Preview(PreviewStates::None);
  for (SlotPreviewInfo& info : _slotPreviewInfos) info.Reset();
}

void GameKnapsack::Show(bool comeback) {
  gameObject()->SetActive(true);
  if (OperationComponent* operations = GameEntry::Operation())
    operations->ActiveOperation<GameKnapsackOperation>(std::any(this));
  // Each phase opens with a free refresh that is not an advert one; comeback is passed on to the
  // offer decision.
  RefreshItems(false, comeback, true);
}

void GameKnapsack::Hide() {
  // A drag cut short by the wave puts its item back first, so nothing is left hanging in the air.
  if (Item* dragged = _currentSelectItem.Get()) UnselectItem(dragged);
  if (_isSlotRootMoving) UnselectSlotRoot(_currentSelectSlot.Get());
  // Comes after the releases above, so a piece that returns to the idle row is cleared along with
  // the others.
  ClearIdleArea();
  if (_connectLine) _connectLine->Hide();
  _currentConnectItems.reset();
  gameObject()->SetActive(false);
  if (OperationComponent* operations = GameEntry::Operation()) operations->InactiveOperation<GameKnapsackOperation>();
}

void GameKnapsack::CollectContactlessItems(std::span<GameKnapsackSlot* const> footprint) {
  // Each call overwrites both result lists, so read them before the next one, and do not pass
  // ContactlessSlots() itself as the footprint.
  _contactlessSlotsCache.clear();
  _contactlessItemsCache.clear();
  auto inFootprint = [&](const GameKnapsackSlot* s) {
    return std::find(footprint.begin(), footprint.end(), s) != footprint.end();
  };
  static constexpr Int2 kSides[] = {{-1, 0}, {0, -1}, {0, 1}, {1, 0}};
  for (const GameKnapsackSlot* cell : footprint) {
    if (!cell) continue;
    for (Int2 side : kSides) {
      const Int2 p{cell->UnitPoint().x + side.x, cell->UnitPoint().y + side.y};
      GameKnapsackSlot* neighbour = SlotAt(p);
      if (!neighbour || !neighbour->IsVisible() || inFootprint(neighbour)) continue;
      // Recorded before the item checks, so empty cells count too, and without removing repeats:
      // for the footprint (1, 1), (2, 1), (1, 2), cell (2, 2) is entered twice, above one cell and
      // right of another.
      _contactlessSlotsCache.push_back(neighbour);
      auto* item = dynamic_cast<CommonItem*>(neighbour->CurrentItem());
      if (!item) continue;
      if (std::find(_contactlessItemsCache.begin(), _contactlessItemsCache.end(), item) != _contactlessItemsCache.end())
        continue;
      const std::vector<GameKnapsackSlot*> taken = item->TakenSlots();
      // An item with a cell inside the footprint is overlapped rather than adjacent, so it is no
      // neighbour even though its other cells touch the footprint.
      if (std::any_of(taken.begin(), taken.end(), inFootprint)) continue;
      _contactlessItemsCache.push_back(item);
    }
  }
}

// ---- pointer edge ----

eng::Canvas* GameKnapsack::canvas() const { return gameObject()->GetComponentInParent<eng::Canvas>(true); }

// The canvas decides the conversion. Without one the engine's screen scaling is used, and without
// an engine the pixel is returned unchanged.
eng::Vector2 GameKnapsack::ScreenToWorld(eng::Vector2 pixel) const {
  if (const eng::Canvas* c = canvas()) return c->ScreenToWorld(pixel);
  eng::Engine* engine = eng::Engine::Current();
  return engine ? engine->GetScreen().ToReference(pixel) : pixel;
}

eng::Vector2 GameKnapsack::WorldToScreen(eng::Vector2 world) const {
  if (const eng::Canvas* c = canvas()) return c->WorldToScreen(world);
  eng::Engine* engine = eng::Engine::Current();
  return engine ? engine->GetScreen().ToPixel(world) : world;
}

eng::Vector2 GameKnapsack::ScreenToLocal(eng::Vector2 pixel) const {
  const eng::Vector2 world = ScreenToWorld(pixel);
  // Undoes the backpack's own position and scale, so the result stays comparable with layout units
  // wherever the backpack is placed.
  return transform()->InverseTransformPoint({world.x, world.y, 0}).xy();
}

// ---- pieces ----

template <class T>
T* GameKnapsack::GetItem(eng::GameObject* itemTemplate) {
  // Pieces of both kinds share one pool, so a free piece is reused only if it is of the requested
  // type.
  for (const eng::Ref<Item>& item : _itemsCache)
    if (item && !item->Activity)
      if (auto* found = dynamic_cast<T*>(item.Get())) return found;
  eng::GameObject* object = MakePooled(itemTemplate, itemIdleArea.Get(), "Item");
  T* item = object->GetComponent<T>();
  if (!item) {
    item = object->AddComponent<T>();
    // Made without a template: a picture to show and, for equipment, the outline it is picked by.
    eng::GameObject* picture = gameObject()->scene().CreateObject("Icon", object, true);
    // Reached only when the object came without the component; a piece from a complete template
    // keeps the picture and collider it was loaded with.
    item->icon = picture->AddComponent<eng::Image>();
    if constexpr (std::is_same_v<T, CommonItem>)
      item->polygonCollider = picture->AddComponent<eng::PolygonCollider2D>();
  }
  _itemsCache.emplace_back(item);
  return item;
}

CommonItem* GameKnapsack::SpawnEquipmentItem(const DRItem& config, const DRAdvancedItem* advanced, int level,
                                             bool isAdItem) {
  CommonItem* item = GetItem<CommonItem>(commonItemTemplate.Get());
  if (!item->Init(&config, advanced, level, this, isAdItem)) {
    // A refused piece has already been taken from the pool, so it is hidden to become available
    // again.
    item->Hide();
    return nullptr;
  }
  return item;
}

// Does not check the index itself; CreateItem does so before calling, and any other caller must
// pass one from 0 to UnitSlots::kCount - 1.
SlotItem* GameKnapsack::SpawnSlotItem(int index, bool isAdItem) {
  SlotItem* item = GetItem<SlotItem>(slotItemTemplate.Get());
  item->Init(UnitSlots::Get(index), index, this, isAdItem);
  return item;
}

Item* GameKnapsack::CreateItem(int itemId, int advancedId, int level, bool isAdItem) {
  if (isAdItem) TrackHelper::levelActionAdAppear(itemId == 0);
  if (itemId == 0) {
    // For an expansion piece the level is a shape index and starts at 0, unlike equipment levels,
    // which start at 1.
    if (level < 0 || level >= UnitSlots::kCount) {
      eng::log::Error("生成背包格失败,index:{0}", level);
      return nullptr;
    }
    return SpawnSlotItem(level, isAdItem);
  }
  const fw::DataTableComponent* tables = GameEntry::DataTable();
  const fw::DataTable<DRItem>* items = tables ? tables->GetDataTable<DRItem>() : nullptr;
  const DRItem* config = items ? items->GetDataRow(itemId) : nullptr;
  if (!config) {
    eng::log::Error("生成物品失败,未找到编号为{0}的物品", itemId);
    return nullptr;
  }
  // A level past the highest one (a record from another configuration) has no factor: refused.
  CommonItem::ReadMergeLevelMax();
  // With a highest level of 4, levels 1 to 4 pass while 0 and 5 are logged and give null.
  if (level <= 0 || level > CommonItem::MergeLevelMax()) {
    eng::log::Error("创建物品失败,等级[{0}]无效", level);
    return nullptr;
  }
  const DRAdvancedItem* advanced = nullptr;
  // An advanced form counts only if it is one of the two named by this item's row. Any other id,
  // or one without a row in the table, gives the ordinary item without an error.
  if (advancedId > 0 && (advancedId == config->Advanced().x || advancedId == config->Advanced().y)) {
    // The tables need no second null check, since the item's row was found through them.
    const fw::DataTable<DRAdvancedItem>* forms = tables->GetDataTable<DRAdvancedItem>();
    advanced = forms ? forms->GetDataRow(advancedId) : nullptr;
  }
  return SpawnEquipmentItem(*config, advanced, level, isAdItem);
}

}  // namespace ashgrave
