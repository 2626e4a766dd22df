// The real game wired as the app wires it, drawn offscreen, for a new player sent straight into
// level 1: a level-up choice, the pause form and its settings, a revival offer, and the battle's end
// after a loss and after a win, all driven by scripted clicks. Rounds are played as a player plays
// them: offers dragged into the backpack, the start button, the placed items firing at the wave.
// Two levels at once and the hero's deaths are moved on through the battle's own operations. Every
// step's frame is saved beside this binary as popups-<language>-*.png.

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
#include "engine/Random.h"
#include "engine/RectTransform.h"
#include "engine/Renderer.h"
#include "engine/TweenManager.h"
#include "engine/UIEvents.h"
#include "engine/Window.h"
#include "framework/BaseComponent.h"
#include "framework/Framework.h"
#include "framework/LocalizationComponent.h"
#include "framework/ProcedureComponent.h"
#include "framework/ServiceOrder.h"
#include "game/GameBootFixture.h"
#include "game/battle/GameBase.h"
#include "game/battle/abilities/AbilityFactory.h"
#include "game/battle_ui/BattleDriveFixture.h"
#include "game/battle_ui/ComebackForm.h"
#include "game/battle_ui/GameEndForm.h"
#include "game/battle_ui/PauseForm.h"
#include "game/battle_ui/PopupSupport.h"
#include "game/battle_ui/SettingForm.h"
#include "game/battle_ui/UpgradeForm.h"
#include "game/data/DRAbility.h"
#include "game/menus/main/MainForm.h"
#include "game/menus/reward/AcquireItemForm.h"
#include "game/shell/GameEntry.h"
#include "game/shell/procedures/ProcedureGame.h"
#include "game/shell/procedures/ProcedureMain.h"
#include "game/shell/procedures/ProcedurePreload.h"
#include "game/shell/procedures/Procedures.h"
#include "game/ui_base/UIExtension.h"
#include "sdk/DesktopHost.h"
#include "sdk/FrameworkBackends.h"
#include "sdk/QuorloSdk.h"

namespace ashgrave {
namespace {

namespace fs = std::filesystem;

class PopupDriveTest : public testing_boot::BattleDriveFixture {
 protected:
  // The same offers at every run, so the pictures compare.
  void Boot(fw::Language language) {
    BootGame(language, {}, "ashgrave-popups", &seeded_);
    SetDrawing(false);  // only the saved frames are drawn
  }
  // Rounds played by touch from a backpack phase: its offers placed, then the wave; false when the
  // battle ended or the hero fell instead.
  bool PlayRounds(int count) {
    for (int i = 0; i < count; ++i) {
      PlaceOffers();
      if (PlayWave() != WaveEnd::NextBackpackPhase) return false;
      WaitForAdvertisement();
    }
    return true;
  }

  void Shot(const std::string& name) { SaveFrame("popups-" + language_ + "-" + name); }

  void ClickForm(EnumUIForm id, const std::string& path) {
    VGuiForm* form = UIExtension::GetUIForm(id);
    ASSERT_NE(form, nullptr);
    Click(Find(form->gameObject(), path));
  }

  bool MenuShown() {
    MainForm* form = UIExtension::GetUIForm<MainForm>(EnumUIForm::MainForm);
    return form && form->AssetsLoaded() && !UIExtension::HasLoadingForm();
  }
  bool BattleShown() {
    GameBase* game = ProcedureGame::CurrentGame();
    VGuiForm* form = UIExtension::GetUIForm(EnumUIForm::GameForm);
    return game && game->GetState() == GameStates::Running && form && form->AssetsLoaded() &&
           !UIExtension::HasLoadingForm();
  }

  std::string language_;
};

// Both languages walk the same path.
class PopupDriveLanguages : public PopupDriveTest, public ::testing::WithParamInterface<fw::Language> {};

TEST_P(PopupDriveLanguages, ANewPlayerSeesEveryBattlePopup) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  language_ = GetParam() == fw::Language::English ? "en" : "zh";
  Boot(GetParam());
  ASSERT_TRUE(RunUntil([this] { return BattleShown(); }, 1200)) << "the first battle never showed";
  Tick(30);
  GameBase& game = *ProcedureGame::CurrentGame();

  // Two levels at once: a choice, then a fresh one.
  const int level = game.GetExpCounter().currentLevel;
  // The experience of two levels, found on a copy of the counter.
  int exp = 1;
  for (ExpCounter probe = game.GetExpCounter(); probe.AddExp(exp) < 2; probe = game.GetExpCounter()) ++exp;
  game.AddExp(exp);
  auto* upgrade = Shown<UpgradeForm>(EnumUIForm::UpgradeForm);
  ASSERT_NE(upgrade, nullptr);
  Tick(60);
  EXPECT_EQ(upgrade->RemainUpgrade(), 2);
  EXPECT_EQ(GameEntry::Base()->GameSpeed(), 0.0f);
  Shot("1-level-up");
  Click(upgrade->Frames()[MakeableCard(*upgrade)]->gameObject(), 70);
  ASSERT_TRUE(UIExtension::HasUIForm(EnumUIForm::UpgradeForm)) << "a second choice is pending";
  EXPECT_EQ(upgrade->RemainUpgrade(), 1);
  Tick(40);  // the fresh offer's cards grow in first
  Shot("2-level-up-second");
  Click(upgrade->Frames()[MakeableCard(*upgrade)]->gameObject(), 70);
  EXPECT_EQ(upgrade->RemainUpgrade(), 0);
  EXPECT_FALSE(UIExtension::HasUIForm(EnumUIForm::UpgradeForm));
  EXPECT_EQ(game.GetExpCounter().currentLevel, level + 2);
  ASSERT_FALSE(game.AcquiredAbilityIds().empty());
  EXPECT_EQ(GameEntry::Base()->GameSpeed(), 1.0f);

  // Three rounds complete the pause tutorial; then the battle form's pause button opens the pause
  // form, and from it the settings.
  ASSERT_TRUE(PlayRounds(3));
  ASSERT_EQ(game.Round(), 4);
  WaitForStillButton(Form()->PauseButton());
  Click(Form()->PauseButton(), 10);
  auto* pause = Shown<PauseForm>(EnumUIForm::PauseForm);
  ASSERT_NE(pause, nullptr);
  Tick(40);
  EXPECT_EQ(GameEntry::Base()->GameSpeed(), 0.0f);
  ASSERT_FALSE(pause->ActiveItems().empty());
  Click(pause->ActiveItems()[0]->gameObject(), 10);
  EXPECT_TRUE(pause->InfoShown());
  Shot("3-pause");
  Click(Find(pause->gameObject(), "Popup/Setting"), 40);
  auto* setting = Shown<SettingForm>(EnumUIForm::SettingForm);
  ASSERT_NE(setting, nullptr);
  Tick(30);
  Click(setting->MusicSlider()->gameObject(), 10);
  EXPECT_NEAR(setting->MusicSlider()->value(), 0.5f, 0.05f) << "a press on the middle of the bar";
  Shot("4-settings");
  Click(Find(setting->gameObject(), "Popup/CloseButton"), 20);
  EXPECT_FALSE(UIExtension::HasUIForm(EnumUIForm::SettingForm));
  Click(Find(pause->gameObject(), "Popup/Buttons/Continue"), 20);
  EXPECT_FALSE(UIExtension::HasUIForm(EnumUIForm::PauseForm));
  EXPECT_EQ(GameEntry::Base()->GameSpeed(), 1.0f);

  // The hero dies: one revival is offered; the desktop host's video pays.
  game.GameOver();
  auto* comeback = Shown<ComebackForm>(EnumUIForm::ComebackForm);
  ASSERT_NE(comeback, nullptr);
  Tick(60);
  Shot("5-revive");
  Click(Find(comeback->gameObject(), "Popup/Revive"), 10);
  ASSERT_TRUE(RunUntil([] { return !UIExtension::HasUIForm(EnumUIForm::ComebackForm); }, 600));
  EXPECT_EQ(game.GetState(), GameStates::Running);

  // The second death is the loss.
  game.GameOver();
  auto* end = Shown<GameEndForm>(EnumUIForm::GameEndForm);
  ASSERT_NE(end, nullptr);
  Tick(60);
  EXPECT_FALSE(end->Win());
  Shot("6-defeat");
  Click(Find(end->gameObject(), "Popup/Buttons/Confirm"), 10);
  ASSERT_TRUE(RunUntil([this] { return MenuShown(); }, 1200)) << "the menu after the loss";
  Tick(30);

  // Level 1 again from the level select, every round played, then the win and its double reward.
  Click(Find(UIExtension::GetUIForm(EnumUIForm::MainForm)->gameObject(), "Panels/BattlePanel/Buttons/Play"), 10);
  ASSERT_TRUE(RunUntil([this] { return BattleShown() && InBackpackPhase(); }, 1200)) << "the second battle";
  GameBase& second = *ProcedureGame::CurrentGame();
  const int rounds = second.RoundMax();
  EXPECT_FALSE(PlayRounds(rounds)) << "the last round ends the battle";
  ASSERT_EQ(second.GetState(), GameStates::GameOver);
  EXPECT_EQ(second.Round(), rounds + 1) << "every round was passed";
  end = Shown<GameEndForm>(EnumUIForm::GameEndForm);
  ASSERT_NE(end, nullptr);
  Tick(60);
  EXPECT_TRUE(end->Win());
  // The end form's interstitial plays first; no video is ready until it has ended.
  WaitForAdvertisement();
  Tick(60);
  Shot("7-victory");
  Click(Find(end->gameObject(), "Popup/Buttons/DoubleGain"), 10);
  AcquireItemForm* reward = nullptr;
  ASSERT_TRUE(RunUntil([&] {
    reward = UIExtension::GetUIForm<AcquireItemForm>(EnumUIForm::AcquireItemForm);
    return reward && reward->AssetsLoaded();
  })) << "the video's reward form";
  Tick(60);
  Shot("8-double-reward");
  Click(reward->CloseButton()->gameObject(), 60);
  EXPECT_TRUE(RunUntil([this] { return MenuShown(); }, 1200)) << "home after the double reward";
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, PopupDriveLanguages,
                         ::testing::Values(fw::Language::English, fw::Language::ChineseSimplified));

}  // namespace
}  // namespace ashgrave
