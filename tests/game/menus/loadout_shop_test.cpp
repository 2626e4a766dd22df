// The loadout and shop tabs and their pop-ups on the booted game: the rules a player meets, checked
// on the real templates, tables and save records.

#include <gtest/gtest.h>

#include <algorithm>

#include "framework/DataTableComponent.h"
#include "framework/EventComponent.h"
#include "game/data/ConfigHelper.h"
#include "game/data/DRItem.h"
#include "game/data/DRShopChestUpgrade.h"
#include "game/menus/MenuBootFixture.h"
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
#include "game/progress/CurrencyDataEventArgs.h"
#include "game/progress/GameProgressData.h"
#include "game/progress/PersistentDataExtension.h"
#include "game/progress/ProgressTime.h"

namespace ashgrave {
namespace {

using testing_menus::MenuBootFixture;

// Starts each test with two of three open places filled, and with 1003 and 1005 unlocked but not
// equipped.
class LoadoutTest : public MenuBootFixture {
 protected:
  void SetUp() override {
    BootToMenu(fw::Language::English);
    GameProgressData& progress = Progress();
    progress.UnlockedEquipments = {1001, 1002, 1003, 1005};
    // Counting each unlocked item as already announced keeps the new-equipment pop-up from
    // covering the tab.
    progress.RemindEquipments = progress.UnlockedEquipments;
    progress.EquippedEquipments = {1001, 1002};
    progress.UnlockedEquippedSlotNumber = 3;
    // The record has to be filled before this, because tests read the panel's cards without asking
    // for a refresh.
    ShowTab(MenuOptionTypes::Backpack);
    panel = Form()->GetPanel<MainFormBackpackPanel>(MenuOptionTypes::Backpack);
    ASSERT_NE(panel, nullptr);
  }
  // Gives the live record, so a test can both prepare the game's state and observe it through this
  // reference.
  GameProgressData& Progress() { return *Save().GetData<GameProgressData>(); }
  // Keeps the cache's order, so comparisons check the order of the cards as well as which ones are
  // there.
  std::vector<int> Ids(const std::vector<eng::Ref<ItemCardWithButton>>& cards) {
    std::vector<int> ids;
    for (const auto& ref : cards) ids.push_back(ref->ItemId());
    return ids;
  }
  // Null when the item has no card in this bar, which is also the case once it is equipped, as it
  // then moves to the other cache. Tests look the card up again after each change instead of
  // relying on an old position.
  ItemCardWithButton* Unlocked(int itemId) {
    for (const auto& ref : panel->UnlockedItemCardsCache())
      if (ref->ItemId() == itemId) return ref.Get();
    return nullptr;
  }
  // Counts places from 0; at() throws when fewer cards are equipped.
  ItemCardWithButton* Equipped(int index) {
    return panel->EquippedItemCardsCache().at(static_cast<size_t>(index)).Get();
  }
  MainFormBackpackPanel* panel = nullptr;
};

TEST_F(LoadoutTest, TheEquippedBarShowsCardsThenEmptyAndLockedPlacesAndTheCounter) {
  EXPECT_EQ(Ids(panel->EquippedItemCardsCache()), (std::vector<int>{1001, 1002}));
  const auto slots = panel->ShownSlotCards();
  // The two equipped cards take the first places, and the slot cards stand for the rest up to the
  // maximum.
  ASSERT_EQ(static_cast<int>(slots.size()), ConfigHelper::getEquippedSlotNumberMax() - 2);
  // Place 2 is an unlocked empty place without text; the others show the level that opens them.
  EXPECT_FALSE(slots[0]->UnlockText()->gameObject()->activeSelf());
  for (size_t i = 1; i < slots.size(); ++i) {
    ASSERT_TRUE(slots[i]->UnlockText()->gameObject()->activeSelf()) << i;
    // Entry i of the slot cards is place i + 2 of the loadout, so slots[1] must show the level
    // that opens place 3.
    EXPECT_EQ(slots[i]->UnlockText()->text(),
              menus::LocalizedFormat("Common.PassLevelUnlock",
                                     ConfigHelper::getEquippedSlotUnlockByIndex(static_cast<int>(i) + 2)));
  }
  // Two equipped out of three open places; the locked ones are not counted.
  EXPECT_EQ(panel->EquippedNumberText()->text(), "2/3");
  EXPECT_EQ(Ids(panel->UnlockedItemCardsCache()), (std::vector<int>{1003, 1005}));
  // Every item row above 1000 that is not unlocked, in table order.
  ASSERT_FALSE(panel->LockedItemCardsCache().empty());
  // 1001 to 1003 are unlocked, so 1004 is the first row left over, although 1005 after it is
  // unlocked too.
  EXPECT_EQ(panel->LockedItemCardsCache().front()->ItemId(), 1004);
  EXPECT_EQ(Equipped(0)->OperationButtonText()->text(), "Remove");
  EXPECT_EQ(Unlocked(1003)->OperationButtonText()->text(), "Equip");
}

TEST_F(LoadoutTest, UseFillsAFreeSlotThenReplaceModeSwapsInPlace) {
  Click(Unlocked(1003)->ItemButton()->gameObject());
  // IsZoomIn() is true for a closed card and false for an open one. The card must be open before
  // its operation button can be pressed.
  ASSERT_FALSE(Unlocked(1003)->IsZoomIn());
  Click(Unlocked(1003)->OperationButton()->gameObject());
  // The new item goes to the end, into the free third place.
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
  // Entering replace mode changes nothing in the record yet; that waits for a tap on a loadout
  // card.
  EXPECT_EQ(Progress().EquippedEquipments.size(), 3u);
  // The close button leaves the loadout as it was.
  Click(panel->GetReplaceBar()->CloseButton()->gameObject());
  EXPECT_FALSE(panel->IsInReplaceMode());
  for (const auto& card : panel->EquippedItemCardsCache()) {
    EXPECT_FALSE(card->IsPulsing());
    // The pulse changes the scale, so stopping it midway must also put the scale back to 1, or the
    // cards would stay at the wrong size.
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
  // 1002 returns to the unlocked bar as 1005 leaves it.
  EXPECT_EQ(Ids(panel->UnlockedItemCardsCache()), (std::vector<int>{1002}));

  // Remove takes the card out of the loadout.
  Click(Equipped(0)->ItemButton()->gameObject());
  Click(Equipped(0)->OperationButton()->gameObject());
  // Removal closes the gap: {1001, 1005, 1003} becomes {1005, 1003}, so the later cards move up a
  // place.
  EXPECT_EQ(Progress().EquippedEquipments, (std::vector<int>{1005, 1003}));
}

TEST_F(LoadoutTest, ATapOpensOneCardAtATimeAboveItsBar) {
  ItemCardWithButton* first = Unlocked(1003);
  ItemCardWithButton* second = Unlocked(1005);
  // Parent and position are taken before the tap, because opening the card moves it to another
  // parent.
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
  // Opening the second card closes the first by itself, without a tap on it.
  EXPECT_TRUE(first->IsZoomIn());
  EXPECT_FALSE(second->IsZoomIn());
  EXPECT_EQ(first->gameObject()->transform()->parent(), bar);
  // The closed card returns to its old first place instead of the end, so the bar keeps its order.
  EXPECT_EQ(first->gameObject()->transform()->GetSiblingIndex(), 0);
  EXPECT_FLOAT_EQ(first->BackgroundHeight(), ItemCardWithButton::ZoomInHeight);
  // A tap on the card that is already open closes it again.
  Click(second->ItemButton()->gameObject());
  EXPECT_TRUE(second->IsZoomIn());
}

TEST_F(LoadoutTest, HidingACardDropsOnlyItsOwnListeners) {
  // The pointer is used again after the refresh, so the test counts on this card object being
  // reused for 1003.
  ItemCardWithButton* card = Unlocked(1003);
  int foreign = 0;
  // Registered with a null owner, so it stands for a listener that does not belong to the card.
  card->ItemButton()->onClick.AddListener(nullptr, [&foreign] { ++foreign; });
  panel->RefreshUnlockedBar();  // hides and shows every card again
  // Invoking the event directly runs each listener once. If the card's own handler were registered
  // twice, the first call would open the card and the second would close it again.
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
  // The search for new items runs when the tab opens, so the test leaves for the shop and comes
  // back.
  ShowTab(MenuOptionTypes::Shop);
  ShowTab(MenuOptionTypes::Backpack);
  ASSERT_TRUE(RunUntil([] { return UIExtension::HasUIForm(EnumUIForm::UnlockEquipmentForm); }, 120));
  auto* form = UIExtension::GetUIForm<UnlockEquipmentForm>(EnumUIForm::UnlockEquipmentForm);
  // 1009 was announced earlier but is not unlocked now, so it is not shown.
  EXPECT_EQ(form->ShownItemIds(), (std::vector<int>{1013}));
  // The item is recorded as announced while the form is still up, before the player confirms.
  EXPECT_NE(std::find(progress.RemindEquipments.begin(), progress.RemindEquipments.end(), 1013),
            progress.RemindEquipments.end());
  Click(form->ConfirmButton()->gameObject());
  EXPECT_FALSE(UIExtension::HasUIForm(EnumUIForm::UnlockEquipmentForm));
  ShowTab(MenuOptionTypes::Shop);
  ShowTab(MenuOptionTypes::Backpack);
  // Leaves time for a late pop-up to appear, so that its absence means something.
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
  // 1003 at base level 2 has not reached its advance level and its badge is fully grey (1); 1005
  // at level 3 has, and shows in colour (0).
  const Case cases[] = {{1003, 2, true, 1}, {1005, 3, true, 0}};
  for (const Case& c : cases) currency.ItemBaseLevelDic[c.itemId] = c.baseLevel;
  // The levels were written straight into the record, so the bar must be redrawn by hand.
  panel->RefreshUnlockedBar();
  for (const Case& c : cases) {
    eng::Image* flag = Unlocked(c.itemId)->AdvancedFlag();
    EXPECT_EQ(flag->gameObject()->activeSelf(), c.shown) << c.itemId;
    EXPECT_FLOAT_EQ(flag->gray(), c.gray) << c.itemId;
  }
  ItemCardWithButton* bow = panel->LockedItemCardsCache().front().Get();
  ASSERT_EQ(bow->ItemId(), 1004);
  // An item that cannot advance has its badge hidden, not greyed.
  EXPECT_FALSE(bow->AdvancedFlag()->gameObject()->activeSelf());
}

// Booting is kept apart from SetUp, so that a derived fixture can choose the language and the
// moment.
class ShopTest : public MenuBootFixture {
 protected:
  void Boot(fw::Language language = fw::Language::English) {
    BootToMenu(language);
    ShowTab(MenuOptionTypes::Shop);
    panel = Form()->GetPanel<MainFormShopPanel>(MenuOptionTypes::Shop);
    ASSERT_NE(panel, nullptr);
    chests = panel->ChestBar();
  }
  void SetUp() override { Boot(); }
  GameProgressData& Progress() { return *Save().GetData<GameProgressData>(); }
  int Gem() { return PersistentDataExtension::GetCurrency(Save(), CurrencyTypes::Gem); }
  // Empties the balance and then adds the wanted amount through the game's own currency functions:
  // with 12 owned, SetGem(30) takes 12 and adds 30.
  void SetGem(int gem) {
    PersistentDataExtension::MinusCurrency(Save(), CurrencyTypes::Gem, Gem());
    PersistentDataExtension::AddCurrency(Save(), CurrencyTypes::Gem, gem);
  }
  // Sums over all items, so a test can tell that a chest paid out without knowing which items it
  // gave.
  int Fragments() {
    int total = 0;
    for (const auto& [id, count] : Save().GetData<CurrencyData>()->ItemFragments) total += count;
    return total;
  }
  // The result of the wait is ignored on purpose: if the form does not open in time, the lookup
  // gives null, which callers test for.
  AcquireItemForm* RewardForm() {
    RunUntil([] { return UIExtension::HasUIForm(EnumUIForm::AcquireItemForm); }, 120);
    return UIExtension::GetUIForm<AcquireItemForm>(EnumUIForm::AcquireItemForm);
  }
  MainFormShopPanel* panel = nullptr;
  ShopChestBar* chests = nullptr;
};

TEST_F(ShopTest, TheFreeNormalChestComesBackAfterItsIntervalAndCosts30Meanwhile) {
  ASSERT_TRUE(PersistentDataExtension::HasFreeNormalChest(Save()));
  EXPECT_EQ(chests->NormalChestButtonText()->text(), "Free");
  EXPECT_FALSE(chests->NormalChestButtonIcon()->gameObject()->activeSelf());
  EXPECT_TRUE(chests->NotifyShown());
  // Read just before the click, because the next free time is compared without tolerance.
  const std::int64_t t = ProgressTime::UtcTimeStamp();
  const int fragments = Fragments();
  Click(chests->NormalChestButton());
  EXPECT_EQ(Progress().NextCompletelyFreeNormalChestTime, t + ConfigHelper::getFreeNormalChestIntervalTime());
  EXPECT_GT(Fragments(), fragments);
  // A free chest still gives its full experience.
  EXPECT_EQ(Progress().ChestExp, ShopChestBar::NormalChestConsume);
  ASSERT_NE(RewardForm(), nullptr);
  CloseForm(EnumUIForm::AcquireItemForm);
  EXPECT_EQ(chests->NormalChestButtonText()->text(), "30");
  EXPECT_TRUE(chests->NormalChestButtonIcon()->gameObject()->activeSelf());
  EXPECT_FALSE(chests->NotifyShown());
  ASSERT_TRUE(chests->NormalChestCountdown()->gameObject()->activeSelf());
  Tick(70);
  // The text is matched up to the tens of seconds, so anything from 03:59:50 to 03:59:59 passes
  // and the test does not depend on the exact second.
  EXPECT_NE(chests->NormalChestCountdown()->text().find("Free in: 03:59:5"), std::string::npos)
      << chests->NormalChestCountdown()->text();
  // Once the wait is over the countdown hands back to the free chest by itself.
  Progress().NextCompletelyFreeNormalChestTime = ProgressTime::UtcTimeStamp() + 2;
  // The time was written straight into the record, so the bar has to be told to read it again.
  chests->RefreshDisplay();
  Tick(200);
  EXPECT_EQ(chests->NormalChestButtonText()->text(), "Free");
  EXPECT_FALSE(chests->NormalChestCountdown()->gameObject()->activeSelf());
}

TEST_F(ShopTest, PaidChestsTakeExactlyTheirPriceAndNothingWhenShort) {
  // Puts the free chest out of reach; otherwise the first case would open it without paying.
  Progress().NextCompletelyFreeNormalChestTime = ProgressTime::UtcTimeStamp() + 1000;
  chests->RefreshDisplay();
  struct Case {
    eng::Button* button;
    int gem, gemAfter;
    bool paysOut;
  };
  // Each chest is tried with one Gem too few and then with exactly its price, which must leave 0.
  const Case cases[] = {
      {chests->NormalChestButton(), 29, 29, false},
      {chests->NormalChestButton(), 30, 0, true},
      {chests->RareChestButton(), 199, 199, false},
      {chests->RareChestButton(), 200, 0, true},
  };
  for (const Case& c : cases) {
    SetGem(c.gem);
    const int fragments = Fragments();
    // Joins level and experience into one number, because experience alone drops at a level-up. At
    // level 1, 59 + 30 leaves 29 at level 2, so the sum goes from 100059 to 200029.
    const int exp = Progress().ChestExp + Progress().ChestLevel * 100000;
    Click(c.button);
    EXPECT_EQ(Gem(), c.gemAfter) << c.gem;
    EXPECT_EQ(Fragments() > fragments, c.paysOut) << c.gem;
    EXPECT_EQ(Progress().ChestExp + Progress().ChestLevel * 100000 != exp, c.paysOut) << c.gem;
    // If the form is not up yet, RewardForm() waits for it, so an unpaid chest also gets time to
    // show a reward it should not.
    EXPECT_EQ(UIExtension::HasUIForm(EnumUIForm::AcquireItemForm) || RewardForm() != nullptr, c.paysOut) << c.gem;
    // Either pop-up would cover the button in the next case. Closing one that is not open does
    // nothing but pass some frames.
    CloseForm(EnumUIForm::AcquireItemForm);
    CloseForm(EnumUIForm::ChestUpgradeForm);
  }
}

TEST_F(ShopTest, APaidChestIsPaidForBeforeItPaysOut) {
  Progress().NextCompletelyFreeNormalChestTime = ProgressTime::UtcTimeStamp() + 1000;
  SetGem(30);
  // Lets any events caused by SetGem go out before the subscription, so the first one recorded
  // belongs to the chest.
  Tick(5);
  std::vector<CurrencyTypes> changes;
  const auto token = GameEntry::Event()->Subscribe<CurrencyDataEventArgs>(
      [&changes](const void*, const CurrencyDataEventArgs& e) { changes.push_back(e.CurrencyType); });
  Click(chests->NormalChestButton(), 10);
  // The handler holds a reference to the local `changes`, so it must go before the test returns.
  // Doing it ahead of the ASSERT covers an early return as well.
  GameEntry::Event()->Unsubscribe(CurrencyDataEventArgs::EventId, token);
  ASSERT_GE(changes.size(), 2u);
  // The price must leave the balance before the first reward arrives, and the fragments come last.
  EXPECT_EQ(changes.front(), CurrencyTypes::Gem);
  EXPECT_EQ(changes.back(), CurrencyTypes::Fragment);
}

TEST_F(ShopTest, TheRareChestByVideoIsOnceADayAndPaysMoneyFirst) {
  ASSERT_TRUE(Progress().HasFreeRareChest);
  EXPECT_FLOAT_EQ(chests->RareChestAdButtonBg()->gray(), 0);
  const int money = PersistentDataExtension::GetCurrency(Save(), CurrencyTypes::Money);
  ClickAndWatch(chests->RareChestAdButton());
  AcquireItemForm* form = RewardForm();
  ASSERT_NE(form, nullptr);
  EXPECT_FALSE(Progress().HasFreeRareChest);
  EXPECT_EQ(PersistentDataExtension::GetCurrency(Save(), CurrencyTypes::Money), money + 500);
  const auto shown = form->Panel()->ActiveItems();
  ASSERT_GE(shown.size(), 2u);
  // 200 experience at level 1 (60 to leave it): one level up, the rest carried over.
  EXPECT_EQ(Progress().ChestLevel, 2);
  // 200 - 60 leaves 140 experience at level 2.
  EXPECT_EQ(Progress().ChestExp, ShopChestBar::RareChestConsume - 60);
  EXPECT_FLOAT_EQ(chests->RareChestAdButtonBg()->gray(), 1);
  EXPECT_TRUE(chests->RareChestCountdown()->gameObject()->activeSelf());
  CloseForm(EnumUIForm::AcquireItemForm);
  // The level-up brought a second pop-up after the rewards, which would cover the button as well.
  CloseForm(EnumUIForm::ChestUpgradeForm);
  const int fragments = Fragments();
  // The daily chest is used up, so pressing again must give neither fragments nor a reward form.
  ClickAndWatch(chests->RareChestAdButton());
  EXPECT_EQ(Fragments(), fragments);
  EXPECT_FALSE(UIExtension::HasUIForm(EnumUIForm::AcquireItemForm));
}

TEST_F(ShopTest, ARareChestListsItsMoneyBeforeTheFragmentsOfEachQuality) {
  // Asks for six C, two B and one A fragments; the true adds the money entry in front.
  const std::vector<RewardInfo> rewards = ShopChestBar::GetRewards({6, 2, 1}, true);
  ASSERT_FALSE(rewards.empty());
  EXPECT_EQ(rewards.front().RewardType, CurrencyTypes::Money);
  EXPECT_EQ(rewards.front().Quantity, 500);
  int total = 0;
  Quality last = Quality::C;
  const fw::DataTable<DRItem>* items = GameEntry::DataTable()->GetDataTable<DRItem>();
  for (size_t i = 1; i < rewards.size(); ++i) {
    ASSERT_EQ(rewards[i].RewardType, CurrencyTypes::Fragment);
    EXPECT_GT(rewards[i].Quantity, 0);
    const Quality quality = items->GetDataRow(rewards[i].RewardId)->Quality();
    // Equal qualities may follow each other, since the fragments of one quality can be spread over
    // several items.
    EXPECT_GE(static_cast<int>(quality), static_cast<int>(last));
    last = quality;
    total += rewards[i].Quantity;
  }
  // 6 + 2 + 1: splitting over items must not lose or add a fragment.
  EXPECT_EQ(total, 9);
  EXPECT_EQ(ShopChestBar::GetRewards({6, 1, 0}, false).front().RewardType, CurrencyTypes::Fragment);
}

TEST_F(ShopTest, TheTopChestLevelReadsFullAndNoLongerRises) {
  // The row count of the upgrade table is also the highest chest level.
  const int rows = GameEntry::DataTable()->GetDataTable<DRShopChestUpgrade>()->Count();
  Progress().ChestLevel = rows;
  Progress().ChestExp = 0;
  // False means that no level was gained. The experience is still added, even though there is no
  // level left to spend it on.
  EXPECT_FALSE(PersistentDataExtension::AddChestExp(Save(), 100000));
  EXPECT_EQ(Progress().ChestLevel, rows);
  EXPECT_EQ(Progress().ChestExp, 100000);
  chests->RefreshExpSlider();
  EXPECT_EQ(chests->ChestLevelText()->text(), "LV." + std::to_string(rows));
  EXPECT_EQ(chests->ChestExpText()->text(), "Max");
  // At the top level the bar is full whatever the stored experience is.
  EXPECT_FLOAT_EQ(chests->ChestExpSlider()->value(), 1);
  // Below the top, the slider is the plain share of the experience needed: 90 / 120 = 0.75.
  const ShopChestBar::ExpLine mid = ShopChestBar::ComputeExpLine(2, 90, rows, 120);
  EXPECT_EQ(mid.expText, "90/120");
  EXPECT_FLOAT_EQ(mid.slider, 0.75f);
}

TEST_F(ShopTest, TheChestDescriptionNamesTheBestQualityInItsColour) {
  struct Case {
    Int3 totals;
    const char* colour;
    const char* name;
  };
  // The totals count C, B and A fragments, and the highest quality with a count above 0 is named:
  // {6, 1, 0} reads Rare because of its single B, however many C there are.
  const Case cases[] = {
      {{6, 0, 0}, "00FF00FF", "Common"},
      {{6, 1, 0}, "28D0FFFF", "Rare"},
      {{0, 0, 1}, "FF51FFFF", "Epic"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ShopChestBar::ChestDescription(c.totals),
              std::string("May contain <color=#") + c.colour + ">" + c.name + "</color> fragments");
}

TEST_F(ShopTest, AChestLevelUpFollowsTheRewardFormAndIgnoresCloseForASecond) {
  Progress().ChestLevel = 1;
  // One short of the 60 that leave level 1, so a single normal chest is enough to rise.
  Progress().ChestExp = 59;
  Click(chests->NormalChestButton(), 10);
  EXPECT_EQ(Progress().ChestLevel, 2);
  ASSERT_NE(RewardForm(), nullptr);
  Tick(30);
  // The level-up form must wait for as long as the reward form is open.
  EXPECT_FALSE(UIExtension::HasUIForm(EnumUIForm::ChestUpgradeForm));
  CloseForm(EnumUIForm::AcquireItemForm);
  ASSERT_TRUE(RunUntil([] { return UIExtension::HasUIForm(EnumUIForm::ChestUpgradeForm); }, 120));
  auto* form = UIExtension::GetUIForm<ChestUpgradeForm>(EnumUIForm::ChestUpgradeForm);
  // Level 2 over level 1: two more C fragments in the normal chest; 4 C and 1 B in the rare one.
  EXPECT_EQ(form->ShownItems(false), (ChestGains{{Quality::C, 2}}));
  EXPECT_EQ(form->ShownItems(true), (ChestGains{{Quality::C, 4}, {Quality::B, 1}}));
  // Comes too early and must be ignored; after the 60 further frames below, the same call closes
  // the form.
  form->OnCloseButtonClick();
  Tick(20);
  EXPECT_TRUE(UIExtension::HasUIForm(EnumUIForm::ChestUpgradeForm));
  Tick(60);
  form->OnCloseButtonClick();
  Tick(20);
  EXPECT_FALSE(UIExtension::HasUIForm(EnumUIForm::ChestUpgradeForm));
}

TEST_F(ShopTest, TheLevelBrowserShowsGainsOverLevelOne) {
  Progress().ChestLevel = 1;
  Click(Find(Form()->gameObject(), "Panels/ShopPanel/Scroll/Viewport/Content/Chests/Level/Info"), 60);
  auto* form = UIExtension::GetUIForm<ChestLevelInfoForm>(EnumUIForm::ChestLevelInfoForm);
  ASSERT_NE(form, nullptr);
  // At level 1 there is nothing to compare, yet the list holds one entry with 0 instead of being
  // empty.
  EXPECT_EQ(form->ShownItems(false), (ChestGains{{Quality::C, 0}}));
  EXPECT_EQ(form->ShownItems(true), (ChestGains{{Quality::B, 0}}));
  // There is no level below the first to go back to.
  EXPECT_FALSE(form->LeftButton()->gameObject()->activeSelf());
  form->OnRightButtonClick();
  form->OnRightButtonClick();
  ASSERT_EQ(form->ShownLevel(), 3);
  // Level 3 (10,2,0 | 28,8,2) over level 1 (6,1,0 | 20,6,1), not over level 2.
  EXPECT_EQ(form->ShownItems(false), (ChestGains{{Quality::C, 4}, {Quality::B, 1}}));
  EXPECT_EQ(form->ShownItems(true), (ChestGains{{Quality::C, 8}, {Quality::B, 2}, {Quality::A, 1}}));
  EXPECT_TRUE(form->LeftButton()->gameObject()->activeSelf());
}

TEST(ShopPriceTest, AFragmentOfferCostsTheCeilingOfItsDiscountedPrice) {
  struct Case {
    int price, discount, paid;
  };
  // The discount counts the tenths that are paid: 35 x 7 / 10 = 24.5 is rounded up to 25, and 33 x
  // 3 / 10 = 9.9 to 10. A discount of 10 is the full price, and a price of 0 stays 0.
  const Case cases[] = {{35, 7, 25}, {35, 10, 35}, {1, 9, 1}, {100, 5, 50}, {33, 3, 10}, {0, 7, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(ShopFragmentProduct::PricePaid(c.price, c.discount), c.paid) << c.price << " x " << c.discount;
}

class ShopOfferTest : public ShopTest {
 protected:
  // Left empty so that each test calls Boot itself, one of them once per language.
  void SetUp() override {}
  // Product 0 is the free Gem, so fragment offers start at 1 and Offer(n) shows entry n - 1 of
  // today's list. An index whose product has another type gives null.
  ShopFragmentProduct* Offer(int index) {
    return dynamic_cast<ShopFragmentProduct*>(panel->DailyBar()->Products().at(static_cast<size_t>(index)).Get());
  }
  // Today's offers replaced by `offers`, and the bar redrawn.
  void SetOffers(std::vector<ShopProductInfo> offers) {
    PersistentDataExtension::GetProducts(Save()) = std::move(offers);
    // The list is replaced behind the bar's back, so it must be redrawn.
    panel->DailyBar()->RefreshProductsDisplay();
  }
  // Always five fragments and not sold out; `discount` is in tenths, so 10 means no reduction.
  static ShopProductInfo Fragment(int itemId, PriceTypes type, int price, int discount) {
    return ShopProductInfo{{CurrencyTypes::Fragment, itemId, 5}, type, price, discount, false};
  }
};

TEST_F(ShopOfferTest, TheDiscountBadgeReadsTenthsInChineseAndPercentInEnglish) {
  for (const auto& [language, badge] :
       {std::pair{fw::Language::English, "70% price"}, {fw::Language::ChineseSimplified, "7折"}}) {
    Boot(language);
    SetOffers({Fragment(1001, PriceTypes::Gem, 35, 7), Fragment(1003, PriceTypes::Money, 35, 10)});
    EXPECT_TRUE(Offer(1)->DiscountShown());
    // Both badges state what is paid, not what is saved: the Chinese one counts tenths, so 7 there
    // equals 70% in English.
    EXPECT_EQ(Offer(1)->DiscountLabel()->text(), badge);
    EXPECT_EQ(Offer(1)->PriceText()->text(), "25");
    // A discount of 10 tenths leaves the price at 35 and shows no badge.
    EXPECT_FALSE(Offer(2)->DiscountShown());
    EXPECT_EQ(Offer(2)->PriceText()->text(), "35");
    // Offers without an entry of today's list are hidden, not left selling an old one.
    EXPECT_FALSE(Offer(3)->gameObject()->activeSelf());
    // The loop boots a second game within the same test, so the first one is ended by hand. gtest
    // calls TearDown once more after the loop.
    TearDown();
    booted_ = false;
    dir_.clear();
  }
}

TEST_F(ShopOfferTest, AnAdvertisedOfferIsFreeThenSoldOutForTheDay) {
  Boot();
  SetOffers({Fragment(1001, PriceTypes::Ad, 0, 10), Fragment(1003, PriceTypes::Gem, 35, 7)});
  EXPECT_EQ(Offer(1)->PriceText()->text(), "Free");
  const int fragments = PersistentDataExtension::GetItemFragment(Save(), 1001);
  ClickAndWatch(Offer(1)->ProductButton());
  ASSERT_NE(RewardForm(), nullptr);
  EXPECT_EQ(PersistentDataExtension::GetItemFragment(Save(), 1001), fragments + 5);
  EXPECT_TRUE(PersistentDataExtension::GetProducts(Save())[0].SoldOut);
  EXPECT_EQ(Offer(1)->PriceText()->text(), "Sold out");
  CloseForm(EnumUIForm::AcquireItemForm);
  // A second press, and a late second answer of the video, sell nothing more.
  ClickAndWatch(Offer(1)->ProductButton());
  // Called past the button, so the sold-out rule must hold in BuyProduct itself.
  Offer(1)->BuyProduct();
  EXPECT_EQ(PersistentDataExtension::GetItemFragment(Save(), 1001), fragments + 5);
  // Too little Gem for the discounted price: nothing is spent or sold.
  SetGem(24);
  // 35 at 7 tenths costs 25 after rounding up, so 24 is one short and 25 just enough.
  Click(Offer(2)->ProductButton());
  EXPECT_EQ(Gem(), 24);
  EXPECT_FALSE(PersistentDataExtension::GetProducts(Save())[1].SoldOut);
  SetGem(25);
  Click(Offer(2)->ProductButton());
  EXPECT_EQ(Gem(), 0);
  EXPECT_TRUE(PersistentDataExtension::GetProducts(Save())[1].SoldOut);
}

TEST_F(ShopOfferTest, TheFreeGemIsFreeOnceThenPaidByVideos) {
  Boot();
  auto* gem = dynamic_cast<ShopFreeProduct*>(panel->DailyBar()->Products().front().Get());
  ASSERT_NE(gem, nullptr);
  ASSERT_TRUE(PersistentDataExtension::HasFreeGem(Save()));
  EXPECT_EQ(gem->PriceText()->text(), "Free");
  EXPECT_TRUE(gem->RedDotShown());
  EXPECT_TRUE(panel->DailyBar()->NotifyShown());
  const int before = Gem();
  const int videos = PersistentDataExtension::GetAdGemRemainTimes(Save());
  Click(gem->ProductButton());
  EXPECT_EQ(Gem(), before + ConfigHelper::getAdGemRewardQuantity());
  EXPECT_FALSE(PersistentDataExtension::HasFreeGem(Save()));
  // The first Gem is a gift that uses up no video: the number in brackets is still the count read
  // before the click.
  EXPECT_EQ(gem->PriceText()->text(), "Free(" + std::to_string(videos) + ")");
  EXPECT_FALSE(gem->RedDotShown());
  // The bar's own mark is given a few frames to follow the product's red dot.
  Tick(5);
  EXPECT_FALSE(panel->DailyBar()->NotifyShown());
  CloseForm(EnumUIForm::AcquireItemForm);
  ClickAndWatch(gem->ProductButton());
  // The gift and the first video pay the same amount, so the balance has risen by twice the
  // reward.
  EXPECT_EQ(Gem(), before + 2 * ConfigHelper::getAdGemRewardQuantity());
  EXPECT_EQ(PersistentDataExtension::GetAdGemRemainTimes(Save()), videos - 1);
}

TEST_F(ShopOfferTest, AVideoRenewsTheOffersWhileRefreshesRemain) {
  Boot();
  std::vector<ShopProductInfo>& today = PersistentDataExtension::GetProducts(Save());
  // Marks today's offers as sold, so that unsold ones after the video prove that the list was
  // renewed.
  for (auto& offer : today) offer.SoldOut = true;
  const int remain = PersistentDataExtension::GetAdRefreshShopRemainTimes(Save());
  ASSERT_GT(remain, 0);
  ClickAndWatch(panel->DailyBar()->RefreshButton());
  EXPECT_EQ(PersistentDataExtension::GetAdRefreshShopRemainTimes(Save()), remain - 1);
  for (const auto& offer : PersistentDataExtension::GetProducts(Save())) EXPECT_FALSE(offer.SoldOut);
  Progress().AdRefreshShopRemainTimes = 0;
  // `auto` without a reference makes a copy; a reference would compare the list with itself and
  // pass whatever happened.
  const auto before = PersistentDataExtension::GetProducts(Save());
  ClickAndWatch(panel->DailyBar()->RefreshButton());
  EXPECT_EQ(PersistentDataExtension::GetProducts(Save()), before);
}

TEST_F(ShopOfferTest, AFixedCoinOfferSpendsExactlyItsGem) {
  Boot();
  auto* offer = panel->CoinBar()->Products().at(1).Get();
  // Exactly the price of this offer, so the balance must end at 0.
  SetGem(500);
  const int money = PersistentDataExtension::GetCurrency(Save(), CurrencyTypes::Money);
  // Calling the handler directly avoids scrolling the offer into view first.
  offer->OnProductButtonClick();
  Tick(30);
  EXPECT_EQ(Gem(), 0);
  EXPECT_EQ(PersistentDataExtension::GetCurrency(Save(), CurrencyTypes::Money), money + 2500);
  CloseForm(EnumUIForm::AcquireItemForm);
  // With no Gem left, a second press must not add money.
  offer->OnProductButtonClick();
  Tick(30);
  EXPECT_EQ(PersistentDataExtension::GetCurrency(Save(), CurrencyTypes::Money), money + 2500);
}

class ShortcutTest : public MenuBootFixture {
 protected:
  void SetUp() override { BootToMenu(fw::Language::English); }
};

TEST_F(ShortcutTest, TheRewardSplitsItsFragmentsOverUnlockedCommonItems) {
  GameProgressData& progress = *Save().GetData<GameProgressData>();
  struct Case {
    std::vector<int> unlocked;
    bool enterForGame;
    int money, gem, fragments;
  };
  // 1001, 1003, 1005 are of quality C, 1002 of B.
  const Case cases[] = {
      {{1002}, false, 700, 150, 0},
      {{1002, 1003}, true, 500, 100, 3},
      {{1001, 1003, 1005}, false, 700, 150, 5},
  };
  // Entering for the game gives the smaller amounts: 500, 100 and 3 fragments instead of 700, 150
  // and 5. With 1002 alone unlocked no item qualifies, so just money and Gem remain.
  for (const Case& c : cases) {
    progress.UnlockedEquipments = c.unlocked;
    const auto rewards = AddShortcutForm::ComputeReward(Save(), c.enterForGame);
    ASSERT_GE(rewards.size(), 2u);
    EXPECT_EQ(rewards[0].RewardType, CurrencyTypes::Money);
    EXPECT_EQ(rewards[0].Quantity, c.money);
    EXPECT_EQ(rewards[1].RewardType, CurrencyTypes::Gem);
    EXPECT_EQ(rewards[1].Quantity, c.gem);
    int fragments = 0;
    for (size_t i = 2; i < rewards.size(); ++i) {
      // An item that would get nothing has no entry, which matters when there are fewer fragments
      // than items.
      EXPECT_GT(rewards[i].Quantity, 0);
      EXPECT_NE(std::find(c.unlocked.begin(), c.unlocked.end(), rewards[i].RewardId), c.unlocked.end());
      // 1002 is of quality B and gets no share even where it is unlocked.
      EXPECT_NE(rewards[i].RewardId, 1002);
      fragments += rewards[i].Quantity;
    }
    EXPECT_EQ(fragments, c.fragments);
  }
}

TEST_F(ShortcutTest, TheFormPaysOnceHoweverOftenSuccessIsReported) {
  auto param = std::make_shared<AddShortcutFormParam>();
  int successes = 0;
  param->OnSuccess = [&successes] { ++successes; };
  UIExtension::OpenUIForm(EnumUIForm::AddShortcutForm, param);
  ASSERT_TRUE(RunUntil([] { return UIExtension::HasUIForm(EnumUIForm::AddShortcutForm); }, 120));
  auto* form = UIExtension::GetUIForm<AddShortcutForm>(EnumUIForm::AddShortcutForm);
  EXPECT_EQ(form->MoneyText()->text(), "700");
  // Without EnterForGame the first reward block is hidden, and the second one moves and takes
  // another title.
  EXPECT_FALSE(form->Reward1()->activeSelf());
  EXPECT_FLOAT_EQ(form->Reward2()->transform()->localPosition().y, 146);
  EXPECT_EQ(form->Reward2Title()->text(), "Get now");
  const int money = PersistentDataExtension::GetCurrency(Save(), CurrencyTypes::Money);
  // Both reports below carry this one flag, so the second can be recognised as already paid.
  const auto paid = std::make_shared<bool>(false);
  form->OnShortcutCreated(paid);
  form->OnShortcutCreated(paid);
  Tick(30);
  EXPECT_EQ(PersistentDataExtension::GetCurrency(Save(), CurrencyTypes::Money), money + 700);
  EXPECT_EQ(successes, 1);
  EXPECT_TRUE(Save().GetData<GameProgressData>()->CompletedAddShortcut);
  // A successful report also closes the form, without a click.
  EXPECT_FALSE(UIExtension::HasUIForm(EnumUIForm::AddShortcutForm));
}

TEST_F(ShortcutTest, ClosingWithoutConfirmingGrantsNothing) {
  auto param = std::make_shared<AddShortcutFormParam>();
  param->EnterForGame = true;
  UIExtension::OpenUIForm(EnumUIForm::AddShortcutForm, param);
  ASSERT_TRUE(RunUntil([] { return UIExtension::HasUIForm(EnumUIForm::AddShortcutForm); }, 120));
  auto* form = UIExtension::GetUIForm<AddShortcutForm>(EnumUIForm::AddShortcutForm);
  // EnterForGame shows both reward blocks, and the second one is then titled as a bonus.
  EXPECT_TRUE(form->Reward1()->activeSelf());
  EXPECT_EQ(form->Reward2Title()->text(), "Bonus");
  EXPECT_EQ(form->MoneyText()->text(), "500");
  const int money = PersistentDataExtension::GetCurrency(Save(), CurrencyTypes::Money);
  Tick(30);  // the pop-up's opening animation
  Click(form->CloseButton());
  EXPECT_FALSE(UIExtension::HasUIForm(EnumUIForm::AddShortcutForm));
  EXPECT_EQ(PersistentDataExtension::GetCurrency(Save(), CurrencyTypes::Money), money);
  // The shortcut must not count as completed when the form is merely closed.
  EXPECT_FALSE(Save().GetData<GameProgressData>()->CompletedAddShortcut);
}

}  // namespace
}  // namespace ashgrave
