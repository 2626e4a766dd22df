#pragma once
// The loadout tab: the equipped bar (one place per configured slot), the unlocked and the locked
// cards. A card opens on a tap; "use" on a full loadout enters replace mode, in which a tap on a
// loadout card swaps it out. Newly unlocked items are announced once.

#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "engine/Label.h"
#include "engine/RectTransform.h"
#include "engine/Ref.h"
#include "framework/EventComponent.h"
#include "game/menus/backpack/CustomLayoutGroup.h"
#include "game/menus/backpack/ItemCardWithButton.h"
#include "game/menus/backpack/LockedItemCardSlot.h"
#include "game/menus/backpack/ReplaceBar.h"
#include "game/menus/main/MainFormPanel.h"

namespace ashgrave {

class PersistentDataComponent;

class MainFormBackpackPanel final : public MainFormPanel {
 public:
  // One place of the equipped bar: a loadout card (item index into the loadout) or a slot card.
  struct Place {
    bool isCard = false;
    bool slotUnlocked = false;
    int unlockLevel = 0;
  };
  static std::vector<Place> ComputeEquippedPlaces(int loadoutCount, int unlockedSlots, int slotMax);
  // The unlocked ids not yet announced, in unlock order (a set difference: an entry of the reminded
  // list that is no longer unlocked must not hide a new one).
  static std::vector<int> NewEquipment(const std::vector<int>& unlocked, const std::vector<int>& reminded);
  // The world y the scroll content moves to so that an opened card of top `cardTop` is in view.
  static float VisibleContentY(float viewY, float viewHeight, float cardY, float contentY);

  void Show(bool newOpen) override;
  void Hide() override;
  void RefreshEquippedBar();
  void RefreshUnlockedBar();
  void RefreshLockedBar();
  void OnOperationButtonClick(ItemCardWithButton& card);
  void OnItemButtonClick(ItemCardWithButton& card);
  void OpenReplaceOperation(ItemCardWithButton& card);
  void CloseReplaceOperation();
  void MoveToVisableArea(ItemCardWithButton& card);
  void CheckNewEquipment();
  ItemCardWithButton* GetItemCard(eng::Transform* parent);
  LockedItemCardSlot* GetLockedItemCardSlot(eng::Transform* parent);

  const std::vector<eng::Ref<ItemCardWithButton>>& EquippedItemCardsCache() const { return _equippedItemCardsCache; }
  const std::vector<eng::Ref<ItemCardWithButton>>& UnlockedItemCardsCache() const { return _unlockedItemCardsCache; }
  const std::vector<eng::Ref<ItemCardWithButton>>& LockedItemCardsCache() const { return _lockedItemCardsCache; }
  // The slot cards now in the equipped bar, in bar order.
  std::vector<LockedItemCardSlot*> ShownSlotCards() const;
  bool IsInReplaceMode() const { return _isInReplaceMode; }
  eng::Label* EquippedNumberText() const { return equippedNumberText.Get(); }
  ReplaceBar* GetReplaceBar() const { return replaceBar.Get(); }
  eng::RectTransform* IdleBar() const { return idleBar.Get(); }
  eng::RectTransform* ScrollContent() const;
  CustomLayoutGroup* EquippedBar() const { return equippedBar.Get(); }
  CustomLayoutGroup* UnlockedBar() const { return unlockedBar.Get(); }
  CustomLayoutGroup* LockedBar() const { return lockedBar.Get(); }

  // "itemCardTemplate", "lockedItemCardSlotTemplate", "equippedBar", "unlockedBar", "lockedBar",
  // "idleBar", "replaceBar", "scrollContent", "equippedNumberText" besides the panel's own.
  void Load(const nlohmann::json& props, const eng::TemplateContext& ctx) override;

 protected:
  void Awake() override;

 private:
  void CurrencyDataEventHandle(int currencyType);
  void HideCards(std::vector<eng::Ref<ItemCardWithButton>>& cards);
  void Relayout(CustomLayoutGroup* group);
  bool InBar(const ItemCardWithButton& card, const std::vector<eng::Ref<ItemCardWithButton>>& bar) const;
  void SetBottomOffsets();

  eng::Ref<ItemCardWithButton> itemCardTemplate;
  eng::Ref<LockedItemCardSlot> lockedItemCardSlotTemplate;
  eng::Ref<CustomLayoutGroup> equippedBar;
  eng::Ref<CustomLayoutGroup> unlockedBar;
  eng::Ref<CustomLayoutGroup> lockedBar;
  eng::Ref<eng::RectTransform> idleBar;
  eng::Ref<ReplaceBar> replaceBar;
  eng::Ref<CustomLayoutGroup> scrollContent;
  eng::Ref<eng::Label> equippedNumberText;
  std::vector<eng::Ref<ItemCardWithButton>> _itemCardsCache;
  std::vector<eng::Ref<ItemCardWithButton>> _equippedItemCardsCache;
  std::vector<eng::Ref<ItemCardWithButton>> _unlockedItemCardsCache;
  std::vector<eng::Ref<ItemCardWithButton>> _lockedItemCardsCache;
  std::vector<eng::Ref<LockedItemCardSlot>> _lockedItemCardSlotsCache;
  bool _isInReplaceMode = false;
  fw::EventComponent::Token _currencyToken = 0;
};

}  // namespace ashgrave
