// The loadout and shop tabs and their pop-ups on the booted game: the rules a player meets, checked
// on the real templates, tables and save records.

#include <gtest/gtest.h>

#include <algorithm>

#include "game/data/ConfigHelper.h"
#include "game/menus/MenuWidgets.h"
#include "game/menus/backpack/MainFormBackpackPanel.h"
#include "game/menus/backpack/UnlockEquipmentForm.h"
#include "game/menus/reward/AcquireItemForm.h"
#include "game/menus/shop/ChestLevelInfoForm.h"
#include "game/menus/shop/ChestUpgradeForm.h"
#include "game/menus/shop/MainFormShopPanel.h"
#include "game/menus/shop/ShopCurrencyProduct.h"
#include "game/menus/shop/ShopFragmentProduct.h"
#include "game/menus/shop/ShopFreeProduct.h"
#include "game/menus/shortcut/AddShortcutForm.h"
#include "game/progress/CurrencyData.h"
#include "game/progress/GameProgressData.h"
#include "game/progress/PersistentDataExtension.h"
#include "game/progress/ProgressTime.h"
#include "game/menus/MenuBootFixture.h"

namespace ashgrave {
namespace {

using testing_menus::MenuBootFixture;

class LoadoutTest : public MenuBootFixture {
 protected:
  void SetUp() override {
    BootToMenu(fw::Language::English);
    GameProgressData& progress = Progress();
    progress.UnlockedEquipments = {1001, 1002, 1003, 1005};
    progress.RemindEquipments = progress.UnlockedEquipments;
    progress.EquippedEquipments = {1001, 1002};
    progress.UnlockedEquippedSlotNumber = 3;
    ShowTab(MenuOptionTypes::Backpack);
    panel = Form()->GetPanel<MainFormBackpackPanel>(MenuOptionTypes::Backpack);
    ASSERT_NE(panel, nullptr);
  }
  GameProgressData& Progress() { return *Save().GetData<GameProgressData>(); }
  std::vector<int> Ids(const std::vector<eng::Ref<ItemCardWithButton>>& cards) {
    std::vector<int> ids;
    for (const auto& ref : cards) ids.push_back(ref->ItemId());
    return ids;
  }
  ItemCardWithButton* Unlocked(int itemId) {
    for (const auto& ref : panel->UnlockedItemCardsCache())
      if (ref->ItemId() == itemId) return ref.Get();
    return nullptr;
  }
  ItemCardWithButton* Equipped(int index) { return panel->EquippedItemCardsCache().at(static_cast<size_t>(index)).Get(); }
  MainFormBackpackPanel* panel = nullptr;
};

TEST_F(LoadoutTest, TheEquippedBarShowsCardsThenEmptyAndLockedPlacesAndTheCounter) {
  EXPECT_EQ(Ids(panel->EquippedItemCardsCache()), (std::vector<int>{1001, 1002}));
  const auto slots = panel->ShownSlotCards();
  ASSERT_EQ(static_cast<int>(slots.size()), ConfigHelper::getEquippedSlotNumberMax() - 2);
  // Place 2 is an unlocked empty place without text; the others show the level that opens them.
  EXPECT_FALSE(slots[0]->UnlockText()->gameObject()->activeSelf());
  for (size_t i = 1; i < slots.size(); ++i) {
    ASSERT_TRUE(slots[i]->UnlockText()->gameObject()->activeSelf()) << i;
    EXPECT_EQ(slots[i]->UnlockText()->text(),
              menus::LocalizedFormat("Common.PassLevelUnlock",
                                     ConfigHelper::getEquippedSlotUnlockByIndex(static_cast<int>(i) + 2)));
  }
  EXPECT_EQ(panel->EquippedNumberText()->text(), "2/3");
  EXPECT_EQ(Ids(panel->UnlockedItemCardsCache()), (std::vector<int>{1003, 1005}));
  // Every item row above 1000 that is not unlocked, in table order.
  ASSERT_FALSE(panel->LockedItemCardsCache().empty());
  EXPECT_EQ(panel->LockedItemCardsCache().front()->ItemId(), 1004);
  EXPECT_EQ(Equipped(0)->OperationButtonText()->text(), "Remove");
  EXPECT_EQ(Unlocked(1003)->OperationButtonText()->text(), "Equip");
}

TEST_F(LoadoutTest, UseFillsAFreeSlotThenReplaceModeSwapsInPlace) {
  Click(Unlocked(1003)->ItemButton()->gameObject());
  ASSERT_FALSE(Unlocked(1003)->IsZoomIn());
  Click(Unlocked(1003)->OperationButton()->gameObject());
  EXPECT_EQ(Progress().EquippedEquipments, (std::vector<int>{1001, 1002, 1003}));
  EXPECT_EQ(Ids(panel->UnlockedItemCardsCache()), (std::vector<int>{1005}));
  EXPECT_EQ(panel->EquippedNumberText()->text(), "3/3");

  // The loadout is full: "use" waits for the item to swap out, and the loadout cards pulse.
  Click(Unlocked(1005)->ItemButton()->gameObject());
  Click(Unlocked(1005)->OperationButton()->gameObject());
  ASSERT_TRUE(panel->IsInReplaceMode());
  EXPECT_FALSE(panel->IdleBar()->gameObject()->activeSelf());
  EXPECT_EQ(panel->GetReplaceBar()->Card()->ItemId(), 1005);
  for (const auto& card : panel->EquippedItemCardsCache()) EXPECT_TRUE(card->IsPulsing());
  EXPECT_EQ(Progress().EquippedEquipments.size(), 3u);
  // The close button leaves the loadout as it was.
  Click(panel->GetReplaceBar()->CloseButton()->gameObject());
  EXPECT_FALSE(panel->IsInReplaceMode());
  for (const auto& card : panel->EquippedItemCardsCache()) {
    EXPECT_FALSE(card->IsPulsing());
    EXPECT_FLOAT_EQ(card->gameObject()->transform()->localScale().x, 1);
  }
  EXPECT_EQ(Progress().EquippedEquipments, (std::vector<int>{1001, 1002, 1003}));

  // Again, and this time the middle card is tapped: 1005 takes 1002's place.
  Click(Unlocked(1005)->ItemButton()->gameObject());
  Click(Unlocked(1005)->OperationButton()->gameObject());
  ASSERT_TRUE(panel->IsInReplaceMode());
  Click(Equipped(1)->ItemButton()->gameObject());
  EXPECT_FALSE(panel->IsInReplaceMode());
  EXPECT_EQ(Progress().EquippedEquipments, (std::vector<int>{1001, 1005, 1003}));
  EXPECT_EQ(Ids(panel->UnlockedItemCardsCache()), (std::vector<int>{1002}));

  // Remove takes the card out of the loadout.
  Click(Equipped(0)->ItemButton()->gameObject());
  Click(Equipped(0)->OperationButton()->gameObject());
  EXPECT_EQ(Progress().EquippedEquipments, (std::vector<int>{1005, 1003}));
}

TEST_F(LoadoutTest, ATapOpensOneCardAtATimeAboveItsBar) {
  ItemCardWithButton* first = Unlocked(1003);
  ItemCardWithButton* second = Unlocked(1005);
  eng::Transform* bar = first->gameObject()->transform()->parent();
  const eng::Vector3 before = first->gameObject()->transform()->position();
  Click(first->ItemButton()->gameObject());
  EXPECT_FALSE(first->IsZoomIn());
  EXPECT_TRUE(first->InfoButton()->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(first->BackgroundHeight(), ItemCardWithButton::ZoomOutHeight);
  // Lifted out of its bar, where it stays put on screen.
  EXPECT_EQ(first->gameObject()->transform()->parent(), bar->parent());
  EXPECT_NEAR(first->gameObject()->transform()->position().x, before.x, 0.01);
  Click(second->ItemButton()->gameObject());
  EXPECT_TRUE(first->IsZoomIn());
  EXPECT_FALSE(second->IsZoomIn());
  EXPECT_EQ(first->gameObject()->transform()->parent(), bar);
  EXPECT_EQ(first->gameObject()->transform()->GetSiblingIndex(), 0);
  EXPECT_FLOAT_EQ(first->BackgroundHeight(), ItemCardWithButton::ZoomInHeight);
  Click(second->ItemButton()->gameObject());
  EXPECT_TRUE(second->IsZoomIn());
}

TEST_F(LoadoutTest, HidingACardDropsOnlyItsOwnListeners) {
  ItemCardWithButton* card = Unlocked(1003);
  int foreign = 0;
  card->ItemButton()->onClick.AddListener(nullptr, [&foreign] { ++foreign; });
  panel->RefreshUnlockedBar();  // hides and shows every card again
  card->ItemButton()->onClick.Invoke();
  EXPECT_EQ(foreign, 1);
  // The card's own tap handler was registered once again, not twice.
  EXPECT_FALSE(card->IsZoomIn());
}

TEST_F(LoadoutTest, NewEquipmentIsAnnouncedOnceAndSaved) {
  // As many announced as unlocked, but 1009 went away and 1013 is new.
  GameProgressData& progress = Progress();
  progress.UnlockedEquipments = {1001, 1002, 1003, 1013};
  progress.RemindEquipments = {1001, 1002, 1003, 1009};
  ShowTab(MenuOptionTypes::Shop);
  ShowTab(MenuOptionTypes::Backpack);
  ASSERT_TRUE(RunUntil([] { return UIExtension::HasUIForm(EnumUIForm::UnlockEquipmentForm); }, 120));
  auto* form = UIExtension::GetUIForm<UnlockEquipmentForm>(EnumUIForm::UnlockEquipmentForm);
  EXPECT_EQ(form->ShownItemIds(), (std::vector<int>{1013}));
  EXPECT_NE(std::find(progress.RemindEquipments.begin(), progress.RemindEquipments.end(), 1013),
            progress.RemindEquipments.end());
  Click(form->ConfirmButton()->gameObject());
  EXPECT_FALSE(UIExtension::HasUIForm(EnumUIForm::UnlockEquipmentForm));
  ShowTab(MenuOptionTypes::Shop);
  ShowTab(MenuOptionTypes::Backpack);
  Tick(60);
  EXPECT_FALSE(UIExtension::HasUIForm(EnumUIForm::UnlockEquipmentForm));
}

TEST_F(LoadoutTest, TheAdvancedBadgeShowsOnlyForAdvancingItemsGreyBelowItsLevel) {
  // Knife (1001) advances at base level 3; Glove (1005) too; Bow (1004) never.
  CurrencyData& currency = *Save().GetData<CurrencyData>();
  struct Case {
    int itemId, baseLevel;
    bool shown;
    float gray;
  };
  const Case cases[] = {{1003, 2, true, 1}, {1005, 3, true, 0}};
  for (const Case& c : cases) currency.ItemBaseLevelDic[c.itemId] = c.baseLevel;
  panel->RefreshUnlockedBar();
  for (const Case& c : cases) {
    eng::Image* flag = Unlocked(c.itemId)->AdvancedFlag();
    EXPECT_EQ(flag->gameObject()->activeSelf(), c.shown) << c.itemId;
    EXPECT_FLOAT_EQ(flag->gray(), c.gray) << c.itemId;
  }
  ItemCardWithButton* bow = panel->LockedItemCardsCache().front().Get();
  ASSERT_EQ(bow->ItemId(), 1004);
  EXPECT_FALSE(bow->AdvancedFlag()->gameObject()->activeSelf());
}

}  // namespace
}  // namespace ashgrave
