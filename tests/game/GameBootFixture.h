#pragma once
// The real game wired as the app wires it (engine, framework, platform layer through the desktop
// host, procedures), drawn offscreen at 1080 x 1920 in a fresh data folder, on a manual clock.
// Network time is off, as in every test run of the game. Frames can be saved beside the test binary.

#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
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
#include "engine/Transform.h"
#include "engine/TweenManager.h"
#include "engine/UIEvents.h"
#include "engine/Window.h"
#include "framework/Framework.h"
#include "framework/LocalizationComponent.h"
#include "framework/ProcedureComponent.h"
#include "framework/ServiceOrder.h"
#include "game/backpack/GameKnapsack.h"
#include "game/backpack/GameKnapsackSlot.h"
#include "game/backpack/Item.h"
#include "game/shell/GameEntry.h"
#include "game/shell/procedures/ProcedurePreload.h"
#include "game/shell/procedures/Procedures.h"
#include "game/ui_base/UIExtension.h"
#include "game/util/DateTimeUtility.h"
#include "sdk/DesktopHost.h"
#include "sdk/FrameworkBackends.h"
#include "sdk/QuorloSdk.h"

namespace ashgrave::testing_boot {

namespace fs = std::filesystem;

class GameBootFixture : public ::testing::Test {
 protected:
  static constexpr float kStep = 1.0f / 60.0f;

  // `random`, when given, is the engine's random source.
  // `settings` are stored in the data folder's settings.json before the launch (the save records
  // live there too); the network-time addresses are switched off whatever they say.
  void BootGame(fw::Language language, nlohmann::json settings = nlohmann::json::object(),
                const std::string& folderPrefix = "ashgrave-game", eng::Random* random = nullptr) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    std::string pattern = (fs::temp_directory_path() / (folderPrefix + "-XXXXXX")).string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    settings["NetworkTime.PublicSiteUrl"] = "";
    settings["NetworkTime.ServerInfoUrl"] = "";
    std::ofstream(dir_ / "settings.json") << settings.dump(2);
    window_ = eng::Window::OpenOffscreen(1080, 1920);
    ASSERT_NE(window_, nullptr);
    engine_.emplace(&clock_);
    if (random) engine_->SetRandom(random);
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
    options.contentDir = BinaryDir().parent_path() / "content";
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
      // Forms still open close with the framework and may reach the platform layer, which would
      // make a fresh SDK instance without a host; the next test of this process would inherit it.
      framework_.reset();
      quorlo::QuorloSdk::SetInstanceNull();
      if (drawing_) engine_->RemoveService(&*renderer_);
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
  // Drawing every frame offscreen costs far more than the game's own work once a wave moves, so
  // long stretches of play can run undrawn; a saved frame is then drawn on its own.
  void SetDrawing(bool on) {
    if (on == drawing_) return;
    if (on)
      engine_->AddService(eng::FramePhase::Draw, 0, &*renderer_);
    else
      engine_->RemoveService(&*renderer_);
    drawing_ = on;
  }
  // The current frame as `<name>.png` beside the test binary.
  void SaveFrame(const std::string& name) {
    if (!drawing_) renderer_->Draw();
    const fs::path path = BinaryDir() / (name + ".png");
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
  // The form of this id once its assets have loaded, or null.
  template <class T>
  static T* Loaded(EnumUIForm id) {
    T* form = UIExtension::GetUIForm<T>(id);
    return form && form->AssetsLoaded() ? form : nullptr;
  }
  // Waits up to `frames` frames for the form of this id to be open and loaded.
  template <class T>
  T* Shown(EnumUIForm id, int frames = 300) {
    T* form = nullptr;
    RunUntil([&] { return (form = Loaded<T>(id)) != nullptr; }, frames);
    return form;
  }
  // A finger presses at `from` (screen pixels), moves to `to` over `frames` frames, lifts there and
  // waits `settle` frames.
  void Drag(eng::Vector2 from, eng::Vector2 to, int frames = 12, int settle = 30) {
    input_.PushMouseButton(from.x, from.y, true);
    Tick();
    for (int i = 1; i <= frames; ++i) {
      const eng::Vector2 p = from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames));
      input_.PushMouseMove(p.x, p.y);
      Tick();
    }
    input_.PushMouseButton(to.x, to.y, false);
    Tick(settle);
  }
  // Drags an item of the backpack by its box centre so that its anchor lands on the cell `anchor`.
  void DragItemToCell(const GameKnapsack& knapsack, const Item& item, Int2 anchor, int settle = 30) {
    // The tilt of an idle item turns its centre offset; the cells do not tilt.
    const eng::Vector2 origin = knapsack.SlotAt({0, 0})->transform()->position().xy();
    const eng::Vector2 offset =
        knapsack.WorldToScreen(origin + item.GetCenterOffset()) - knapsack.WorldToScreen(origin);
    const eng::Vector2 cell = knapsack.WorldToScreen(knapsack.SlotAt(anchor)->transform()->position().xy());
    Drag(knapsack.WorldToScreen(item.GetCenterPosition()), cell + offset, 12, settle);
  }
  template <class C>
  void Click(C* component, int settle = 40) {
    ASSERT_NE(component, nullptr);
    Click(component->gameObject(), settle);
  }
  static fs::path BinaryDir() { return fs::read_symlink("/proc/self/exe").parent_path(); }

  fs::path dir_;
  // Today's local noon: the day-based limits (sweeps, daily offers, free chests) never roll over to
  // the next day in the middle of a run, whenever the tests are started.
  static std::int64_t TodayNoonUtcMs() {
    constexpr std::int64_t kDayMs = 24LL * 60 * 60 * 1000;
    const std::int64_t now = eng::SystemClock().UtcMs();
    const std::int64_t offsetMs = std::int64_t{DateTimeUtility::UtcOffsetSeconds(now / 1000)} * 1000;
    return (now + offsetMs) / kDayMs * kDayMs + kDayMs / 2 - offsetMs;
  }
  eng::ManualClock clock_{0, TodayNoonUtcMs()};
  std::unique_ptr<eng::Window> window_;
  std::optional<eng::Engine> engine_;
  eng::Input input_;
  std::optional<eng::EventSystem> eventSystem_;
  eng::TweenManager tweens_;
  std::optional<eng::Renderer> renderer_;
  std::optional<fw::Framework> framework_;
  std::optional<quorlo::FrameworkBackends> backends_;
  std::optional<quorlo::DesktopHost> host_;
  bool booted_ = false;
  bool drawing_ = true;
};

}  // namespace ashgrave::testing_boot
