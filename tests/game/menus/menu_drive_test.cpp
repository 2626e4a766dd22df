// The real game wired as the app wires it, drawn offscreen, for a returning player: the main menu is
// driven by scripted clicks through its tabs, a chest claim and its reward form, the energy shop and
// the daily challenge. Every step's frame is saved as a PNG beside this binary (menu-*.png).

#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/Canvas.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/RectTransform.h"
#include "engine/Renderer.h"
#include "engine/TweenManager.h"
#include "engine/UIEvents.h"
#include "engine/Window.h"
#include "framework/Framework.h"
#include "framework/LocalizationComponent.h"
#include "framework/ProcedureComponent.h"
#include "framework/ServiceOrder.h"
#include "game/GameBootFixture.h"
#include "game/menus/adventure/MainFormAdventurePanel.h"
#include "game/menus/battle/MainFormBattlePanel.h"
#include "game/menus/currency/EnergyShopForm.h"
#include "game/menus/main/MainForm.h"
#include "game/menus/reward/AcquireItemForm.h"
#include "game/progress/GameProgressData.h"
#include "game/progress/PersistentDataComponent.h"
#include "game/progress/PersistentDataExtension.h"
#include "game/shell/GameEntry.h"
#include "game/shell/procedures/ProcedurePreload.h"
#include "game/shell/procedures/Procedures.h"
#include "game/ui_base/UIExtension.h"
#include "sdk/DesktopHost.h"
#include "sdk/FrameworkBackends.h"
#include "sdk/QuorloSdk.h"

namespace ashgrave {
namespace {

namespace fs = std::filesystem;

// A returning player at level 3 who reached round 5 of it: every tab is open and the first chest of
// level 3 can be claimed.
constexpr const char* kProgress =
    R"({"FirstEnterGameFlag": true, "CurrentLevelIndex": 3, "HightestRound": 5, "AcquiredPassLevelRewards": [1, 2, 3, 4, 5, 6]})";

class MenuDriveTest : public testing_boot::GameBootFixture {
 protected:
  void Boot(fw::Language language) { BootGame(language, {{"PersistentGameProgressData", kProgress}}, "ashgrave-menu"); }
  void Shot(const std::string& name) { SaveFrame("menu-" + name); }

  MainForm* Form() { return UIExtension::GetUIForm<MainForm>(EnumUIForm::MainForm); }
  void ClickForm(EnumUIForm id, const std::string& path) {
    VGuiForm* form = UIExtension::GetUIForm(id);
    ASSERT_NE(form, nullptr);
    Click(Find(form->gameObject(), path));
  }

  bool MenuShown() {
    MainForm* form = Form();
    return form && form->AssetsLoaded() && !UIExtension::HasLoadingForm();
  }
};

TEST_F(MenuDriveTest, AReturningPlayerWalksTheMenu) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  Boot(fw::Language::English);
  ASSERT_TRUE(RunUntil([this] { return MenuShown(); })) << "the main menu never showed";
  Tick(60);
  MainForm* form = Form();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->CurrentOptionType(), MenuOptionTypes::Battle);
  auto* battle = form->GetPanel<MainFormBattlePanel>(MenuOptionTypes::Battle);
  ASSERT_NE(battle, nullptr);
  EXPECT_EQ(battle->ShownLevel(), 3);
  // Asking for the panel as another class answers none.
  EXPECT_EQ(form->GetPanel<MainFormAdventurePanel>(MenuOptionTypes::Battle), nullptr);
  EXPECT_TRUE(form->GetButton(MenuOptionTypes::Battle)->NotifyShown());
  Shot("1-level-select");

  // The first chest of level 3 (round 4 reached): claimed, and the reward form lists it.
  PersistentDataComponent& save = *GameEntry::PersistentData();
  ASSERT_EQ(battle->Chest(1)->DisplayedState(), 1);
  Click(battle->Chest(1)->gameObject(), 60);
  EXPECT_TRUE(PersistentDataExtension::IsAcquiredPassLevelReward(save, 7));
  EXPECT_EQ(battle->Chest(1)->DisplayedState(), 2);
  auto* reward = UIExtension::GetUIForm<AcquireItemForm>(EnumUIForm::AcquireItemForm);
  ASSERT_NE(reward, nullptr);
  EXPECT_FALSE(reward->Panel()->ActiveItems().empty());
  Shot("2-chest-reward");
  Click(reward->CloseButton()->gameObject(), 60);
  EXPECT_FALSE(UIExtension::HasUIForm(EnumUIForm::AcquireItemForm));
  // A close callback belongs to its own opening only.
  int closed = 0;
  auto withCallback = std::make_shared<AcquireItemFormParam>();
  withCallback->Reward = RewardInfo{CurrencyTypes::Gem, 0, 1};
  withCallback->OnClose = [&closed] { ++closed; };
  for (auto param : {withCallback, std::make_shared<AcquireItemFormParam>()}) {
    UIExtension::OpenUIForm(EnumUIForm::AcquireItemForm, param);
    Tick(60);
    auto* again = UIExtension::GetUIForm<AcquireItemForm>(EnumUIForm::AcquireItemForm);
    ASSERT_NE(again, nullptr);
    Click(again->CloseButton()->gameObject(), 60);
    EXPECT_EQ(closed, 1);
  }
  // Every reached chest is now claimed: the tab's dot goes out.
  EXPECT_FALSE(form->GetButton(MenuOptionTypes::Battle)->NotifyShown());

  // A locked chest opens its contents, which stay until the next touch.
  Click(battle->Chest(2)->gameObject(), 30);
  ASSERT_TRUE(battle->DetailPanel()->IsShown());
  EXPECT_FALSE(battle->DetailPanel()->ShownCells().empty());
  Shot("3-chest-contents");
  Click(Find(form->gameObject(), "Panels/BattlePanel/Name"), 10);
  EXPECT_FALSE(battle->DetailPanel()->IsShown());

  // The energy bar's add button opens the energy shop.
  Click(Find(form->gameObject(), "Title/Energy/Add"), 60);
  ASSERT_TRUE(UIExtension::HasUIForm(EnumUIForm::EnergyShopForm));
  Shot("4-energy-shop");
  ClickForm(EnumUIForm::EnergyShopForm, "Popup/CloseButton");
  EXPECT_FALSE(UIExtension::HasUIForm(EnumUIForm::EnergyShopForm));

  // The Money bar offers Money for a video; the desktop host's video pays at once.
  const int money = PersistentDataExtension::GetCurrency(save, CurrencyTypes::Money);
  const int adMoney = PersistentDataExtension::GetAdMoneyRemainTimes(save);
  ASSERT_GT(adMoney, 0);
  Click(Find(form->gameObject(), "Title/Money/Add"), 60);
  ASSERT_TRUE(UIExtension::HasUIForm(EnumUIForm::GetCurrencyForm));
  Shot("4b-get-money");
  ClickForm(EnumUIForm::GetCurrencyForm, "Popup/Free");
  ASSERT_TRUE(RunUntil([] { return !UIExtension::HasUIForm(EnumUIForm::GetCurrencyForm); }, 600));
  EXPECT_GT(PersistentDataExtension::GetCurrency(save, CurrencyTypes::Money), money);
  EXPECT_EQ(PersistentDataExtension::GetAdMoneyRemainTimes(save), adMoney - 1);

  // The previous level can be swept: energy and one of its sweeps go, its rewards show.
  Click(battle->PrevButton()->gameObject());
  ASSERT_EQ(battle->ShownLevel(), 2);
  ASSERT_TRUE(battle->StrikeButton()->gameObject()->activeSelf());
  const int energy = PersistentDataExtension::GetCurrency(save, CurrencyTypes::Energy);
  Click(battle->StrikeButton()->gameObject(), 60);
  EXPECT_EQ(PersistentDataExtension::GetCurrency(save, CurrencyTypes::Energy), energy - 5);
  EXPECT_EQ(PersistentDataExtension::GetStrikeRemainTimes(save, 2), 2);
  ASSERT_TRUE(UIExtension::HasUIForm(EnumUIForm::AcquireItemForm));
  Shot("4c-sweep-reward");
  ClickForm(EnumUIForm::AcquireItemForm, "Popup/Confirm");
  Click(battle->NextButton()->gameObject());

  // Each tab in turn.
  const std::pair<MenuOptionTypes, const char*> tabs[] = {{MenuOptionTypes::Shop, "5-shop"},
                                                          {MenuOptionTypes::Backpack, "6-backpack"},
                                                          {MenuOptionTypes::Adventure, "7-adventure"}};
  for (const auto& [type, name] : tabs) {
    Click(form->GetButton(type)->gameObject());
    EXPECT_EQ(form->CurrentOptionType(), type) << name;
    Shot(name);
    // The loadout announces the equipment this player has never been shown.
    if (type == MenuOptionTypes::Backpack) {
      ASSERT_TRUE(RunUntil([] { return UIExtension::HasUIForm(EnumUIForm::UnlockEquipmentForm); }, 120));
      Shot("6b-new-equipment");
      ClickForm(EnumUIForm::UnlockEquipmentForm, "Popup/Confirm");
      EXPECT_FALSE(UIExtension::HasUIForm(EnumUIForm::UnlockEquipmentForm));
    }
  }

  // The challenge card opens today's challenge in place of the cards, without the bottom bar.
  auto* adventure = form->GetPanel<MainFormAdventurePanel>(MenuOptionTypes::Adventure);
  ASSERT_NE(adventure, nullptr);
  // Today's score, after the day's renewal has run.
  PersistentDataExtension::CheckDailyTimeCanRefresh(save);
  save.GetData<GameProgressData>()->TodayChallengeScore = 2600;
  Click(adventure->Cards().front()->gameObject(), 60);
  ChallengePanel* challenge = adventure->Challenge();
  ASSERT_TRUE(challenge->gameObject()->activeSelf());
  EXPECT_FALSE(form->BottomMenuActive());
  // 2600 points: the first chest is open, the slider reads 4.
  EXPECT_EQ(challenge->Chest(0)->DisplayedState(), 1);
  EXPECT_EQ(challenge->Chest(1)->DisplayedState(), 0);
  EXPECT_EQ(challenge->RewardSlider()->value(), 4);
  Shot("8-challenge");
  Click(challenge->Chest(3)->gameObject(), 30);
  EXPECT_TRUE(challenge->ChestDetailPanel()->IsShown());
  Shot("9-challenge-chest-contents");
  Click(challenge->Buff(0)->gameObject(), 30);
  EXPECT_FALSE(challenge->ChestDetailPanel()->IsShown());
  EXPECT_TRUE(challenge->BuffDetailPanel()->IsShown());
  Shot("10-challenge-buff");
  Click(challenge->BackButton()->gameObject());
  EXPECT_FALSE(challenge->gameObject()->activeSelf());
  EXPECT_TRUE(form->BottomMenuActive());

  // Back on level select the page is the one left.
  Click(form->GetButton(MenuOptionTypes::Battle)->gameObject());
  EXPECT_EQ(battle->ShownLevel(), 3);
}

TEST_F(MenuDriveTest, TheMenuReadsInChinese) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  Boot(fw::Language::ChineseSimplified);
  ASSERT_TRUE(RunUntil([this] { return MenuShown(); }));
  Tick(60);
  Shot("zh-level-select");
  MainForm* form = Form();
  ASSERT_NE(form, nullptr);
  Click(form->GetButton(MenuOptionTypes::Adventure)->gameObject());
  Shot("zh-adventure");
}

}  // namespace
}  // namespace ashgrave
