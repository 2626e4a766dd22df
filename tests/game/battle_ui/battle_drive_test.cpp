// Level 1 played as a new player plays it, in the real game drawn offscreen: from the first start
// straight into the battle, every backpack phase's offers dragged into the grid by a finger, every
// wave started by the start button and fought by the placed items alone, every level-up answered
// by a tap on a card, to the result and back to the menu, where the loadout's Info button shows an
// item's detail. A returning player then continues an unfinished battle from the menu and merges
// two top-level items, which asks for the advanced form. Only touches on the window's controls
// move the game. Frames are saved beside this binary as drive-<language>-*.png.

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/BaseComponent.h"
#include "game/battle/PopupManager.h"
#include "game/battle_ui/BattleDriveFixture.h"
#include "game/battle_ui/EquippedItem.h"
#include "game/battle_ui/EquippedItemBar.h"
#include "game/battle_ui/GameEndForm.h"
#include "game/battle_ui/ItemAdvanceForm.h"
#include "game/battle_ui/ItemDetailForm.h"
#include "game/menus/backpack/ItemCardWithButton.h"
#include "game/menus/backpack/MainFormBackpackPanel.h"
#include "game/menus/backpack/UnlockEquipmentForm.h"
#include "game/menus/main/MainForm.h"
#include "game/progress/CurrencyData.h"
#include "game/progress/GameProgressData.h"
#include "game/progress/LevelRecordData.h"
#include "game/progress/PersistentDataComponent.h"
#include "game/progress/PersistentDataExtension.h"
#include "game/shell/GameEntry.h"

namespace ashgrave {
namespace {

constexpr int kShuriken = 1003;

class BattleDriveTest : public testing_boot::BattleDriveFixture, public ::testing::WithParamInterface<fw::Language> {
 protected:
  void SetUp() override {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    language_ = GetParam() == fw::Language::English ? "en" : "zh";
  }
  void Shot(const std::string& name) { SaveFrame("drive-" + language_ + "-" + name); }

  MainForm* Menu() const { return Loaded<MainForm>(EnumUIForm::MainForm); }
  bool MenuShown() const { return Menu() && !UIExtension::HasLoadingForm(); }
  int ActiveNumbers() const {
    int n = 0;
    if (PopupManager* popups = PopupManager::I())
      for (const auto& p : popups->Popups())
        if (p && p->Active) ++n;
    return n;
  }
  // The dialog's confirm button of the mode it shows.
  eng::GameObject* DialogConfirm() {
    VGuiForm* dialog = UIExtension::GetUIForm(EnumUIForm::DialogForm);
    if (!dialog || !dialog->AssetsLoaded()) return nullptr;
    for (const char* path : {"Popup/Buttons/ModeConfirm/Confirm", "Popup/Buttons/ModeConfirmCancel/Confirm"})
      if (eng::GameObject* b = Find(dialog->gameObject(), path); b && b->activeInHierarchy()) return b;
    return nullptr;
  }

  std::string language_;
};

TEST_P(BattleDriveTest, ANewPlayerPlaysLevelOneToItsResultByTouchAndSeesAnItemsDetail) {
  BootGame(GetParam(), {}, "ashgrave-drive", &seeded_);
  SetDrawing(false);  // only the saved frames are drawn
  ASSERT_TRUE(RunUntil([this] { return InBackpackPhase(); }, 1200)) << "the first run goes straight into level 1";
  Tick(30);
  GameBase& game = *Game();
  ASSERT_EQ(game.GameLevelIndex(), 1);
  const int rounds = game.RoundMax();

  // The first backpack phase: the free offers go into the grid.
  ASSERT_GT(PlaceOffers(), 0);
  Tick(20);
  Shot("1-backpack");
  EXPECT_FALSE(Knapsack()->EquippedItems().empty());

  bool waveShot = false;
  int revivals = 0;
  WaveEnd end = WaveEnd::NextBackpackPhase;
  while (end == WaveEnd::NextBackpackPhase || end == WaveEnd::RevivalOffered) {
    end = PlayWave([&] {
      // The first hits of the first wave, with their numbers over the monsters.
      if (!waveShot && ActiveNumbers() >= 2) {
        Tick(6);
        Shot("2-wave");
        waveShot = true;
        EXPECT_FALSE(Form()->ItemBar()->CurrentItems().empty()) << "the bar of placed items fires";
      }
    });
    ASSERT_NE(end, WaveEnd::TimedOut) << "round " << game.Round();
    if (end == WaveEnd::RevivalOffered) {
      ++revivals;
      Click(Find(UIExtension::GetUIForm(EnumUIForm::ComebackForm)->gameObject(), "Popup/Revive"), 10);
      WaitForAdvertisement();
      ASSERT_TRUE(RunUntil([this] { return InBackpackPhase(); }, 600)) << "the revival's backpack phase";
      end = WaveEnd::NextBackpackPhase;
    }
    if (end == WaveEnd::NextBackpackPhase) {
      WaitForAdvertisement();
      PlaceOffers();
    }
  }
  EXPECT_TRUE(waveShot) << "no damage number showed in any wave";
  ASSERT_EQ(end, WaveEnd::BattleOver);
  EXPECT_GT(levelUpsAnswered_, 0) << "the kills gave levels";

  // The result.
  GameEndForm* result = nullptr;
  ASSERT_TRUE(RunUntil([&] { return (result = Loaded<GameEndForm>(EnumUIForm::GameEndForm)) != nullptr; }, 300));
  WaitForAdvertisement();  // the end form's interstitial
  Tick(60);
  Shot("3-result");
  EXPECT_TRUE(result->Win()) << "the placed items won level 1 (" << revivals << " revivals)";
  PersistentDataComponent& save = *GameEntry::PersistentData();
  EXPECT_EQ(PersistentDataExtension::GetCurrentLevelIndex(save), 2) << "level 1 is passed";
  EXPECT_EQ(game.Round(), rounds + 1) << "every round was played";
  Click(Find(result->gameObject(), "Popup/Buttons/Confirm"), 10);
  ASSERT_TRUE(RunUntil([this] { return MenuShown(); }, 1200)) << "the menu after the result";
  WaitForAdvertisement();
  Tick(30);

  // The loadout: a card's Info button shows the item's detail.
  Click(Menu()->GetButton(MenuOptionTypes::Backpack)->gameObject());
  if (auto* notice = Loaded<UnlockEquipmentForm>(EnumUIForm::UnlockEquipmentForm)) Click(notice->ConfirmButton());
  auto* loadout = Menu()->GetPanel<MainFormBackpackPanel>(MenuOptionTypes::Backpack);
  ASSERT_NE(loadout, nullptr);
  ASSERT_FALSE(loadout->EquippedItemCardsCache().empty());
  ItemCardWithButton* card = loadout->EquippedItemCardsCache().front().Get();
  ASSERT_NE(card, nullptr);
  Click(card->ItemButton());
  Click(card->InfoButton(), 10);
  ItemDetailForm* detail = nullptr;
  ASSERT_TRUE(RunUntil([&] { return (detail = Loaded<ItemDetailForm>(EnumUIForm::ItemDetailForm)) != nullptr; }, 300))
      << "the Info button opens the item's detail";
  Tick(40);
  EXPECT_EQ(detail->TargetItemId(), card->ItemId());
  Shot("4-item-detail");
}

// An unfinished battle of level 1 with two top-level shurikens waiting in the idle row; the
// shuriken's base level unlocks its advanced forms.
nlohmann::json ReturningPlayer() {
  LevelRecordData record;
  record.HasBattle = true;
  record.LevelType = static_cast<int>(GameMode::CommonMode);
  record.LevelId = 10001;
  record.PassedRound = 3;
  record.Coin = 12;
  record.CanComeback = true;
  record.PlayerLevel = 2;
  record.ActiveGrids = std::vector<Int2>{{1, 2}, {2, 2}, {3, 2}, {1, 3}, {2, 3}, {3, 3}, {1, 4}, {2, 4}, {3, 4}};
  record.EquippedItems = std::vector<ItemRecord>{};
  record.IdleItems =
      std::vector<ItemRecord>{{std::nullopt, kShuriken, 4, 0, false}, {std::nullopt, kShuriken, 4, 0, false}};
  GameProgressData progress;
  progress.FirstEnterGameFlag = true;
  return {{"PersistentLevelRecordData", record.ToJson()}, {"PersistentGameProgressData", progress.ToJson()}};
}

TEST_P(BattleDriveTest, AReturningPlayerContinuesABattleAndMergesTwoTopLevelItemsIntoAnAdvancedForm) {
  BootGame(GetParam(), ReturningPlayer(), "ashgrave-drive", &seeded_);
  SetDrawing(false);
  eng::GameObject* confirm = nullptr;
  ASSERT_TRUE(RunUntil([&] { return MenuShown() && (confirm = DialogConfirm()) != nullptr; }, 1200))
      << "the menu offers the unfinished battle";
  GameEntry::PersistentData()->GetData<CurrencyData>()->ItemBaseLevelDic[kShuriken] = 3;
  Tick(20);
  Click(confirm, 10);
  ASSERT_TRUE(RunUntil([this] { return InBackpackPhase(); }, 1200)) << "the unfinished battle continues";
  Tick(30);
  EXPECT_EQ(Game()->Round(), 3);
  ASSERT_EQ(CommonItem::MergeLevelMax(), 4);
  std::vector<Item*> idle = Knapsack()->IdleItems();
  ASSERT_EQ(idle.size(), 2u) << "the record's idle row";
  auto* first = dynamic_cast<CommonItem*>(idle[0]);
  auto* second = dynamic_cast<CommonItem*>(idle[1]);
  ASSERT_TRUE(first && second);

  DragItem(first, {2, 3});
  ASSERT_EQ(Knapsack()->SlotAt({2, 3})->CurrentItem(), first);
  DragItem(second, {2, 3});
  ItemAdvanceForm* choice = nullptr;
  ASSERT_TRUE(RunUntil([&] { return (choice = Loaded<ItemAdvanceForm>(EnumUIForm::ItemAdvanceForm)) != nullptr; }, 300))
      << "a merge at the top level asks for the advanced form";
  Tick(40);
  Shot("5-advance-choice");
  Click(choice->LeftSelectButton(), 90);
  EXPECT_FALSE(UIExtension::HasUIForm(EnumUIForm::ItemAdvanceForm));
  EXPECT_TRUE(first->IsAdvanced()) << "the chosen form";
  EXPECT_FALSE(second->Activity) << "merged into it";
  Tick(20);
  Shot("6-advanced");
}

INSTANTIATE_TEST_SUITE_P(Languages, BattleDriveTest,
                         ::testing::Values(fw::Language::English, fw::Language::ChineseSimplified),
                         [](const auto& info) { return info.param == fw::Language::English ? "en" : "zh"; });

}  // namespace
}  // namespace ashgrave
