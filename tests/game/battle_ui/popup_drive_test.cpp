// The real game wired as the app wires it, drawn offscreen, for a new player sent straight into
// level 1: a level-up choice, the pause form and its settings, a revival offer, and the battle's end
// after a loss and after a win, all driven by scripted clicks. The battle itself is moved on through
// its own operations where no button exists yet (experience, the hero's death, the rounds). Every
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
#include "game/battle/GameBase.h"
#include "game/battle/abilities/AbilityFactory.h"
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

constexpr float kStep = 1.0f / 60.0f;

fs::path BuildDir() { return fs::read_symlink("/proc/self/exe").parent_path().parent_path(); }

// A new player: the game goes straight into level 1. Network time is off, as in every test run of the
// game.
void WriteSettings(const fs::path& dir) {
  fs::create_directories(dir);
  nlohmann::json settings = {{"NetworkTime.PublicSiteUrl", ""}, {"NetworkTime.ServerInfoUrl", ""}};
  std::ofstream(dir / "settings.json") << settings.dump(2);
}

class PopupDriveTest : public ::testing::Test {
 protected:
  void Boot(fw::Language language) {
    std::string pattern = (fs::temp_directory_path() / "ashgrave-popups-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    WriteSettings(dir_);
    window_ = eng::Window::OpenOffscreen(1080, 1920);
    ASSERT_NE(window_, nullptr);
    engine_.emplace(&clock_);
    // The same offers at every run, so the pictures compare.
    engine_->SetRandom(&seeded_);
    eng::RegisterWidgets();
    engine_->GetScreen().SetSizeSource([this] { return std::pair{window_->width(), window_->height()}; });
    engine_->AddService(eng::FramePhase::Input, 0, &input_);
    eventSystem_.emplace(engine_->GetScene(), input_);
    engine_->AddService(eng::FramePhase::Update, -10, &*eventSystem_);
    engine_->AddService(eng::FramePhase::Services, fw::ServiceOrder::Tween, &tweens_);
    renderer_.emplace(engine_->GetScene(), window_.get());
    engine_->AddService(eng::FramePhase::Draw, 0, &*renderer_);
    fw::FrameworkOptions options;
    options.dataDir = dir_;
    options.contentDir = BuildDir() / "content";
    options.audioOutput = false;
    framework_.emplace(*engine_, options);
    framework_->Localization().SetSystemLanguageOverride(language);
    backends_.emplace(*engine_, framework_->WebRequest(), framework_->Setting(), dir_);
    host_.emplace(dir_, backends_->GetDispatcher());
    backends_->SetHost(&*host_);
    backends_->SetRenderer(&*renderer_);
    backends_->Install();
    ProcedurePreload::Services services;
    services.initSdk = [](std::function<void()> ok, std::function<void()> fail) {
      quorlo::QuorloSdk::Instance().InitSdk(std::move(ok), std::move(fail));
    };
    services.login = [](std::function<void()> ok, std::function<void()> fail) {
      quorlo::QuorloSdk::Instance().Login(std::move(ok), std::move(fail));
    };
    ProcedurePreload::SetServices(services);
    GameEntry::Start(*engine_, *framework_);
    framework_->Procedure().Initialize(MakeProcedures(), EntranceProcedure());
    framework_->Procedure().StartProcedure();
    booted_ = true;
  }

  void TearDown() override {
    if (booted_) {
      framework_->Procedure().Shutdown();
      GameEntry::Shutdown();
      quorlo::QuorloSdk::SetInstanceNull();
      engine_->RemoveService(&*renderer_);
      engine_->RemoveService(&tweens_);
      engine_->RemoveService(&*eventSystem_);
      engine_->RemoveService(&input_);
    }
    std::error_code ec;
    if (!dir_.empty()) fs::remove_all(dir_, ec);
  }

  void Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      clock_.AdvanceSeconds(kStep);
      engine_->Tick(kStep);
    }
  }
  bool RunUntil(const std::function<bool()>& done, int limit = 900) {
    for (int i = 0; i < limit; ++i) {
      Tick();
      if (done()) return true;
    }
    return false;
  }
  void Shot(const std::string& name) {
    const fs::path path =
        fs::read_symlink("/proc/self/exe").parent_path() / ("popups-" + language_ + "-" + name + ".png");
    EXPECT_TRUE(window_->SaveScreenshot(path.string())) << path;
  }

  eng::GameObject* Find(eng::GameObject* root, const std::string& path) {
    eng::Transform* t = root ? root->transform()->Find(path) : nullptr;
    return t ? t->gameObject() : nullptr;
  }
  // A press and a release on the middle of the object, then time for forms and tweens.
  void Click(eng::GameObject* object, int settle = 40) {
    ASSERT_NE(object, nullptr);
    const eng::Canvas* canvas = object->GetComponentInParent<eng::Canvas>();
    ASSERT_NE(canvas, nullptr);
    const eng::Rect r = object->rectTransform()->rect();
    const eng::Vector3 pivot = object->transform()->position();
    const eng::Vector2 pivotRatio = object->rectTransform()->pivot();
    const eng::Vector2 centre{pivot.x + r.width * (0.5f - pivotRatio.x), pivot.y + r.height * (0.5f - pivotRatio.y)};
    const eng::Vector2 pixel = canvas->WorldToScreen(centre);
    input_.PushMouseButton(pixel.x, pixel.y, true);
    Tick();
    input_.PushMouseButton(pixel.x, pixel.y, false);
    Tick(settle);
  }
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
  template <class T>
  T* Shown(EnumUIForm id) {
    T* form = nullptr;
    RunUntil(
        [&] {
          form = UIExtension::GetUIForm<T>(id);
          return form && form->AssetsLoaded();
        },
        300);
    return form;
  }

  fs::path dir_;
  eng::ManualClock clock_{0, eng::SystemClock().UtcMs()};
  std::unique_ptr<eng::Window> window_;
  std::optional<eng::Engine> engine_;
  eng::Input input_;
  std::optional<eng::EventSystem> eventSystem_;
  eng::TweenManager tweens_;
  std::optional<eng::Renderer> renderer_;
  std::optional<fw::Framework> framework_;
  std::optional<quorlo::FrameworkBackends> backends_;
  std::optional<quorlo::DesktopHost> host_;
  eng::SeededRandom seeded_{20261227};
  bool booted_ = false;
  std::string language_;
};

// The first offered card whose ability this build can make (item abilities may have no class yet).
size_t MakeableCard(const UpgradeForm& form) {
  for (size_t i = 0; i < form.Abilities().size(); ++i)
    if (const DRAbility* row = PopupSupport::AbilityRow(form.Abilities()[i]); row && AbilityFactory::GetAbility(*row))
      return i;
  return 0;
}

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

  // The pause form (the battle form's pause button comes with the battle form) and its settings.
  UIExtension::OpenUIForm(EnumUIForm::PauseForm);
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

  // Level 1 again from the level select: three rounds, then the win and its double reward.
  Click(Find(UIExtension::GetUIForm(EnumUIForm::MainForm)->gameObject(), "Panels/BattlePanel/Buttons/Play"), 10);
  ASSERT_TRUE(RunUntil([this] { return BattleShown(); }, 1200)) << "the second battle never showed";
  GameBase& second = *ProcedureGame::CurrentGame();
  for (int round = 0; round < 3; ++round) {
    second.StartBattle();
    Tick(150);
  }
  second.GameOver(true);
  end = Shown<GameEndForm>(EnumUIForm::GameEndForm);
  ASSERT_NE(end, nullptr);
  Tick(60);
  EXPECT_TRUE(end->Win());
  // The end form's interstitial plays first; no video is ready until it has ended.
  Tick(240);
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
