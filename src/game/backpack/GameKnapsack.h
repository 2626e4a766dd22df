#pragma once
// The battle backpack: a fixed 5 x 7 layout of cells with an active area inside it, outline cells
// that show the whole layout while zoomed out, the two zoom views, per-cell previews and hit tests,
// pools of cells and pieces, and the pieces placed on it or waiting in the idle row.
//
// Pointer positions arrive in screen pixels and are turned into the backpack's own space once, here,
// through its canvas (the battle camera's for the battle form); everything after that, cell centres,
// hit tests and offsets of shape points, is in layout units.

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/Canvas.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Tween.h"
#include "game/backpack/GameFormRectInfo.h"
#include "game/backpack/KnapsackTypes.h"
#include "game/battle/BattleSeams.h"
#include "game/progress/ItemRecord.h"

namespace ashgrave {

class CommonItem;
class GameKnapsackSlot;
class GameKnapsackVirtualSlot;
class Item;
class SlotItem;
class DRItem;
class DRAdvancedItem;
class GameDifficultyAdjuster;
class ItemConnectLine;
class IntensivePreviewBar;
class LevelRecordData;
struct IntensivePreviewer;

class GameKnapsack final : public eng::Behaviour {
 public:
  static constexpr Int2 itemLayout{5, 7};
  static constexpr int kSlotCount = itemLayout.x * itemLayout.y;
  static constexpr float MoveTime = 0.15f;
  static constexpr float FadeTime = 0.05f;
  static constexpr float IdleItemPadding = 20;
  static constexpr float MaxItemSpacing = 30;
  static constexpr Int2 AdEquipRandomRange{2, 3};

  eng::Vector2 slotSize{146, 146};
  eng::Vector2 spacing{15, 15};
  RectOffset padding;

  eng::Ref<eng::GameObject> slotTemplate;
  eng::Ref<eng::GameObject> virtualSlotTemplate;
  eng::Ref<eng::GameObject> commonItemTemplate;
  eng::Ref<eng::GameObject> slotItemTemplate;
  eng::Ref<eng::GameObject> virtualSlotRoot;
  eng::Ref<eng::CanvasGroup> virtualSlotCanvasGroup;
  eng::Ref<eng::GameObject> slotRoot;
  eng::Ref<eng::GameObject> itemRoot;
  eng::Ref<eng::GameObject> itemIdleArea;
  eng::Ref<eng::GameObject> confirmSlotItemButton;
  eng::Ref<eng::GameObject> buttonsGroup;
  eng::Ref<eng::GameObject> bottomRoot;

  // ---- the grid ----
  void InitKnapsack(Int2 initialSize, const GameFormRectInfo& rectInfo);
  void Clear();
  void CreateNewSlots();
  void InitSlots(Int2 initialSize);
  GameKnapsackSlot* GetSlot();
  GameKnapsackVirtualSlot* GetVirtualSlot();
  void ZoomIn(bool immediately);
  void ZoomOut(bool immediately);
  bool IsZoomin() const { return _isZoomin; }
  BoundsInt GetActivedSlotBounds() const;
  void SetItemInteract(bool interact);
  void SetSlotInteract(bool interact);
  void HidePreview();

  // The start and the end of a backpack phase: the picking operation lives in between.
  void Show(bool comeback);
  void Hide();

  // The centre of a cell in the cell root's space (also before the cells exist).
  eng::Vector2 SlotCenter(Int2 unitPoint) const;
  static bool InLayout(Int2 p) { return p.x >= 0 && p.x < itemLayout.x && p.y >= 0 && p.y < itemLayout.y; }
  static int SlotIndex(Int2 p) { return p.x + itemLayout.x * p.y; }
  // The cell at a unit point; null outside the layout or before the cells exist.
  GameKnapsackSlot* SlotAt(Int2 unitPoint) const;
  GameKnapsackVirtualSlot* VirtualSlotAt(Int2 unitPoint) const;
  // The first active cell (index order) that contains a point of the backpack's space.
  GameKnapsackSlot* FindActiveSlot(eng::Vector2 localPoint) const;
  // The first outline cell (index order) that contains the point.
  GameKnapsackVirtualSlot* FindVirtualSlot(eng::Vector2 localPoint) const;
  const std::vector<GameKnapsackSlot*>& Slots() const { return _slots; }
  const std::vector<GameKnapsackVirtualSlot*>& VirtualSlots() const { return _virtualSlots; }
  std::span<SlotPreviewInfo> SlotPreviewInfos() { return _slotPreviewInfos; }
  eng::Vector2 KnapsackSize() const { return _knapsackSize; }
  // What the zoom aims at: the roots' local position and the backpack's rectangle size.
  eng::Vector2 ZoomRootTarget() const { return _rootTarget; }
  eng::Vector2 ZoomSizeTarget() const { return _sizeTarget; }

  // The neighbours of a footprint: cells beside it (left, below, above, right of each footprint
  // cell, in footprint order; a cell beside two footprint cells comes twice) and the equipment on
  // them that has no cell in the footprint, each once.
  void CollectContactlessItems(std::span<GameKnapsackSlot* const> footprint);
  const std::vector<GameKnapsackSlot*>& ContactlessSlots() const { return _contactlessSlotsCache; }
  const std::vector<CommonItem*>& ContactlessItems() const { return _contactlessItemsCache; }

  // ---- pointer edge ----
  eng::Canvas* canvas() const;
  eng::Vector2 ScreenToWorld(eng::Vector2 pixel) const;
  eng::Vector2 WorldToScreen(eng::Vector2 world) const;
  // A screen pixel in the backpack's own space.
  eng::Vector2 ScreenToLocal(eng::Vector2 pixel) const;

  // ---- pieces ----
  // An equipment item (itemId > 0) or an expansion piece (itemId 0, level = shape index), taken from
  // the pool; null, logged, when the row, the level or the shape is not valid.
  Item* CreateItem(int itemId, int advancedId, int level, bool isAdItem);
  CommonItem* SpawnEquipmentItem(const DRItem& config, const DRAdvancedItem* advanced, int level, bool isAdItem);
  SlotItem* SpawnSlotItem(int index, bool isAdItem);
  const std::vector<eng::Ref<Item>>& ItemsCache() const { return _itemsCache; }
  // The placed pieces in placed order, and the idle row left to right.
  std::vector<Item*> EquippedItems() const { return Live(_equippedItems); }
  std::vector<Item*> IdleItems() const { return Live(_idleItems); }

  // Press and release of a piece (from the picking operation for equipment).
  void SelectItem(Item* item);
  void UnselectItem(Item* item);
  Item* CurrentSelectItem() const { return _currentSelectItem.Get(); }

  // Drop onto cells, merge in the idle row, back to the idle row.
  void PickupItem(Item* item);
  bool TrySetCurrentItem();
  void SetItemToKnapsack(Item* item, std::span<GameKnapsackSlot* const> slots);
  void AddItemToKnapsack(Item* item, std::span<GameKnapsackSlot* const> slots);
  bool TryMergeInIdleArea();
  void RemeveEquippedItem(Item* item);
  // Pieces the drag preview would take, and neighbour bonuses it would receive (screen pixel of
  // the item's anchor).
  void PreviewEquipmentItem(eng::Vector2 screenPoint, Item* item);
  // A merge target is held while the merged item flies into it: not pickable, not a merge partner.
  bool IsMergeLocked(const Item* item) const;
  // An item waits for its advanced form to be chosen.
  Item* PendingAdvanceItem() const { return _pendingAdvanceItem.Get(); }
  std::vector<PlacedItemView> PlacedItemViews() const;
  IntensivePreviewBar* PreviewBar() const { return _intensivePreviewBar.Get(); }

  // ---- offers and the idle row ----
  struct RefreshInputs {
    bool isAdRefresh = false, comeback = false, isFreeRefresh = false;
    float equipmentRoll = 1, slotRoll = 1;  // uniform in [0, 1]
    float adEquipmentProbability = 0, adSlotProbability = 0;
    float comebackProbabilityUpPercent = 0;
    float refreshQuantityUp = 0;
    int adEquipmentCooldown = 0, adSlotCooldown = 0;
  };
  struct RefreshDecision {
    int itemCount = 3;
    bool mustHasTwoLevel = false, mustHasSlot = false, hasAdEquipment = false, hasAdSlot = false, comeback = false;
    Int2 slotNumber;
    friend bool operator==(const RefreshDecision&, const RefreshDecision&) = default;
  };
  // What a refresh asks for; counts or takes the pity counter (when given).
  static RefreshDecision DecideRefresh(const RefreshInputs& in, GameDifficultyAdjuster* pity);
  void RefreshItems(bool isAdRefresh, bool comeback, bool isFreeRefresh);
  void RefreshItems(int itemCount, bool mustHasTwoLevel, bool mustHasSlot, bool hasAdEquipment, bool hasAdSlot,
                    bool comeback, Int2 slotNumber);
  // Turns rolled offers into the idle row, with advert items where the decision allows them.
  void CreateOffers(std::vector<Int2> offers, const RefreshDecision& decision, GameDifficultyAdjuster* pity);
  void SetItems(const std::vector<Int2>& items);
  void AddItemToIdleArea(Item* item);
  void ClearIdleArea();
  void SortIdleItems(Item* insert);
  struct IdleRowLayout {
    float start = 0, gap = 0;
  };
  static IdleRowLayout LayoutIdleRow(float totalWidth, int count);
  int AdEquipmentCooldown() const { return _AdEquipmentCooldown; }
  int AdSlotCooldown() const { return _AdSlotCooldown; }

  // ---- merge hint ----
  void DecideCanMergeItemGroup();
  void CheckConnectItemGroup();
  std::optional<std::pair<CommonItem*, CommonItem*>> ConnectItems() const;
  ItemConnectLine* ConnectLine() const { return _connectLine.Get(); }

  // ---- expansion pieces and the active area ----
  void PreviewSlotItem(eng::Vector2 screenPoint, std::span<const Int2> points, bool full);
  void OnConfirmSlotItemButtonClick();
  void SelectSlotRoot(GameKnapsackSlot* slot);
  void UnselectSlotRoot(GameKnapsackSlot* slot);
  void HandleSlotRoot();
  void CollectActivitySlots(Int2 unitPoint);
  bool TryMoveSlots();
  bool IsSlotRootMoving() const { return _isSlotRootMoving; }

  // ---- the level record ----
  std::vector<Int2> GetActiveSlots() const;
  std::vector<ItemRecord> GetItemRecords(bool placed) const;
  void InitFormRecord(const LevelRecordData& record);

  // "slotSize", "spacing", "padding" ([left, right, top, bottom]) and the scene references by path.
  void Load(const nlohmann::json& props, const eng::TemplateContext& ctx) override;

 protected:
  void Update(const eng::Time& time) override;

 private:
  template <class T>
  T* GetItem(eng::GameObject* itemTemplate);
  eng::GameObject* MakePooled(eng::GameObject* templ, eng::GameObject* parent, const char* name);
  void ApplyZoomTargets();
  void SetRootsLocal(eng::Vector2 p);
  void SetOwnSize(eng::Vector2 size);
  void NotifyEquippedItemChange();
  void EnsureHelpers();
  void BeginMerge(CommonItem* dragged, CommonItem* target, std::optional<int> advancedId);
  void OpenAdvanceChoice(CommonItem* dragged, CommonItem* target);
  void PreviewEquipmentLocal(eng::Vector2 localPoint, Item* item);
  void PreviewSlotLocal(eng::Vector2 localPoint, std::span<const Int2> points, bool full);
  const std::vector<IntensivePreviewer*>* Previewers() const;

  std::vector<GameKnapsackSlot*> _slots;
  std::vector<GameKnapsackVirtualSlot*> _virtualSlots;
  std::vector<eng::Ref<GameKnapsackSlot>> _slotsCache;
  std::vector<eng::Ref<GameKnapsackVirtualSlot>> _virtualSlotsCache;
  std::vector<SlotPreviewInfo> _slotPreviewInfos;
  eng::Vector2 _knapsackSize;
  bool _isZoomin = false;
  eng::Sequence _sequence;
  eng::Vector2 _rootTarget;
  eng::Vector2 _sizeTarget;

  std::vector<eng::Ref<Item>> _itemsCache;
  static std::vector<Item*> Live(const std::vector<eng::Ref<Item>>& items);

  std::vector<eng::Ref<Item>> _equippedItems;
  std::vector<eng::Ref<Item>> _idleItems;
  eng::Ref<Item> _currentSelectItem;
  bool _isSelectSlotItem = false;
  eng::Vector2 _pressLocalPosition;

  std::vector<GameKnapsackSlot*> _contactlessSlotsCache;
  std::vector<CommonItem*> _contactlessItemsCache;
  std::vector<GameKnapsackSlot*> takenSlotsCache;

  std::vector<eng::Ref<CommonItem>> _mergeLocks;
  eng::Ref<Item> _pendingAdvanceItem;
  int _AdEquipmentCooldown = 0;
  int _AdSlotCooldown = 0;
  std::optional<std::pair<eng::Ref<CommonItem>, eng::Ref<CommonItem>>> _currentConnectItems;
  eng::Ref<ItemConnectLine> _connectLine;
  eng::Ref<IntensivePreviewBar> _intensivePreviewBar;

  eng::Ref<GameKnapsackSlot> _currentSelectSlot;
  bool _isSlotRootMoving = false;
  eng::Vector2 _slotRootMoveOffset;
  std::vector<Int2> _activitySlotUnitPointsCache;
  eng::Tween _slotRootTween;
  bool _confirmBound = false;
};

}  // namespace ashgrave
