// The item information, detail and display forms and the advance choice: their rules as tables, then
// the shipped forms in the real game, reached as a player reaches them (a tap on a placed item, a
// merge at the top level, the loadout's Info button, the card's display button). Their frames are
// saved beside this binary as items-<language>-*.png.

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Label.h"
#include "framework/BaseComponent.h"
#include "game/GameBootFixture.h"
#include "game/backpack/CommonItem.h"
#include "game/backpack/GameKnapsack.h"
#include "game/backpack/GameKnapsackOperation.h"
#include "game/backpack/GameKnapsackSlot.h"
#include "game/backpack/ItemAdvanceFormParam.h"
#include "game/backpack/OperationComponent.h"
#include "game/battle/GameBase.h"
#include "game/battle_ui/GameForm.h"
#include "game/battle_ui/ItemAdvanceForm.h"
#include "game/battle_ui/ItemDetailCard.h"
#include "game/battle_ui/ItemDetailForm.h"
#include "game/battle_ui/ItemDisplayForm.h"
#include "game/battle_ui/ItemInfoForm.h"
#include "game/data/ConfigHelper.h"
#include "game/data/DRAdvancedItem.h"
#include "game/menus/MenuBootFixture.h"
#include "game/menus/backpack/ItemCardWithButton.h"
#include "game/menus/backpack/MainFormBackpackPanel.h"
#include "game/menus/widgets/ItemIdUserData.h"
#include "game/progress/CurrencyData.h"
#include "game/progress/GameProgressData.h"
#include "game/progress/PersistentDataExtension.h"
#include "game/shell/GameEntry.h"
#include "game/shell/procedures/ProcedureGame.h"
#include "game/ui_base/UIExtension.h"

namespace ashgrave {
namespace {

constexpr int kKnife = 1001, kBow = 1004;
constexpr int kPhantomKnife = 10011, kVenomKnife = 10012;

// ---- rules ---------------------------------------------------------------------------------------

TEST(ItemInfoRules, LevelAndFullLevelSuffix) {
  struct Case {
    bool advanced, canAdvance;
    int mergeLevel;
    int level;
    bool full;
  } cases[] = {
      {false, true, 2, 2, false},   // below the top
      {false, true, 4, 4, false},   // at the top and may still advance: not full
      {false, false, 4, 4, true},   // at the top with no way on
      {false, false, 3, 3, false},  // cannot advance, below the top
      {true, false, 4, 5, true},    // advanced reads one past the top, always full
  };
  for (const Case& c : cases) {
    const ItemInfoForm::LevelLine line = ItemInfoForm::ComputeLevel(c.advanced, c.canAdvance, c.mergeLevel, 4);
    EXPECT_EQ(line.level, c.level) << c.advanced << c.canAdvance << c.mergeLevel;
    EXPECT_EQ(line.full, c.full) << c.advanced << c.canAdvance << c.mergeLevel;
  }
}

TEST(ItemDisplayRules, PagesRunOverMergeLevelsThenAdvancedForms) {
  const Int2 advanced{kPhantomKnife, kVenomKnife};
  EXPECT_EQ(ItemDisplayForm::IndexMax(advanced, 4), 5);
  EXPECT_EQ(ItemDisplayForm::IndexMax({0, 0}, 4), 3);
  for (int page = 0; page < 4; ++page) {
    const ItemDisplayForm::Page p = ItemDisplayForm::PageAt(page, advanced, 4);
    EXPECT_FALSE(p.advanced) << page;
    EXPECT_EQ(p.level, page + 1);
  }
  const ItemDisplayForm::Page left = ItemDisplayForm::PageAt(4, advanced, 4);
  const ItemDisplayForm::Page right = ItemDisplayForm::PageAt(5, advanced, 4);
  EXPECT_TRUE(left.advanced && right.advanced);
  EXPECT_EQ(left.advancedId, kPhantomKnife);
  EXPECT_EQ(right.advancedId, kVenomKnife);
  EXPECT_EQ(left.level, 5);
  EXPECT_EQ(right.level, 5);
  // The first link of a description opens the left form's page, the second the right one's.
  EXPECT_EQ(ItemDetailAbilityFrame::LinkPage(0, 4), 4);
  EXPECT_EQ(ItemDetailAbilityFrame::LinkPage(1, 4), 5);
}

TEST(ItemDetailRules, UpgradeButtonGreysAtTheCapOrWhenShort) {
  struct Case {
    int level, money, fragments;
    bool moneyEnough, affordable, gray;
  } cases[] = {
      {2, 100, 10, true, true, false},    // exactly enough
      {2, 99, 10, false, false, true},    // Money short: red price
      {2, 100, 9, true, false, true},     // fragments short: white price, grey button
      {5, 1000, 1000, true, true, true},  // at the cap
  };
  for (const Case& c : cases) {
    const Int2 cost = c.level >= 5 ? Int2{0, 0} : Int2{10, 100};
    const auto s = ItemDetailForm::ComputeUpgrade(c.level, 5, cost, c.money, c.fragments);
    EXPECT_EQ(s.moneyEnough, c.moneyEnough) << c.level << " " << c.money << " " << c.fragments;
    EXPECT_EQ(s.affordable, c.affordable) << c.level << " " << c.money << " " << c.fragments;
    EXPECT_EQ(s.gray, c.gray) << c.level << " " << c.money << " " << c.fragments;
    EXPECT_EQ(s.atCap, c.level >= 5);
  }
}

TEST(ItemAdvanceRules, LinkedAbilitiesUnlockByBaseLevel) {
  const std::vector<Int2> pairs{{1, 20101}, {3, 20106}, {5, 20108}, {4, 20108}};
  // The first pair naming the ability decides.
  EXPECT_EQ(ItemAdvancePanel::UnlockLevelOf(pairs, 20108), 5);
  EXPECT_FALSE(ItemAdvancePanel::UnlockLevelOf(pairs, 29999).has_value());

  const std::vector<int> linked{20106, 20108};
  auto atThree = ItemAdvancePanel::LinkedLines(pairs, linked, 3, 2);
  ASSERT_EQ(atThree.size(), 2u);
  EXPECT_TRUE(atThree[0].unlocked);
  EXPECT_FALSE(atThree[1].unlocked);
  EXPECT_EQ(atThree[1].unlockLevel, 5);
  auto atFive = ItemAdvancePanel::LinkedLines(pairs, linked, 5, 2);
  EXPECT_TRUE(atFive[0].unlocked && atFive[1].unlocked);

  // Broken data: an ability no pair names stays locked, with no level to show.
  const std::vector<int> orphan{29999};
  auto lines = ItemAdvancePanel::LinkedLines(pairs, orphan, 99, 2);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_FALSE(lines[0].unlocked);
  EXPECT_FALSE(lines[0].unlockLevel.has_value());
  // More linked abilities than the layout has items: the surplus is left out.
  const std::vector<int> many{20101, 20106, 20108};
  EXPECT_EQ(ItemAdvancePanel::LinkedLines(pairs, many, 1, 2).size(), 2u);
}

// ---- the forms in a battle -------------------------------------------------------------------------

class ItemFormsBattleTest : public testing_boot::GameBootFixture, public ::testing::WithParamInterface<fw::Language> {
 protected:
  void SetUp() override {
    language_ = GetParam() == fw::Language::English ? "en" : "zh";
    BootGame(GetParam(), {}, "ashgrave-item-forms");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(RunUntil([this] {
      GameBase* game = ProcedureGame::CurrentGame();
      return game && game->GetState() == GameStates::Running && Knapsack() && !UIExtension::HasLoadingForm();
    })) << "the first backpack phase never showed";
    Tick(30);
  }

  void Shot(const std::string& name) { SaveFrame("items-" + language_ + "-" + name); }
  GameKnapsack* Knapsack() {
    auto* form = UIExtension::GetUIForm<GameForm>(EnumUIForm::GameForm);
    return form ? form->HostedKnapsack() : nullptr;
  }
  eng::Vector2 PixelOfWorld(eng::Vector2 world) { return Knapsack()->WorldToScreen(world); }
  void Press(eng::Vector2 p) {
    input_.PushMouseButton(p.x, p.y, true);
    Tick();
    input_.PushMouseButton(p.x, p.y, false);
    Tick(40);
  }
  // Drags an item by its centre so that its anchor lands on the cell.
  void DragItem(Item* item, Int2 anchor) { DragItemToCell(*Knapsack(), *item, anchor, 40); }
  CommonItem* Idle(int itemId) {
    for (Item* item : Knapsack()->IdleItems())
      if (auto* c = dynamic_cast<CommonItem*>(item); c && c->ItemId() == itemId) return c;
    return nullptr;
  }
  bool PickingPaused() {
    auto* op = GameEntry::Operation()->GetOperation<GameKnapsackOperation>();
    return op && op->IsPaused();
  }
  std::string Text(eng::Label* label) { return label ? label->text() : std::string("<none>"); }

  std::string language_;
};

TEST_P(ItemFormsBattleTest, TapShowsTheItemAndATopMergeOffersTheTwoAdvancedForms) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  // Base level 3 unlocks the knife's advanced forms; the two knives arrive at the top merge level.
  GameEntry::PersistentData()->GetData<CurrencyData>()->ItemBaseLevelDic[kKnife] = 3;
  ProcedureGame::CurrentGame()->SetItems({{kKnife, 4}, {kKnife, 4}});
  Tick(30);
  CommonItem* placed = Idle(kKnife);
  ASSERT_NE(placed, nullptr);
  DragItem(placed, {1, 3});
  ASSERT_EQ(Knapsack()->SlotAt({1, 3})->CurrentItem(), placed);

  // A short tap on the placed knife: its name, level and live stats; the backpack takes no input.
  Press(PixelOfWorld(placed->GetCenterPosition()));
  auto* info = Shown<ItemInfoForm>(EnumUIForm::ItemInfoForm);
  ASSERT_NE(info, nullptr) << "a tap on a placed item opens its information";
  Tick(30);
  const std::string knife = GetParam() == fw::Language::English ? "Knife" : "飞刀";
  EXPECT_EQ(Text(info->ItemName()), knife);
  // At the top merge level with its advanced forms unlocked: not "full" yet.
  EXPECT_EQ(Text(info->ItemLevel()), GetParam() == fw::Language::English ? "Lv. 4" : "等级 4");
  ASSERT_NE(info->ItemIcon()->sprite(), nullptr);
  EXPECT_TRUE(PickingPaused());
  Shot("1-info");
  Click(info->BackButton());
  EXPECT_FALSE(UIExtension::HasUIForm(EnumUIForm::ItemInfoForm));
  EXPECT_FALSE(PickingPaused()) << "the back button gives the backpack its input again";

  // The second knife dropped on the first: the advance choice, with the battle and the input paused.
  CommonItem* second = Idle(kKnife);
  ASSERT_NE(second, nullptr);
  DragItem(second, {1, 3});
  auto* advance = Shown<ItemAdvanceForm>(EnumUIForm::ItemAdvanceForm);
  ASSERT_NE(advance, nullptr) << "a top-level merge opens the advance choice";
  Tick(30);
  EXPECT_EQ(GameEntry::Base()->GameSpeed(), 0.0f);
  EXPECT_TRUE(PickingPaused());
  EXPECT_EQ(advance->LeftPanel()->AdvancedId(), kPhantomKnife);
  EXPECT_EQ(advance->RightPanel()->AdvancedId(), kVenomKnife);
  EXPECT_EQ(Text(advance->LeftPanel()->EquipmentName()),
            GetParam() == fw::Language::English ? "Phantom knife" : "幻影飞刀");
  // Phantom knife's linked abilities unlock at base levels 3 and 4: at 3 the second one is locked.
  const auto& items = advance->LeftPanel()->AbilityItems();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_FALSE(items[0]->LockShown());
  EXPECT_TRUE(items[1]->LockShown());
  EXPECT_EQ(Text(items[1]->UnlockDescription()),
            GetParam() == fw::Language::English ? "Unlocks at base level 4" : "基础等级4解锁");
  // A tap on a linked ability shows its description above it; another tap moves it there.
  Click(items[0]->AbilityButton(), 10);
  ASSERT_TRUE(advance->AbilityInfoShown());
  EXPECT_NEAR(advance->AbilityInfoRoot()->transform()->position().y, items[0]->transform()->position().y + 50, 0.01);
  const std::string firstText = Text(advance->AbilityInfoDescription());
  Click(advance->RightPanel()->AbilityItems()[1]->AbilityButton(), 10);
  EXPECT_NE(Text(advance->AbilityInfoDescription()), firstText);
  EXPECT_GT(advance->AbilityInfoRoot()->transform()->position().x, items[0]->transform()->position().x);
  // The outer ability would push the bubble past the screen's side: it stays inside.
  const eng::RectTransform* screen = advance->gameObject()->rectTransform();
  const eng::RectTransform* bubble = advance->AbilityInfoRoot()->rectTransform();
  EXPECT_LE(bubble->position().x + bubble->rect().width / 2, screen->position().x + screen->rect().xMax());
  Shot("2-advance");

  // The right side: the knife becomes the venom knife, and the battle and the input run again.
  Click(advance->RightSelectButton(), 90);
  EXPECT_FALSE(UIExtension::HasUIForm(EnumUIForm::ItemAdvanceForm));
  EXPECT_EQ(GameEntry::Base()->GameSpeed(), 1.0f);
  EXPECT_FALSE(PickingPaused());
  ASSERT_TRUE(placed->IsAdvanced());
  EXPECT_EQ(placed->AdvancedConfig()->Id(), kVenomKnife);

  // The advanced knife reads one level past the top, full.
  Press(PixelOfWorld(placed->GetCenterPosition()));
  info = Shown<ItemInfoForm>(EnumUIForm::ItemInfoForm);
  ASSERT_NE(info, nullptr);
  Tick(30);
  EXPECT_EQ(Text(info->ItemName()), GetParam() == fw::Language::English ? "Venom knife" : "毒刃");
  EXPECT_EQ(Text(info->ItemLevel()), GetParam() == fw::Language::English ? "Lv. 5(Max)" : "等级 5(满级)");
  Shot("3-info-advanced");
  Click(info->BackButton());
}

TEST_P(ItemFormsBattleTest, AnAdvanceChoiceClosedWithoutAChoiceGivesTheItemBack) {
  GameEntry::PersistentData()->GetData<CurrencyData>()->ItemBaseLevelDic[kKnife] = 3;
  ProcedureGame::CurrentGame()->SetItems({{kKnife, 4}, {kKnife, 4}});
  Tick(30);
  CommonItem* placed = Idle(kKnife);
  ASSERT_NE(placed, nullptr);
  DragItem(placed, {1, 3});
  CommonItem* second = Idle(kKnife);
  ASSERT_NE(second, nullptr);
  DragItem(second, {1, 3});
  ASSERT_NE(Shown<ItemAdvanceForm>(EnumUIForm::ItemAdvanceForm), nullptr);
  UIExtension::CloseUIForm(EnumUIForm::ItemAdvanceForm);
  Tick(40);
  EXPECT_EQ(Idle(kKnife), second) << "the dragged knife waits in the idle row again";
  EXPECT_FALSE(placed->IsAdvanced());
  EXPECT_EQ(GameEntry::Base()->GameSpeed(), 1.0f);
  EXPECT_FALSE(PickingPaused());
}

TEST_P(ItemFormsBattleTest, TheAdvanceFormTellsItsCallbacksOnce) {
  struct Calls {
    std::vector<int> selected;
    int closed = 0;
  };
  auto calls = std::make_shared<Calls>();
  auto open = [&] {
    auto param = std::make_shared<ItemAdvanceFormParam>();
    param->ItemId = kKnife;
    param->OnSelect = [calls](int id) { calls->selected.push_back(id); };
    param->OnClose = [calls] { ++calls->closed; };
    UIExtension::OpenUIForm(EnumUIForm::ItemAdvanceForm, param);
    return Shown<ItemAdvanceForm>(EnumUIForm::ItemAdvanceForm);
  };
  ItemAdvanceForm* form = open();
  ASSERT_NE(form, nullptr);
  form->OnLeftSelectButtonClick();
  Tick(5);
  EXPECT_EQ(calls->selected, std::vector<int>{kPhantomKnife});
  EXPECT_EQ(calls->closed, 0) << "a choice is not also a close without one";
  EXPECT_FALSE(UIExtension::HasUIForm(EnumUIForm::ItemAdvanceForm));

  form = open();
  ASSERT_NE(form, nullptr);
  UIExtension::CloseUIForm(EnumUIForm::ItemAdvanceForm);
  Tick(5);
  EXPECT_EQ(calls->closed, 1);
  EXPECT_EQ(calls->selected.size(), 1u);
  EXPECT_EQ(GameEntry::Base()->GameSpeed(), 1.0f);

  // Opened without a record it still pauses the battle and the input, and tells no one on closing.
  UIExtension::OpenUIForm(EnumUIForm::ItemAdvanceForm);
  ASSERT_NE(Shown<ItemAdvanceForm>(EnumUIForm::ItemAdvanceForm), nullptr);
  EXPECT_EQ(GameEntry::Base()->GameSpeed(), 0.0f);
  EXPECT_TRUE(PickingPaused());
  UIExtension::CloseUIForm(EnumUIForm::ItemAdvanceForm);
  Tick(5);
  EXPECT_EQ(calls->closed, 1);
  EXPECT_EQ(GameEntry::Base()->GameSpeed(), 1.0f);
  EXPECT_FALSE(PickingPaused());
}

INSTANTIATE_TEST_SUITE_P(Languages, ItemFormsBattleTest,
                         ::testing::Values(fw::Language::English, fw::Language::ChineseSimplified),
                         [](const auto& info) { return info.param == fw::Language::English ? "en" : "zh"; });

// ---- the forms from the loadout ------------------------------------------------------------------

class ItemFormsMenuTest : public testing_menus::MenuBootFixture, public ::testing::WithParamInterface<fw::Language> {
 protected:
  void SetUp() override {
    language_ = GetParam() == fw::Language::English ? "en" : "zh";
    BootToMenu(GetParam());
    if (HasFatalFailure()) return;
    GameProgressData& progress = *Save().GetData<GameProgressData>();
    progress.UnlockedEquipments = {kKnife, 1002, 1003, 1005, 1006};
    // All of them announced before, so no new-equipment notice covers the loadout.
    progress.RemindEquipments = progress.UnlockedEquipments;
    progress.EquippedEquipments = {1002};
    progress.UnlockedEquippedSlotNumber = 3;
  }
  void Shot(const std::string& name) { SaveFrame("items-" + language_ + "-" + name); }
  ItemDetailForm* OpenDetail(int itemId) {
    UIExtension::OpenUIForm(EnumUIForm::ItemDetailForm, std::make_shared<ItemIdUserData>(itemId));
    ItemDetailForm* form = Shown<ItemDetailForm>(EnumUIForm::ItemDetailForm);
    Tick(30);
    return form;
  }
  CurrencyData& Currency() { return *Save().GetData<CurrencyData>(); }
  std::string Text(eng::Label* label) { return label ? label->text() : std::string("<none>"); }
  bool English() const { return GetParam() == fw::Language::English; }

  std::string language_;
};

TEST_P(ItemFormsMenuTest, TheLoadoutInfoButtonOpensTheDetailAndItsPictures) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  ShowTab(MenuOptionTypes::Backpack);
  auto* loadout = Form()->GetPanel<MainFormBackpackPanel>(MenuOptionTypes::Backpack);
  ASSERT_NE(loadout, nullptr);
  ItemCardWithButton* card = nullptr;
  for (const auto& ref : loadout->UnlockedItemCardsCache())
    if (ref && ref->ItemId() == kKnife) card = ref.Get();
  ASSERT_NE(card, nullptr);
  Currency().ItemBaseLevelDic[kKnife] = 3;
  Click(card->ItemButton());
  Click(card->InfoButton(), 10);
  auto* detail = Shown<ItemDetailForm>(EnumUIForm::ItemDetailForm);
  ASSERT_NE(detail, nullptr) << "the loadout's Info button opens the detail";
  Tick(30);
  EXPECT_EQ(detail->TargetItemId(), kKnife);

  // One line per ability pair, in order; those above base level 3 behind the lock prefix.
  const std::vector<ItemDetailAbilityFrame*> frames = detail->ActiveFrames();
  ASSERT_EQ(frames.size(), 8u);
  const int unlockLevels[] = {1, 1, 2, 3, 3, 3, 4, 4};
  for (size_t i = 0; i < frames.size(); ++i) {
    const bool unlocked = unlockLevels[i] <= 3;
    EXPECT_EQ(frames[i]->Unlocked(), unlocked) << i;
    EXPECT_EQ(frames[i]->IconGray(), unlocked ? 0.0f : 1.0f) << i;
    const eng::Color c = frames[i]->Background()->color();
    EXPECT_EQ(c.a, unlocked ? 1.0f : ItemDetailAbilityFrame::LockBackgroundColor.a) << i;
    const std::string prefix = "<#A2DDE4>" + std::string(English() ? "Base level 4" : "基础等级4解锁") + "  </color>";
    EXPECT_EQ(Text(frames[i]->AbilityText()).rfind(prefix, 0) == 0, !unlocked) << Text(frames[i]->AbilityText());
  }
  // Unlocked values are coloured; locked ones are filled plainly.
  EXPECT_NE(Text(frames[1]->AbilityText()).find("<#ED5CD1>15</color>"), std::string::npos);
  EXPECT_EQ(Text(frames[1]->AbilityText()).find("{0}"), std::string::npos);
  EXPECT_EQ(detail->BackgroundGray(), 0.0f);
  EXPECT_FALSE(detail->LockInfo()->gameObject()->activeSelf());
  EXPECT_TRUE(detail->UpgradeButton()->gameObject()->activeSelf());
  auto* detailCard = dynamic_cast<ItemDetailCard*>(detail->Card());
  ASSERT_NE(detailCard, nullptr);
  EXPECT_TRUE(detailCard->DisplayButton()->gameObject()->activeSelf());
  EXPECT_TRUE(detailCard->AdvancedFlag()->gameObject()->activeSelf());
  EXPECT_EQ(detailCard->AdvancedFlag()->gray(), 0.0f) << "base level 3 unlocks the advanced forms";
  Shot("4-detail");

  // A tap on the second link of an ability text opens the pictures on the right advanced form.
  eng::Label* text = frames[0]->AbilityText();
  text->set_text("<link=left>Phantom</link> or <link=right>Venom</link>");
  Tick(2);
  const eng::Vector3 centre = text->transform()->position();
  const eng::Rect area = text->rectTransform()->rect();
  std::optional<eng::Vector2> second;
  for (float x = area.xMin(); x < area.xMax() && !second; x += 4)
    for (float y = area.yMin(); y < area.yMax() && !second; y += 4)
      if (text->LinkIndexAt({centre.x + x, centre.y + y}) == 1) second = eng::Vector2{centre.x + x, centre.y + y};
  ASSERT_TRUE(second.has_value()) << "the second link is drawn somewhere";
  const eng::Vector2 pixel = text->GetComponentInParent<eng::Canvas>()->WorldToScreen(*second);
  input_.PushMouseButton(pixel.x, pixel.y, true);
  Tick();
  input_.PushMouseButton(pixel.x, pixel.y, false);
  auto* linked = Shown<ItemDisplayForm>(EnumUIForm::ItemDisplayForm);
  ASSERT_NE(linked, nullptr) << "the link opens the display form";
  EXPECT_EQ(linked->Index(), ConfigHelper::getMergeLevelMax() + 1);
  EXPECT_EQ(Text(linked->NameText()), English() ? "Venom knife" : "毒刃");
  Tick(20);
  Click(linked->CloseButton(), 10);
  ASSERT_FALSE(UIExtension::HasUIForm(EnumUIForm::ItemDisplayForm));

  // The card's display button: merge levels 1..4, then the two advanced forms at level 5.
  Click(detailCard->DisplayButton(), 40);
  auto* display = Shown<ItemDisplayForm>(EnumUIForm::ItemDisplayForm);
  ASSERT_NE(display, nullptr);
  Tick(30);
  EXPECT_EQ(display->Index(), 0);
  EXPECT_FALSE(display->PreButton()->gameObject()->activeSelf());
  EXPECT_FALSE(display->AbilityFrame()->gameObject()->activeSelf());
  EXPECT_NEAR(display->Background()->sizeDelta().y, ItemDisplayForm::ZoominHeight, 0.5);
  Shot("5-display-level1");
  for (int i = 0; i < 4; ++i) Click(display->NextButton(), 15);
  EXPECT_EQ(display->Index(), 4);
  EXPECT_EQ(Text(display->NameText()), English() ? "Phantom knife" : "幻影飞刀");
  EXPECT_EQ(Text(display->LevelText()), English() ? "Level 5" : "等级 5");
  EXPECT_TRUE(display->AbilityFrame()->gameObject()->activeSelf());
  EXPECT_NEAR(display->Background()->sizeDelta().y, ItemDisplayForm::ZoomoutHeight, 0.5);
  Shot("6-display-advanced");
  Click(display->NextButton(), 15);
  EXPECT_EQ(display->Index(), 5);
  EXPECT_FALSE(display->NextButton()->gameObject()->activeSelf());
  display->OnNextButtonClick();
  EXPECT_EQ(display->Index(), 5) << "the last page stays the last";
  Click(display->CloseButton(), 10);
  EXPECT_FALSE(UIExtension::HasUIForm(EnumUIForm::ItemDisplayForm));
}

TEST_P(ItemFormsMenuTest, UpgradePaysExactlyAndRefusesWhenShort) {
  ItemDetailForm* detail = OpenDetail(kKnife);
  ASSERT_NE(detail, nullptr);
  PersistentDataComponent& save = Save();
  const int level = PersistentDataExtension::GetItemBaseLevel(save, kKnife);
  Currency().GoldCoin = 0;
  Currency().ItemFragments[kKnife] = 0;
  detail->RefershUpgradeButton();
  EXPECT_EQ(detail->UpgradeButtonBackground()->gray(), 1.0f);
  EXPECT_EQ(detail->UpgradeCoinText()->color().g, 0.0f) << "a price above the Money held is red";
  const int cost = std::stoi(Text(detail->UpgradeCoinText()));
  ASSERT_GT(cost, 0);

  // Short: nothing is spent and the level stays.
  detail->OnUpgradeButtonClick();
  EXPECT_EQ(PersistentDataExtension::GetItemBaseLevel(save, kKnife), level);
  EXPECT_EQ(Currency().GoldCoin, 0);

  // Exactly enough of both: both go to 0 and the level rises by one.
  int fragments = 0;
  for (int f = 1; f < 10000 && fragments == 0; ++f) {
    Currency().ItemFragments[kKnife] = f;
    Currency().GoldCoin = cost;
    detail->RefershUpgradeButton();
    if (detail->UpgradeButtonBackground()->gray() == 0.0f) fragments = f;
  }
  ASSERT_GT(fragments, 0);
  EXPECT_EQ(detail->UpgradeCoinText()->color().g, 1.0f);
  // Money enough, one fragment short: refused, nothing spent.
  Currency().ItemFragments[kKnife] = fragments - 1;
  Click(detail->UpgradeButton(), 10);
  EXPECT_EQ(PersistentDataExtension::GetItemBaseLevel(save, kKnife), level);
  EXPECT_EQ(Currency().GoldCoin, cost);
  Currency().ItemFragments[kKnife] = fragments;
  Click(detail->UpgradeButton(), 10);
  EXPECT_EQ(PersistentDataExtension::GetItemBaseLevel(save, kKnife), level + 1);
  EXPECT_EQ(Currency().GoldCoin, 0);
  EXPECT_EQ(PersistentDataExtension::GetItemFragment(save, kKnife), 0);
  // Redrawn at the new level: the next line unlocked.
  EXPECT_TRUE(detail->ActiveFrames()[2]->Unlocked());

  // At the cap the button is grey and a press does nothing.
  Currency().ItemBaseLevelDic[kKnife] = ConfigHelper::getItemBaseLevelMax();
  Currency().GoldCoin = 1000000;
  Currency().ItemFragments[kKnife] = 1000000;
  detail->RefreshDisplay();
  EXPECT_EQ(detail->UpgradeButtonBackground()->gray(), 1.0f);
  detail->OnUpgradeButtonClick();
  EXPECT_EQ(Currency().GoldCoin, 1000000);
  EXPECT_EQ(PersistentDataExtension::GetItemBaseLevel(save, kKnife), ConfigHelper::getItemBaseLevelMax());
}

TEST_P(ItemFormsMenuTest, ALockedItemIsGreyedAndAnIdWithoutARowShowsNothing) {
  ItemDetailForm* detail = OpenDetail(kBow);
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(detail->BackgroundGray(), 1.0f);
  EXPECT_TRUE(detail->LockInfo()->gameObject()->activeSelf());
  EXPECT_FALSE(detail->UpgradeButton()->gameObject()->activeSelf());
  const auto frames = detail->ActiveFrames();
  ASSERT_FALSE(frames.empty());
  for (ItemDetailAbilityFrame* frame : frames) EXPECT_FALSE(frame->Unlocked());
  auto* card = dynamic_cast<ItemDetailCard*>(detail->Card());
  ASSERT_NE(card, nullptr);
  EXPECT_FALSE(card->DisplayButton()->gameObject()->activeSelf()) << "a locked item's pictures stay hidden";
  Shot("7-detail-locked");
  detail->ImmediatelyClose();
  Tick(10);

  // No row: logged, and nothing of an earlier item is shown as this one's.
  for (int id : {0, 99999}) {
    detail = OpenDetail(id);
    ASSERT_NE(detail, nullptr) << id;
    EXPECT_TRUE(detail->ActiveFrames().empty()) << id;
    EXPECT_FALSE(detail->Card()->gameObject()->activeSelf()) << id << ": the bow's card is not this id's";
    EXPECT_FALSE(detail->UpgradeButton()->gameObject()->activeSelf()) << id;
    detail->ImmediatelyClose();
    Tick(10);
  }
  UIExtension::OpenUIForm(EnumUIForm::ItemDisplayForm, std::make_shared<ItemDisplayFormParam>(99999, 0));
  auto* display = Shown<ItemDisplayForm>(EnumUIForm::ItemDisplayForm);
  ASSERT_NE(display, nullptr);
  EXPECT_EQ(display->ItemId(), 0);
  EXPECT_EQ(Text(display->NameText()), "");
  EXPECT_FALSE(display->NextButton()->gameObject()->activeSelf());
  display->OnNextButtonClick();
  EXPECT_EQ(display->Index(), 0);
}

INSTANTIATE_TEST_SUITE_P(Languages, ItemFormsMenuTest,
                         ::testing::Values(fw::Language::English, fw::Language::ChineseSimplified),
                         [](const auto& info) { return info.param == fw::Language::English ? "en" : "zh"; });

}  // namespace
}  // namespace ashgrave
