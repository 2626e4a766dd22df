// The backpack phase: offers into the idle row, dragging with its previews, drops that place,
// displace or merge, expansion pieces, moving the active area, and the level record.

#include <algorithm>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Numbers.h"
#include "engine/Physics2D.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/TweenManager.h"
#include "framework/BaseComponent.h"
#include "framework/DataTableComponent.h"
#include "framework/EventComponent.h"
#include "framework/UIEvents.h"
#include "game/backpack/BackpackHooks.h"
#include "game/backpack/CommonItem.h"
#include "game/backpack/GameKnapsack.h"
#include "game/backpack/GameKnapsackSlot.h"
#include "game/backpack/IntensivePreviewBar.h"
#include "game/backpack/ItemAdvanceFormParam.h"
#include "game/backpack/ItemConnectLine.h"
#include "game/backpack/SlotItem.h"
#include "game/battle/GameBase.h"
#include "game/battle/GameDifficultyAdjuster.h"
#include "game/battle/abilities/Constant.h"
#include "game/data/ConfigHelper.h"
#include "game/data/DRAdvancedItem.h"
#include "game/data/DRItem.h"
#include "game/progress/GameProgressData.h"
#include "game/progress/LevelRecordData.h"
#include "game/progress/PersistentDataComponent.h"
#include "game/services/AdHelper.h"
#include "game/services/TrackHelper.h"
#include "game/shell/GameEntry.h"
#include "game/shell/procedures/ProcedureGame.h"
#include "game/ui_base/AssetUtility.h"
#include "game/ui_base/EnumUIForm.h"
#include "game/ui_base/SoundExtension.h"
#include "game/ui_base/UIExtension.h"
#include "game/util/SystemUtility.h"

namespace ashgrave {

namespace {

constexpr int kRefreshSound = 10010;
constexpr int kPlaceSound = 10009;
constexpr int kPickupSound = 10008;
constexpr float kIdleMoveTime = 0.3f;
constexpr int kAdWeaponLevel = 3;

// Integers over [min, max), floats over [min, max]; the minimum without a random source.
int RandInt(int minInclusive, int maxExclusive) {
  eng::Engine* engine = eng::Engine::Current();
  return engine ? engine->GetRandom().Range(minInclusive, maxExclusive) : minInclusive;
}
float RandFloat(float minInclusive, float maxInclusive) {
  eng::Engine* engine = eng::Engine::Current();
  return engine ? engine->GetRandom().Range(minInclusive, maxInclusive) : minInclusive;
}

Int2 Add(Int2 a, Int2 b) { return {a.x + b.x, a.y + b.y}; }
Int2 Sub(Int2 a, Int2 b) { return {a.x - b.x, a.y - b.y}; }

bool IsWeapon(const CommonItem* item) {
  return item && item->Config() && item->Config()->EquipmentType() == EquipmentTypes::Weapon;
}

// Joins the cells' grid coordinates for the placement log, for example "(1, 2)(1, 3)"; null cells
// are skipped.
std::string CellsText(std::span<GameKnapsackSlot* const> slots) {
  std::string text;
  for (const GameKnapsackSlot* slot : slots)
    if (slot) text += "(" + std::to_string(slot->UnitPoint().x) + ", " + std::to_string(slot->UnitPoint().y) + ")";
  return text;
}

// Without a save component or a progress record the tutorial counts as not completed, so the merge
// hint stays on.
bool MergeTutorialCompleted() {
  PersistentDataComponent* save = GameEntry::PersistentData();
  const GameProgressData* progress = save ? save->GetData<GameProgressData>() : nullptr;
  return progress && progress->CompletedMergeTutorial;
}

}  // namespace

// Creates the connect line and the preview bar on first need, as children of the knapsack's
// object. Code that dereferences either one without a check has to call this first; later calls
// find them and do nothing.
void GameKnapsack::EnsureHelpers() {
  if (!_connectLine) {
    eng::GameObject* object = gameObject()->scene().CreateObject("ItemConnectLine", gameObject(), true);
    _connectLine = object->AddComponent<ItemConnectLine>();
  }
  if (!_intensivePreviewBar) {
    eng::GameObject* object = gameObject()->scene().CreateObject("IntensivePreviewBar", gameObject(), true);
    _intensivePreviewBar = object->AddComponent<IntensivePreviewBar>();
  }
}

// Builds a snapshot of the placed items for the game. Equipment and expansion pieces share one
// view type: a piece is marked by isCommonItem being false and carries its Index in the mergeLevel
// field.
std::vector<PlacedItemView> GameKnapsack::PlacedItemViews() const {
  std::vector<PlacedItemView> views;
  for (Item* item : EquippedItems()) {
    PlacedItemView view;
    view.worldPosition = item->GetCenterPosition();
    if (auto* common = dynamic_cast<CommonItem*>(item)) {
      view.itemId = common->ItemId();
      view.mergeLevel = common->MergeLevel();
      view.isFullLevel = common->IsFullLevel();
      view.isWeapon = IsWeapon(common);
      view.isAdvanced = common->IsAdvanced();
      view.currentHp = common->GetCurrentHp();
      view.item = common;
      if (const DRItem* row = common->Config()) {
        view.quality = static_cast<int>(row->Quality());
        view.displayValue = row->DisplayValue();
        // Advanced equipment takes its icon from the advanced row's name; ordinary equipment takes
        // it from its own name together with its merge level, so the icon follows each upgrade.
        view.iconAsset = common->AdvancedConfig()
                             ? AssetUtility::GetItemDisplayAsset(common->AdvancedConfig()->Name())
                             : AssetUtility::GetItemDisplayAsset(row->Name(), common->MergeLevel());
      }
    } else {
      view.isCommonItem = false;
      // The unchecked cast relies on every Item being either a CommonItem or a SlotItem. A third
      // subclass would have to be handled before this branch.
      view.mergeLevel = static_cast<SlotItem*>(item)->Index();
    }
    views.push_back(view);
  }
  return views;
}

// Sends the complete current list rather than a difference, so it has to be called after
// _equippedItems has been changed. Without a running game nothing is sent.
void GameKnapsack::NotifyEquippedItemChange() {
  if (GameBase* game = ProcedureGame::CurrentGame()) game->OnEquippedItemChange(PlacedItemViews());
}

// The hook, when set, takes precedence over the running game's list. The result is null when there
// is neither, so callers must check it.
const std::vector<IntensivePreviewer*>* GameKnapsack::Previewers() const {
  if (BackpackHooks::IntensivePreviewers) return BackpackHooks::IntensivePreviewers();
  GameBase* game = ProcedureGame::CurrentGame();
  return game ? &game->IntensivePreviewers() : nullptr;
}

// True while another item is flying towards this one to merge. Such a target can't be picked up or
// chosen for a second merge until the first has landed.
bool GameKnapsack::IsMergeLocked(const Item* item) const {
  return item && std::any_of(_mergeLocks.begin(), _mergeLocks.end(),
                             [item](const eng::Ref<CommonItem>& r) { return r.Get() == item; });
}

// ---- press, drag, release ----

void GameKnapsack::SelectItem(Item* item) {
  // One drag at a time; a second finger's press is not a pick.
  if (!item || _currentSelectItem || IsMergeLocked(item) || !item->Activity) return;
  // Pressing an ad item starts the video instead of a drag. The reward callback clears the flag,
  // so a later press picks the item up normally. The callback holds a Ref because the item may be
  // gone by then, and isSlot is captured by value so tracking still works in that case.
  if (item->IsAdItem) {
    const bool isSlot = dynamic_cast<SlotItem*>(item) != nullptr;
    TrackHelper::levelActionAdClick(isSlot);
    eng::Ref<Item> ref(item);
    AdHelper::ShowVideoAd(
        isSlot ? "AdSlot" : "AdEquipment",
        [ref, isSlot] {
          if (Item* i = ref.Get()) i->HideAdFlag();
          TrackHelper::levelActionAdGet(isSlot);
        },
        nullptr);
    return;
  }
  if (fw::BaseComponent* base = GameEntry::Base()) base->ResumeGame(true);
  PickupItem(item);
  // PickupItem has just taken the item out of the idle list, so laying the row out again closes
  // the gap it left.
  SortIdleItems(nullptr);
  // From here Update moves this item with the touch, and UnselectItem accepts no other.
  _currentSelectItem = item;
  _isSelectSlotItem = dynamic_cast<SlotItem*>(item) != nullptr;
  if (_isSelectSlotItem) ZoomOut(false);
}

// Detaches the item from its cells and from both lists. Until UnselectItem finds a place for it,
// _currentSelectItem is what keeps track of it.
void GameKnapsack::PickupItem(Item* item) {
  auto* common = dynamic_cast<CommonItem*>(item);
  if (common) common->OnUnsettleItem();
  SoundExtension::PlaySound(kPickupSound, true);
  item->Release();
  // The dragged item hangs under the knapsack's parent, next to the knapsack itself; a knapsack
  // without a parent carries it directly.
  eng::GameObject* above =
      gameObject()->transform()->parent() ? gameObject()->transform()->parent()->gameObject() : gameObject();
  item->transform()->SetParent(above->transform(), true);
  item->ResetRotate(false);
  std::erase_if(_idleItems, [item](const eng::Ref<Item>& r) { return r.Get() == item; });
  // Does nothing for an item that came from the idle row, so the game is notified here only when a
  // placed item is lifted.
  RemeveEquippedItem(item);
}

void GameKnapsack::UnselectItem(Item* item) {
  if (!item || _currentSelectItem.Get() != item) return;
  // The order sets the priority: cells under the item first, then a merge with an idle item it
  // touches, then the idle row as the fallback. Both attempts read _currentSelectItem, so it is
  // cleared afterwards.
  if (!TrySetCurrentItem() && !TryMergeInIdleArea()) AddItemToIdleArea(item);
  _currentSelectItem = nullptr;
  _isSelectSlotItem = false;
  if (_intensivePreviewBar) _intensivePreviewBar->HidePreview();
  // Comes last because TrySetCurrentItem decides from the preview results of the latest drag
  // update, not from a new position query.
  HidePreview();
}

void GameKnapsack::Update(const eng::Time& /*time*/) {
  // These two run before the early returns below, since the merge hint and the moving area have to
  // be kept up to date when no item is being dragged.
  CheckConnectItemGroup();
  HandleSlotRoot();
  Item* dragged = _currentSelectItem.Get();
  const eng::Input* input = eng::Input::Current();
  if (!dragged || !input) return;
  const std::optional<eng::Touch> touch = input->GetTouch(0);
  if (!touch) return;
  // The item is moved before the preview is computed, because the preview starts from the item's
  // own position on screen.
  dragged->SetPosition(touch->position, true);
  if (_isSelectSlotItem) {
    PreviewSlotItem(dragged->GetScreenPosition(), dragged->UnitSlots(), true);
    // A piece has no picking operation: its own release (or a touch taken away) drops it.
    if (touch->phase == eng::TouchPhase::Ended || touch->phase == eng::TouchPhase::Canceled) UnselectItem(dragged);
  } else {
    PreviewEquipmentItem(dragged->GetScreenPosition(), dragged);
  }
}

void GameKnapsack::PreviewEquipmentItem(eng::Vector2 screenPoint, Item* item) {
  PreviewEquipmentLocal(ScreenToLocal(screenPoint), item);
}

// Maps the dragged shape onto active cells and records the result in _slotPreviewInfos, which
// TrySetCurrentItem reads on release. The first shape cell lying over an active slot becomes the
// reference, and the later ones follow from it by grid arithmetic.
void GameKnapsack::PreviewEquipmentLocal(eng::Vector2 local, Item* item) {
  if (!item) return;
  const std::span<const Int2> shape = item->UnitSlots();
  if (shape.size() > _slotPreviewInfos.size()) {
    eng::log::Error("物品格数量超出预设preview数组上限");
    return;
  }
  HidePreview();
  takenSlotsCache.clear();
  const eng::Vector2 step = slotSize + spacing;
  // An index equal to the shape's size means no reference cell has been found yet; the loop ends
  // as soon as one is.
  size_t ref = shape.size();
  for (size_t i = 0; i < shape.size() && ref == shape.size(); ++i) {
    // The given point belongs to the shape's first cell, and the others are offset by whole steps.
    // With a horizontal step of 110, a cell one column to the right of the first is looked for at
    // x + 110.
    const eng::Vector2 p = local + eng::Vector2::Scale(step, ToVector(Sub(shape[i], shape[0])));
    if (GameKnapsackSlot* slot = FindActiveSlot(p)) {
      _slotPreviewInfos[i] = {slot->UnitPoint(), true, slot->IsFull()};
      takenSlotsCache.push_back(slot);
      ref = i;
    }
  }
  if (ref < shape.size()) {
    const Int2 refTarget = _slotPreviewInfos[ref].target;
    // The remaining cells are counted from the reference instead of being looked up by position,
    // so they keep the shape exactly. With shape (0, 0), (1, 0) and the first cell over slot (2,
    // 3), the second one targets (3, 3). Cells before the reference hit no active slot and stay
    // uncontained.
    for (size_t j = ref + 1; j < shape.size(); ++j) {
      GameKnapsackSlot* slot = SlotAt(Add(refTarget, Sub(shape[j], shape[ref])));
      if (!slot || !slot->IsVisible()) continue;
      _slotPreviewInfos[j] = {slot->UnitPoint(), true, slot->IsFull()};
      takenSlotsCache.push_back(slot);
    }
  }
  // all tells whether each shape cell has a slot; replace tells whether at least one of the slots
  // found is occupied.
  bool all = true, replace = false;
  for (size_t i = 0; i < shape.size(); ++i) {
    all = all && _slotPreviewInfos[i].isContains;
    replace = replace || _slotPreviewInfos[i].isReplace;
  }
  EnsureHelpers();
  if (!all) {
    _intensivePreviewBar->HidePreview();
    // With a partial fit only the slots that were found are tinted: Error when one of them is
    // occupied, Warning otherwise. The drop itself is refused later, because TrySetCurrentItem
    // meets a cell without isContains.
    for (GameKnapsackSlot* slot : takenSlotsCache)
      slot->Preview(replace ? PreviewStates::Error : PreviewStates::Warning);
    return;
  }
  auto* common = dynamic_cast<CommonItem*>(item);
  // The first previewer with the same item id wins. Expansion pieces have no item id to compare,
  // so found stays null for them.
  const IntensivePreviewer* found = nullptr;
  if (const std::vector<IntensivePreviewer*>* previewers = Previewers(); previewers && common)
    for (const IntensivePreviewer* p : *previewers)
      if (p && p->itemId == common->ItemId()) {
        found = p;
        break;
      }
  if (found) {
    // Refreshes the two contactless caches for these cells: the slots are highlighted and the
    // items go to the preview bar.
    CollectContactlessItems(takenSlotsCache);
    for (GameKnapsackSlot* slot : _contactlessSlotsCache) slot->IntensivePreview(true);
    _intensivePreviewBar->ShowPreview(*found, _contactlessItemsCache);
  } else {
    _intensivePreviewBar->HidePreview();
  }
  // Occupied cells are shown as Correct too, because a drop there is valid: it merges with the
  // occupant or moves it to the idle row.
  for (GameKnapsackSlot* slot : takenSlotsCache) slot->Preview(PreviewStates::Correct);
}

// Places the dragged item on the cells of the latest preview. It returns false without changing
// anything when a shape cell has no target, which lets UnselectItem go on to the idle area.
bool GameKnapsack::TrySetCurrentItem() {
  Item* item = _currentSelectItem.Get();
  if (!item) return false;
  const std::span<const Int2> shape = item->UnitSlots();
  if (shape.empty() || shape.size() > _slotPreviewInfos.size()) return false;
  std::vector<GameKnapsackSlot*> cells;
  for (size_t i = 0; i < shape.size(); ++i) {
    if (!_slotPreviewInfos[i].isContains) return false;
    cells.push_back(SlotAt(_slotPreviewInfos[i].target));
  }
  SetItemToKnapsack(item, cells);
  return true;
}

// Decides what a drop on these cells means. A piece is laid over them to wait for confirmation;
// equipment merges with a matching occupant or else is placed, displacing whatever is there.
void GameKnapsack::SetItemToKnapsack(Item* item, std::span<GameKnapsackSlot* const> slots) {
  if (auto* piece = dynamic_cast<SlotItem*>(item)) {
    piece->ApplyToKnapsackSlot(slots);
    piece->ResetRotate(true);
    piece->transform()->SetParent(transform(), true);
    if (slotRoot) piece->transform()->SetSiblingIndex(slotRoot->transform()->GetSiblingIndex());
    if (!slots.empty() && slots[0]) piece->SetLocalPosition(slots[0]->LocalPosition(), false);
    // The piece now waits among the placed items. Its cells open when OnConfirmSlotItemButtonClick
    // calls ActiveSlots on it.
    _equippedItems.emplace_back(piece);
    return;
  }
  auto* common = dynamic_cast<CommonItem*>(item);
  if (!common) return;
  // The merge partner is looked up under the shape's first cell, and ComparisonItem then judges
  // the whole set of cells. A partner that is already the target of a flying merge is passed over,
  // and the drop continues as a normal placement.
  CommonItem* target = slots.empty() || !slots[0] ? nullptr : dynamic_cast<CommonItem*>(slots[0]->CurrentItem());
  if (target && !IsMergeLocked(target) && common->ComparisonItem(slots)) {
    // At full level a merge leads to an advanced form that the player has to choose; below it the
    // target simply gains a level.
    if (common->IsFullLevel())
      OpenAdvanceChoice(common, target);
    else
      BeginMerge(common, target, std::nullopt);
    return;
  }
  AddItemToKnapsack(item, slots);
}

// Parks the dragged item in _pendingAdvanceItem while the player chooses. That field also makes
// the outcome happen once: OnSelect and OnClose both give up unless it still names this item, and
// both clear it, so whichever arrives first decides.
void GameKnapsack::OpenAdvanceChoice(CommonItem* dragged, CommonItem* target) {
  _pendingAdvanceItem = dragged;
  auto param = std::make_shared<ItemAdvanceFormParam>();
  param->ItemId = dragged->ItemId();
  eng::Ref<GameKnapsack> self(this);
  // Weak references, because the knapsack and both items can disappear while the form is open.
  eng::Ref<CommonItem> draggedRef(dragged), targetRef(target);
  param->OnSelect = [self, draggedRef, targetRef](int advancedId) {
    GameKnapsack* k = self.Get();
    CommonItem* d = draggedRef.Get();
    if (!k || !d || k->_pendingAdvanceItem.Get() != d) return;
    // Cleared before the merge starts, so that the close of the form that follows a choice doesn't
    // put the same item into the idle row as well.
    k->_pendingAdvanceItem = nullptr;
    CommonItem* t = targetRef.Get();
    // The target may have gone while the player chose (a wave started, a refresh discarded it).
    if (t && t->Activity && !k->IsMergeLocked(t) && d->CanMerge(t))
      k->BeginMerge(d, t, advancedId);
    else
      k->AddItemToIdleArea(d);
  };
  // Closed without a choice: the item is not lost, it waits in the idle row again.
  param->OnClose = [self, draggedRef] {
    GameKnapsack* k = self.Get();
    CommonItem* d = draggedRef.Get();
    if (!k || !d || k->_pendingAdvanceItem.Get() != d) return;
    k->_pendingAdvanceItem = nullptr;
    k->AddItemToIdleArea(d);
  };
  if (BackpackHooks::OpenAdvanceForm) {
    // A hook that returns false opened no form, which is treated like closing without a choice.
    if (!BackpackHooks::OpenAdvanceForm(param)) param->OnClose();
    return;
  }
  const std::optional<int> serial = UIExtension::OpenUIForm(EnumUIForm::ItemAdvanceForm, param);
  // No serial means no form was opened, so no close event for it can be awaited and the item is
  // returned at once.
  if (!serial) {
    param->OnClose();
    return;
  }
  // A form that fails to load, or closes without saying, must not keep the item in the air.
  fw::EventComponent* events = GameEntry::Event();
  if (!events) return;
  // The handlers must know both subscription tokens, but these exist only after Subscribe has
  // returned. The shared pair is captured empty and filled in below.
  auto tokens = std::make_shared<std::pair<fw::EventComponent::Token, fw::EventComponent::Token>>();
  const int id = *serial;
  auto done = [param, tokens, id](int serialId) {
    // Both events are raised for other forms as well; the serial id picks out this one.
    if (serialId != id) return;
    // Whichever event comes first removes both subscriptions, so neither handler outlives this
    // form.
    if (fw::EventComponent* e = GameEntry::Event()) {
      e->Unsubscribe(fw::OpenUIFormFailureEventArgs::EventId, tokens->first);
      e->Unsubscribe(fw::CloseUIFormCompleteEventArgs::EventId, tokens->second);
    }
    // After a choice this has no effect, since OnSelect has already cleared the pending item.
    param->OnClose();
  };
  tokens->first = events->Subscribe<fw::OpenUIFormFailureEventArgs>(
      [done](const void*, const fw::OpenUIFormFailureEventArgs& e) { done(e.SerialId); });
  tokens->second = events->Subscribe<fw::CloseUIFormCompleteEventArgs>(
      [done](const void*, const fw::CloseUIFormCompleteEventArgs& e) { done(e.SerialId); });
}

// Sends the dragged item flying to the target and applies the result on landing. Time passes in
// between, so the target is locked, its state is remembered, and the dragged item is kept as a
// record from which it can be rebuilt.
void GameKnapsack::BeginMerge(CommonItem* dragged, CommonItem* target, std::optional<int> advancedId) {
  std::erase_if(_idleItems, [dragged](const eng::Ref<Item>& r) { return r.Get() == dragged; });
  _mergeLocks.emplace_back(target);
  // The landing callback holds no reference to the dragged item. This record is what lets a failed
  // merge give the player an equal item back.
  const ItemRecord flying = dragged->ToItemRecord();
  const int expectedId = target->ItemId(), expectedLevel = target->MergeLevel();
  eng::Ref<GameKnapsack> self(this);
  eng::Ref<CommonItem> targetRef(target);
  dragged->MergeTo(target->GetWorldPosition(), [self, targetRef, flying, expectedId, expectedLevel, advancedId] {
    GameKnapsack* k = self.Get();
    if (!k) return;
    CommonItem* t = targetRef.Get();
    // Unlocks before the target is checked, so a failed merge doesn't leave it unpickable. Locks
    // whose target no longer exists are dropped in the same pass, which also covers this target
    // being gone.
    std::erase_if(k->_mergeLocks, [t](const eng::Ref<CommonItem>& r) { return !r || r.Get() == t; });
    // Checked again on landing: the target must still be in use and what it was at take-off.
    const bool sound = t && t->Activity && t->ItemId() == expectedId && t->MergeLevel() == expectedLevel &&
                       !t->IsAdvanced() && (!advancedId || t->IsFullLevel());
    if (!sound) {
      eng::log::Warning("Merge target of item {0} changed during the merge; the item goes back to the idle row.",
                        flying.ItemId);
      // Rebuilt without the ad flag, so the player can pick it up straight away. If the record
      // can't be turned into an item, nothing is added.
      if (Item* back = k->CreateItem(flying.ItemId, flying.AdvancedId, flying.MergeLevel, false))
        k->AddItemToIdleArea(back);
      return;
    }
    if (advancedId)
      t->Advance(*advancedId);
    else
      t->Upgrade();
    // The target may be a placed item whose level or form has just changed, so the game gets a new
    // list.
    k->NotifyEquippedItemChange();
  });
}

// Places an item on exactly these cells and sends previous occupants to the idle row. The cells
// have to be in the order of the item's shape, because the first one fixes its position.
void GameKnapsack::AddItemToKnapsack(Item* item, std::span<GameKnapsackSlot* const> slots) {
  const bool placed = std::any_of(_equippedItems.begin(), _equippedItems.end(),
                                  [item](const eng::Ref<Item>& r) { return r.Get() == item; });
  // Everything is checked before anything is changed, so a refused item displaces nothing. Refused
  // are a null item, no cells, a null cell, and an item that is already placed.
  if (!item || slots.empty() || placed || std::find(slots.begin(), slots.end(), nullptr) != slots.end()) {
    eng::log::Error("背包已存在此物品或格子数据异常:{0}", item ? item->gameObject()->name() : std::string("null"));
    return;
  }
  SoundExtension::PlaySound(kPlaceSound, true);
  // Occupants are collected before they are moved, since moving one releases its cells. An item
  // covering two of the target cells is listed once; a second AddItemToIdleArea for it would only
  // log an error.
  std::vector<Item*> displaced;
  for (GameKnapsackSlot* slot : slots)
    if (Item* occupant = slot->CurrentItem();
        occupant && occupant != item && std::find(displaced.begin(), displaced.end(), occupant) == displaced.end())
      displaced.push_back(occupant);
  for (Item* occupant : displaced) AddItemToIdleArea(occupant);
  if (auto* common = dynamic_cast<CommonItem*>(item)) {
    // Runs after the displaced items have left, so the neighbourhood is taken from the new
    // arrangement. OnSettleItem gets a copy of the cache, which stays intact should the cache be
    // refilled during the call.
    CollectContactlessItems(slots);
    common->OnSettleItem(std::vector<CommonItem*>(_contactlessItemsCache));
  }
  item->ApplyToKnapsackSlot(slots);
  item->transform()->SetParent(itemRoot ? itemRoot->transform() : transform(), true);
  item->SetLocalPosition(slots[0]->LocalPosition(), false);
  item->ResetRotate(true);
  _equippedItems.emplace_back(item);
  // Sent after the item has joined _equippedItems, so the list the game receives contains it.
  NotifyEquippedItemChange();
  std::erase_if(_idleItems, [item](const eng::Ref<Item>& r) { return r.Get() == item; });
  eng::log::Debug("添加物品'{0}'到背包'{1}'成功,", item->gameObject()->name(), CellsText(slots));
}

// Tries a merge with the idle item that the dragged one touches. Locked items are left out of the
// candidates. ContactItem names one target; if that one can't merge, no other is tried and the
// dragged item goes to the row.
bool GameKnapsack::TryMergeInIdleArea() {
  auto* dragged = dynamic_cast<CommonItem*>(_currentSelectItem.Get());
  if (!dragged) return false;
  std::vector<Item*> candidates;
  for (Item* idle : IdleItems())
    if (!IsMergeLocked(idle)) candidates.push_back(idle);
  CommonItem* target = dragged->ContactItem(candidates);
  if (!target || !dragged->CanMerge(target)) return false;
  if (dragged->IsFullLevel())
    OpenAdvanceChoice(dragged, target);
  else
    BeginMerge(dragged, target, std::nullopt);
  return true;
}

// Tells the game only when something was really removed, so callers may pass items that were never
// placed.
void GameKnapsack::RemeveEquippedItem(Item* item) {
  const auto it = std::find_if(_equippedItems.begin(), _equippedItems.end(),
                               [item](const eng::Ref<Item>& r) { return r.Get() == item; });
  if (it == _equippedItems.end()) return;
  _equippedItems.erase(it);
  NotifyEquippedItemChange();
}

// ---- offers and the idle row ----

GameKnapsack::RefreshDecision GameKnapsack::DecideRefresh(const RefreshInputs& in, GameDifficultyAdjuster* pity) {
  // Works from the rolls, cooldowns and probabilities in the inputs, without drawing random
  // numbers itself. The one thing it changes is the pity counter.
  RefreshDecision d;
  // The comeback bonus is a percentage added to both ad probabilities. A bonus of 20 becomes 0.2;
  // with an ad probability of 0.1, a roll below 0.3 then succeeds.
  const float a = in.comeback ? in.comebackProbabilityUpPercent * 0.01f : 0.0f;
  // An ad offer needs its cooldown to have run down to 0 or less, but a comeback ignores the
  // cooldown.
  const bool adEquipment =
      in.equipmentRoll < a + in.adEquipmentProbability && (in.adEquipmentCooldown < 1 || in.comeback);
  const bool adSlot = in.slotRoll < a + in.adSlotProbability && (in.comeback || in.adSlotCooldown < 1);
  d.itemCount = 3;
  // A quantity bonus of 1 makes a free refresh offer 4 items instead of 3.
  if (in.isFreeRefresh) d.itemCount = 3 + eng::num::RoundToInt(in.refreshQuantityUp);
  // A refresh paid for with an ad guarantees the two-level request and returns here, so it carries
  // no ad offers and leaves the pity counter untouched.
  if (in.isAdRefresh) {
    d.mustHasTwoLevel = true;
    return d;
  }
  d.hasAdEquipment = adEquipment;
  d.hasAdSlot = adSlot;
  d.comeback = in.comeback;
  d.slotNumber = in.comeback ? Int2{2, 3} : Int2{0, 0};
  // When the pity counter is due, the refresh must contain an expansion piece. Otherwise a normal
  // refresh counts towards it, while a comeback one does not.
  if (pity && pity->CheckAndResetRefreshMechanism(1)) {
    d.mustHasSlot = true;
  } else if (!in.comeback) {
    if (pity) pity->CountingRefreshMechanism(1);
  }
  return d;
}

void GameKnapsack::RefreshItems(bool isAdRefresh, bool comeback, bool isFreeRefresh) {
  GameBase* game = ProcedureGame::CurrentGame();
  RefreshInputs in;
  in.isAdRefresh = isAdRefresh;
  in.comeback = comeback;
  in.isFreeRefresh = isFreeRefresh;
  // Two separate rolls, so one refresh can bring both an ad weapon and an ad piece.
  in.equipmentRoll = RandFloat(0, 1);
  in.slotRoll = RandFloat(0, 1);
  in.comebackProbabilityUpPercent = ConfigHelper::getComebackAdProbabilityUp();
  in.adEquipmentCooldown = _AdEquipmentCooldown;
  in.adSlotCooldown = _AdSlotCooldown;
  if (game) {
    in.adEquipmentProbability = game->getAdEquipmentProbability();
    in.adSlotProbability = game->getAdSlotProbability();
    in.refreshQuantityUp = game->GetAbilityCenter().GetParam(Constant::Ability::ParamRefreshQuantityUp);
  }
  const RefreshDecision d = DecideRefresh(in, game ? &game->DifficultyAdjuster() : nullptr);
  RefreshItems(d.itemCount, d.mustHasTwoLevel, d.mustHasSlot, d.hasAdEquipment, d.hasAdSlot, d.comeback, d.slotNumber);
  if (BackpackHooks::CheckGuideOpen) BackpackHooks::CheckGuideOpen(1005);
}

void GameKnapsack::RefreshItems(int itemCount, bool mustHasTwoLevel, bool mustHasSlot, bool hasAdEquipment,
                                bool hasAdSlot, bool comeback, Int2 slotNumber) {
  // Without a running game there are no offers, yet CreateOffers still clears the idle row.
  GameBase* game = ProcedureGame::CurrentGame();
  std::vector<Int2> offers;
  if (game) offers = game->RandomItems(itemCount, 1, mustHasTwoLevel, mustHasSlot, slotNumber);
  RefreshDecision d;
  d.itemCount = itemCount;
  d.mustHasTwoLevel = mustHasTwoLevel;
  d.mustHasSlot = mustHasSlot;
  d.hasAdEquipment = hasAdEquipment;
  d.hasAdSlot = hasAdSlot;
  d.comeback = comeback;
  d.slotNumber = slotNumber;
  CreateOffers(std::move(offers), d, game ? &game->DifficultyAdjuster() : nullptr);
}

// Turns offers into items in the idle row. An offer is an item id in x and a level in y; an id of
// 0 marks an expansion piece. The ad flags replace suitable offers instead of adding to their
// number.
void GameKnapsack::CreateOffers(std::vector<Int2> offers, const RefreshDecision& d, GameDifficultyAdjuster* pity) {
  SoundExtension::PlaySound(kRefreshSound, false);
  // Offers the player didn't take are hidden before the new ones appear.
  ClearIdleArea();
  const auto isPiece = [](Int2 o) { return o.x == 0; };
  // If an ad piece is due but none was drawn, a random offer gives up its place. Its y can stay 0,
  // because the ad branch below draws its own value.
  if (!offers.empty() && d.hasAdSlot && std::none_of(offers.begin(), offers.end(), isPiece))
    offers[static_cast<size_t>(RandInt(0, static_cast<int>(offers.size())))] = {0, 0};
  // A piece that turns up by itself restarts the pity count, so the guarantee is measured from the
  // latest piece.
  if (pity && std::any_of(offers.begin(), offers.end(), isPiece)) pity->ResetRefreshMechanism();
  // Working copies that are switched off once used, so a refresh holds at most one ad piece and
  // one ad weapon.
  bool adSlot = d.hasAdSlot, adEquipment = d.hasAdEquipment;
  const fw::DataTableComponent* tables = GameEntry::DataTable();
  const fw::DataTable<DRItem>* rows = tables ? tables->GetDataTable<DRItem>() : nullptr;
  for (const Int2 offer : offers) {
    Item* item = nullptr;
    if (isPiece(offer)) {
      if (adSlot) {
        // The upper bound is exclusive, so this draws from 3 to 6.
        item = CreateItem(0, 0, RandInt(3, 7), true);
        if (!d.comeback) {
          // Drawn from AdEquipRandomRange inclusive: 2 or 3.
          _AdSlotCooldown = RandInt(AdEquipRandomRange.x, AdEquipRandomRange.y + 1);
          eng::log::Debug("3级广告格子已刷新，进入冷却：{0}", _AdSlotCooldown);
        }
      } else {
        item = CreateItem(0, 0, offer.y, false);
        TrackHelper::levelActionGainSlot(offer.y);
        // The cooldown runs in ordinary pieces, not in refreshes. After a draw of 2, two ordinary
        // pieces bring it to 0, and DecideRefresh allows an ad piece again.
        --_AdSlotCooldown;
      }
      adSlot = false;
    } else {
      const DRItem* row = rows ? rows->GetDataRow(offer.x) : nullptr;
      // Only a weapon can become the ad equipment. If no offer is a weapon, the chance lapses and
      // no new cooldown starts.
      if (adEquipment && row && row->EquipmentType() == EquipmentTypes::Weapon) {
        item = CreateItem(offer.x, 0, kAdWeaponLevel, true);
        if (!d.comeback) {
          _AdEquipmentCooldown = RandInt(AdEquipRandomRange.x, AdEquipRandomRange.y + 1);
          eng::log::Debug("3级广告装备已刷新，进入冷却：{0}", _AdEquipmentCooldown);
        }
        adEquipment = false;
      } else {
        item = CreateItem(offer.x, 0, offer.y, false);
        if (offer.y == 2) TrackHelper::levelActionGainHighEquipment(2);
        // Every ordinary equipment offer shortens this cooldown, whether or not it is a weapon.
        --_AdEquipmentCooldown;
      }
    }
    if (item) AddItemToIdleArea(item);
  }
  // Runs once the row is complete, so that two new offers can also be found as a pair.
  DecideCanMergeItemGroup();
}

// Replaces the idle row with a fixed set of id and level pairs, with no ad items and no effect on
// cooldowns or the pity counter.
void GameKnapsack::SetItems(const std::vector<Int2>& items) {
  ClearIdleArea();
  for (const Int2 offer : items)
    if (Item* item = CreateItem(offer.x, 0, offer.y, false)) AddItemToIdleArea(item);
  DecideCanMergeItemGroup();
}

// Common entry to the idle row for new, dropped and displaced items. It frees the item's cells,
// takes it off the placed list if it was there, and inserts it by its horizontal position.
void GameKnapsack::AddItemToIdleArea(Item* item) {
  if (!item) return;
  // A duplicate is refused before anything is touched, so the item keeps its place in the row.
  if (std::any_of(_idleItems.begin(), _idleItems.end(), [item](const eng::Ref<Item>& r) { return r.Get() == item; })) {
    eng::log::Error("待机区已存在物品:{0}", item->gameObject()->name());
    return;
  }
  if (auto* common = dynamic_cast<CommonItem*>(item)) common->OnUnsettleItem();
  item->Release();
  // The new parent has to be set before SortIdleItems, which positions the item in the parent's
  // local coordinates.
  item->transform()->SetParent(itemIdleArea ? itemIdleArea->transform() : transform(), true);
  RemeveEquippedItem(item);
  SortIdleItems(item);
  item->RandomRotate();
  eng::log::Debug("添加物品'{0}'到待机区成功,", item->gameObject()->name());
}

void GameKnapsack::ClearIdleArea() {
  for (Item* item : IdleItems()) {
    item->Hide();
    eng::log::Debug("物品'{0}'已移除,", item->gameObject()->name());
  }
  _idleItems.clear();
}

// Spreads the row across the screen, but caps the gap and centres the row when there is room. With
// width 1000, padding 20, a cap of 50 and three items 300 wide in total, the free gap would be
// 330, so the row starts at -200 with gaps of 50. At 930 wide the gap is 15 and the start -480.
GameKnapsack::IdleRowLayout GameKnapsack::LayoutIdleRow(float totalWidth, int count) {
  const float S = static_cast<float>(SystemUtility::getScreenWidth());
  // Fewer than two items would divide by zero below; SortIdleItems centres a single item itself.
  if (count < 2) return {0, 0};
  const float n = static_cast<float>(count);
  const float gap = (S - 2 * IdleItemPadding - totalWidth) / (n - 1);
  if (gap > MaxItemSpacing) return {-(totalWidth + (n - 1) * MaxItemSpacing) / 2, MaxItemSpacing};
  // The gap turns negative when the items are wider than the padded screen, and neighbours then
  // overlap instead of running off the edge.
  return {-S / 2 + IdleItemPadding, gap};
}

// Lays the row out again, first inserting an item if one is given. With null it just repositions
// what is there, which is what SelectItem needs after a pick.
void GameKnapsack::SortIdleItems(Item* insert) {
  if (insert) {
    // Removed first, so that an item already in the row is moved rather than listed twice.
    std::erase_if(_idleItems, [insert](const eng::Ref<Item>& r) { return r.Get() == insert; });
    const float x = insert->GetCenterScreenPosition().x;
    // The item goes in front of the first one whose centre lies further right, or at the end if
    // there is none. A drop between two items therefore lands between them.
    auto at = std::find_if(_idleItems.begin(), _idleItems.end(),
                           [x](const eng::Ref<Item>& r) { return r && r->GetCenterScreenPosition().x > x; });
    _idleItems.insert(at, eng::Ref<Item>(insert));
  }
  const std::vector<Item*> row = IdleItems();
  if (row.empty()) return;
  if (row.size() == 1) {
    row[0]->SetLocalPosition({}, true);
    return;
  }
  float total = 0;
  for (Item* item : row) total += item->GetSize().x;
  const IdleRowLayout layout = LayoutIdleRow(total, static_cast<int>(row.size()));
  float start = layout.start;
  for (size_t i = 0; i < row.size(); ++i) {
    const float width = row[i]->GetSize().x;
    // start adds up the widths and the index supplies the gaps. For widths 100 and 60 with gap 50
    // and start -105, the centres are -105 + 50 = -55 and -5 + 50 + 30 = 75.
    row[i]->SetLocalPosition({start + layout.gap * static_cast<float>(i) + width / 2, 0}, true);
    start += width;
  }
}

// ---- merge hint ----

void GameKnapsack::DecideCanMergeItemGroup() {
  // The hint line is a help for beginners and is no longer computed once the merge tutorial is
  // completed.
  if (MergeTutorialCompleted()) return;
  EnsureHelpers();
  // The old pair is cleared before the search, so nothing stale is left showing when no new pair
  // is found.
  _connectLine->Hide();
  _currentConnectItems.reset();
  const std::vector<Item*> idle = IdleItems();
  const std::vector<Item*> placed = EquippedItems();
  // The first match wins. For each idle item, placed partners are tried before idle ones, and two
  // placed items are not paired with each other.
  for (Item* qi : idle) {
    auto* q = dynamic_cast<CommonItem*>(qi);
    if (!q) continue;
    CommonItem* pair = nullptr;
    for (Item* ri : placed)
      if (auto* r = dynamic_cast<CommonItem*>(ri); r && q->CanMerge(r)) {
        pair = r;
        break;
      }
    if (!pair)
      for (Item* ri : idle)
        if (auto* r = dynamic_cast<CommonItem*>(ri); r && r != q && q->CanMerge(r)) {
          pair = r;
          break;
        }
    if (pair) {
      _currentConnectItems.emplace(eng::Ref<CommonItem>(q), eng::Ref<CommonItem>(pair));
      _connectLine->Show(q, pair);
      return;
    }
  }
}

// Called on every Update. It searches for a new pair as soon as one half has gone or is no longer
// in use, for example after a merge or a refresh.
void GameKnapsack::CheckConnectItemGroup() {
  if (!_currentConnectItems) return;
  const CommonItem* a = _currentConnectItems->first.Get();
  const CommonItem* b = _currentConnectItems->second.Get();
  if (!a || !b || !a->Activity || !b->Activity) DecideCanMergeItemGroup();
}

// Gives the pair only while both items still exist, even if the stored pair hasn't been searched
// anew yet.
std::optional<std::pair<CommonItem*, CommonItem*>> GameKnapsack::ConnectItems() const {
  if (!_currentConnectItems) return std::nullopt;
  CommonItem* a = _currentConnectItems->first.Get();
  CommonItem* b = _currentConnectItems->second.Get();
  if (!a || !b) return std::nullopt;
  return std::pair{a, b};
}

// ---- expansion pieces and the active area ----

void GameKnapsack::PreviewSlotItem(eng::Vector2 screenPoint, std::span<const Int2> points, bool full) {
  PreviewSlotLocal(ScreenToLocal(screenPoint), points, full);
}

// Maps grid points onto the layout, hidden cells included, and records the targets in
// _slotPreviewInfos. It serves both a dragged expansion piece and the moving active area; the full
// flag selects which cells are acceptable.
void GameKnapsack::PreviewSlotLocal(eng::Vector2 local, std::span<const Int2> points, bool full) {
  HidePreview();
  if (points.size() > _slotPreviewInfos.size()) {
    eng::log::Error("物品格数量超出预设preview数组上限");
    return;
  }
  // With full set, a piece may cover only cells that aren't visible yet. Without it the area is
  // being moved, so visible cells are fine and just reserve ones are refused. A virtual slot with
  // no bound cell is refused in both cases.
  const auto eligible = [full](const GameKnapsackVirtualSlot* v) {
    const GameKnapsackSlot* cell = v ? v->BindingSlot() : nullptr;
    if (!cell) return false;
    return full ? !cell->IsVisible() : !cell->IsReserve();
  };
  const eng::Vector2 step = slotSize + spacing;
  size_t ref = points.size();
  // As with equipment, the first point over an acceptable cell becomes the reference, and the
  // later points are derived from its grid position.
  for (size_t i = 0; i < points.size() && ref == points.size(); ++i) {
    const eng::Vector2 p = local + eng::Vector2::Scale(step, ToVector(Sub(points[i], points[0])));
    for (GameKnapsackVirtualSlot* v : _virtualSlots)
      if (eligible(v) && v->Contains(p)) {
        _slotPreviewInfos[i] = {v->UnitPoint(), true, false};
        ref = i;
        break;
      }
  }
  std::vector<GameKnapsackVirtualSlot*> targeted;
  if (ref < points.size()) {
    targeted.push_back(VirtualSlotAt(_slotPreviewInfos[ref].target));
    for (size_t j = ref + 1; j < points.size(); ++j) {
      const Int2 t = Add(_slotPreviewInfos[ref].target, Sub(points[j], points[ref]));
      GameKnapsackVirtualSlot* v = VirtualSlotAt(t);
      if (!v || !eligible(v)) continue;
      _slotPreviewInfos[j] = {t, true, false};
      targeted.push_back(v);
    }
  }
  // One missing cell marks the whole preview as Error. An empty point list does not count as a
  // fit.
  const bool all = targeted.size() == points.size() && !points.empty();
  for (GameKnapsackVirtualSlot* v : targeted) v->Preview(all ? PreviewStates::Correct : PreviewStates::Error);
}

// Opens the cells under the waiting pieces and uses the pieces up, then zooms back in. The loop
// walks the list returned by EquippedItems, so removing entries from _equippedItems on the way
// doesn't disturb it.
void GameKnapsack::OnConfirmSlotItemButtonClick() {
  for (Item* item : EquippedItems()) {
    auto* piece = dynamic_cast<SlotItem*>(item);
    if (!piece) continue;
    piece->ActiveSlots();
    std::erase_if(_idleItems, [piece](const eng::Ref<Item>& r) { return r.Get() == piece; });
    RemeveEquippedItem(piece);
    piece->Hide();
    eng::log::Debug("物品'{0}'已移除,", piece->gameObject()->name());
  }
  ZoomIn(false);
}

// Lists the visible cells with the pressed one first. TryMoveSlots depends on that order, because
// it works out the shift of the whole area from entry 0.
void GameKnapsack::CollectActivitySlots(Int2 unitPoint) {
  _activitySlotUnitPointsCache.clear();
  _activitySlotUnitPointsCache.push_back(unitPoint);
  for (const GameKnapsackSlot* slot : _slots)
    if (slot->IsVisible() && !(slot->UnitPoint() == unitPoint))
      _activitySlotUnitPointsCache.push_back(slot->UnitPoint());
}

void GameKnapsack::SelectSlotRoot(GameKnapsackSlot* slot) {
  // The area can be moved only when zoomed out, with no item in hand and no other move running.
  if (!slot || _isZoomin || _currentSelectItem || _isSlotRootMoving) return;
  const eng::Input* input = eng::Input::Current();
  const std::optional<eng::Touch> touch = input ? input->GetTouch(0) : std::nullopt;
  const eng::Vector2 pointer = touch ? ScreenToLocal(touch->position) : SlotCenter(slot->UnitPoint());
  _currentSelectSlot = slot;
  // The press point seen from the pressed cell, so that the area does not jump under the finger.
  _slotRootMoveOffset = pointer - slot->LocalPosition();
  _isSlotRootMoving = true;
  // A glide back from an earlier move may still be running and would pull the area away from the
  // finger.
  _slotRootTween.Kill();
  CollectActivitySlots(slot->UnitPoint());
}

void GameKnapsack::HandleSlotRoot() {
  GameKnapsackSlot* slot = _currentSelectSlot.Get();
  if (!_isSlotRootMoving || !slot) return;
  const eng::Input* input = eng::Input::Current();
  const std::optional<eng::Touch> touch = input ? input->GetTouch(0) : std::nullopt;
  if (!touch) return;
  const eng::Vector2 pointer = ScreenToLocal(touch->position);
  const eng::Vector2 d = pointer - slot->LocalPosition() - _slotRootMoveOffset;
  if (slotRoot) slotRoot->transform()->set_localPosition({d.x, d.y, 0});
  // The sum is where the pressed cell now appears. It belongs to the first cached point, from
  // which the others are offset.
  PreviewSlotLocal(d + slot->LocalPosition(), _activitySlotUnitPointsCache, false);
  // A touch taken away ends the move as a release does.
  if (touch->phase == eng::TouchPhase::Ended || touch->phase == eng::TouchPhase::Canceled) UnselectSlotRoot(slot);
}

void GameKnapsack::UnselectSlotRoot(GameKnapsackSlot* slot) {
  if (!_isSlotRootMoving || _currentSelectSlot.Get() != slot || _isZoomin) return;
  // Has to come before the state is reset and the preview hidden, as it reads both. If the move is
  // refused the cells stay as they were, and the area glides back to its old place.
  TryMoveSlots();
  _slotRootTween.Kill();
  if (eng::TweenManager* tweens = eng::TweenManager::Current(); tweens && slotRoot) {
    _slotRootTween = tweens->LocalMove(slotRoot->transform(), {0, 0, 0}, MoveTime);
    _slotRootTween.SetUpdate(true).SetTarget(this);
  } else if (slotRoot) {
    slotRoot->transform()->set_localPosition({0, 0, 0});
  }
  _isSlotRootMoving = false;
  _currentSelectSlot = nullptr;
  HidePreview();
}

// Shifts the active area and the equipment on it by whole cells. Nothing changes unless every
// active cell has a target in the preview.
bool GameKnapsack::TryMoveSlots() {
  GameKnapsackSlot* pressed = _currentSelectSlot.Get();
  if (!_isSlotRootMoving || !pressed) return false;
  const size_t n = _activitySlotUnitPointsCache.size();
  if (n == 0 || n > _slotPreviewInfos.size()) return false;
  for (size_t i = 0; i < n; ++i)
    if (!_slotPreviewInfos[i].isContains) return false;
  // With the pressed cell at (2, 2) and its target at (3, 2) the offset is (1, 0), which is then
  // added to the cells of each placed item.
  const Int2 offset = Sub(_slotPreviewInfos[0].target, pressed->UnitPoint());
  // The old and new areas usually overlap. Hiding everything first and then showing the targets
  // avoids switching off a cell that the new area needs.
  for (GameKnapsackSlot* slot : _slots) slot->SetVisible(false);
  for (size_t i = 0; i < n; ++i)
    if (GameKnapsackSlot* slot = SlotAt(_slotPreviewInfos[i].target)) slot->SetVisible(true);
  struct Move {
    CommonItem* item;
    std::vector<GameKnapsackSlot*> cells;
  };
  // New cells are worked out for the whole set before any item is released, since they are derived
  // from the cells each item still holds.
  std::vector<Move> moves;
  for (Item* item : EquippedItems()) {
    auto* common = dynamic_cast<CommonItem*>(item);
    if (!common) continue;
    if (!common->HasTakenSlots()) {
      eng::log::Error("已装备的物品无占据格信息");
      continue;
    }
    Move m{common, {}};
    for (const GameKnapsackSlot* old : common->TakenSlots()) m.cells.push_back(SlotAt(Add(old->UnitPoint(), offset)));
    moves.push_back(std::move(m));
  }
  // All items let go before the first takes its new cells. Shifted by one, an item may need a cell
  // its neighbour still holds, and a later release by that neighbour would disturb the new entry.
  for (const Move& m : moves) m.item->Release();
  for (const Move& m : moves) {
    m.item->ApplyToKnapsackSlot(m.cells);
    if (!m.cells.empty() && m.cells[0]) {
      const eng::Vector2 p = m.cells[0]->LocalPosition();
      // Only x and y follow the cell; z keeps the item's depth.
      m.item->transform()->set_localPosition({p.x, p.y, m.item->transform()->localPosition().z});
    }
  }
  // The content has jumped by whole cells, so the root is shifted to keep the picture under the
  // finger. With the pressed cell at 100, press offset 12 and pointer at 205, it appeared at 193.
  // If its target lies at 200, the root goes to -7, which is 193 again, and UnselectSlotRoot
  // glides it to zero from there.
  if (slotRoot) {
    const eng::Input* input = eng::Input::Current();
    const std::optional<eng::Touch> touch = input ? input->GetTouch(0) : std::nullopt;
    if (touch) {
      GameKnapsackSlot* first = SlotAt(_slotPreviewInfos[0].target);
      const eng::Vector2 seen =
          ScreenToLocal(touch->position) - (first ? first->LocalPosition() : eng::Vector2{}) - _slotRootMoveOffset;
      slotRoot->transform()->set_localPosition({seen.x, seen.y, 0});
    }
  }
  return true;
}

// ---- the level record ----

std::vector<Int2> GameKnapsack::GetActiveSlots() const {
  std::vector<Int2> points;
  for (const GameKnapsackSlot* slot : _slots)
    if (slot->IsVisible()) points.push_back(slot->UnitPoint());
  return points;
}

// Returns records for either the placed or the idle items, for the level record that
// InitFormRecord reads back.
std::vector<ItemRecord> GameKnapsack::GetItemRecords(bool placed) const {
  std::vector<ItemRecord> records;
  for (const Item* item : placed ? EquippedItems() : IdleItems()) records.push_back(item->ToItemRecord());
  // The item waiting for its advanced form belongs to no list; it is kept as an idle one.
  if (!placed)
    if (const Item* pending = _pendingAdvanceItem.Get(); pending && pending->Activity) {
      ItemRecord r = pending->ToItemRecord();
      // The pending item occupies no cells, so its record must not claim any.
      r.UnitPoints.reset();
      records.push_back(r);
    }
  return records;
}

// Rebuilds the backpack from a saved level. Cells come first, since a placed item is accepted only
// on visible ones, then placed items, then the idle row. Entries that no longer fit are logged and
// dropped without stopping the rest.
void GameKnapsack::InitFormRecord(const LevelRecordData& record) {
  const std::vector<Int2> active = record.ActiveGrids.value_or(std::vector<Int2>{});
  for (GameKnapsackSlot* slot : _slots) {
    // Cells missing from the record are hidden, so a record without active cells leaves none
    // visible.
    const bool on = std::find(active.begin(), active.end(), slot->UnitPoint()) != active.end();
    slot->SetVisible(on);
  }
  for (Int2 p : active)
    if (!InLayout(p)) eng::log::Warning("Saved active cell ({0}, {1}) lies outside the backpack; dropped.", p.x, p.y);
  ClearIdleArea();
  std::vector<ItemRecord> toIdle;
  for (const ItemRecord& r : record.EquippedItems.value_or(std::vector<ItemRecord>{})) {
    // A piece that waited for confirmation comes back as an offer: its cells were never active.
    if (r.ItemId == 0) {
      toIdle.push_back(r);
      continue;
    }
    std::vector<GameKnapsackSlot*> cells;
    bool sound = r.UnitPoints.has_value() && !r.UnitPoints->empty();
    for (Int2 p : r.UnitPoints.value_or(std::vector<Int2>{})) {
      GameKnapsackSlot* slot = SlotAt(p);
      // A cell is refused if it is outside the layout, hidden, occupied or named twice. Checking
      // for occupancy matters because AddItemToKnapsack would otherwise push an item restored
      // earlier into the idle row.
      if (!slot || !slot->IsVisible() || slot->IsFull() || std::find(cells.begin(), cells.end(), slot) != cells.end())
        sound = false;
      cells.push_back(slot);
    }
    // The item is created only for acceptable cells, so a bad record leaves no object behind.
    Item* item = sound ? CreateItem(r.ItemId, r.AdvancedId, r.MergeLevel, r.IsAdItem) : nullptr;
    // The saved cells must still be the item's shape (a record from another item table is not).
    if (item) {
      const std::span<const Int2> shape = item->UnitSlots();
      bool same = shape.size() == cells.size();
      // Both sides are compared relative to their first cell. Saved cells (4, 2), (5, 2) match a
      // shape of (0, 0), (1, 0), since both second cells differ by (1, 0). The order of the cells
      // counts as well.
      for (size_t i = 0; same && i < shape.size(); ++i)
        same = Sub(cells[i]->UnitPoint(), cells[0]->UnitPoint()) == Sub(shape[i], shape[0]);
      if (!same) {
        item->Hide();
        item = nullptr;
      }
    }
    if (!item) {
      eng::log::Warning("Saved placed item {0} (level {1}) does not fit the backpack; dropped.", r.ItemId,
                        r.MergeLevel);
      continue;
    }
    AddItemToKnapsack(item, cells);
  }
  // Waiting pieces and saved idle items go through the same creation step below, so both get the
  // same validity check.
  for (const ItemRecord& r : record.IdleItems.value_or(std::vector<ItemRecord>{})) toIdle.push_back(r);
  for (const ItemRecord& r : toIdle) {
    if (Item* item = CreateItem(r.ItemId, r.AdvancedId, r.MergeLevel, r.IsAdItem))
      AddItemToIdleArea(item);
    else
      eng::log::Warning("Saved idle item {0} (level {1}) is not valid; dropped.", r.ItemId, r.MergeLevel);
  }
  ZoomIn(true);
  // Searched at the end, when placed and idle items are both back and can be paired.
  DecideCanMergeItemGroup();
}

}  // namespace ashgrave
