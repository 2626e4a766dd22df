#pragma once
// The game wired as the app wires it: engine, window (when asked), input, widgets' events, tweens,
// renderer, framework, the platform services through the desktop host, and the game's components,
// with the procedures started. Frames run on fixed steps of simulated time, as headless runs do, so
// every run takes the same frames and the benchmarks time only the work.

#include <SDL.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "engine/Canvas.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Renderer.h"
#include "engine/TweenManager.h"
#include "engine/UIEvents.h"
#include "engine/Window.h"
#include "framework/Framework.h"
#include "framework/ProcedureComponent.h"
#include "framework/ServiceOrder.h"
#include "game/shell/GameEntry.h"
#include "game/shell/procedures/ProcedureMain.h"
#include "game/shell/procedures/ProcedurePreload.h"
#include "game/shell/procedures/Procedures.h"
#include "sdk/DesktopHost.h"
#include "sdk/FrameworkBackends.h"
#include "sdk/QuorloSdk.h"

namespace bench {

class GameBoot {
 public:
  static constexpr float kFrameStep = 1.0f / 60.0f;

  // A window as the game opens it, on SDL's display-less video driver.
  static std::unique_ptr<eng::Window> OpenWindow() {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    return eng::Window::Open({});
  }

  // `window`, drawn every frame, may be null (headless).
  GameBoot(const std::filesystem::path& dataDir, const std::filesystem::path& contentDir,
           std::unique_ptr<eng::Window> window)
      : clock_(0, eng::SystemClock().UtcMs()), engine_(&clock_), window_(std::move(window)) {
    eng::RegisterWidgets();
    if (window_) engine_.GetScreen().SetSizeSource([this] { return std::pair{window_->width(), window_->height()}; });
    engine_.AddService(eng::FramePhase::Input, 0, &input_);
    eventSystem_.emplace(engine_.GetScene(), input_);
    engine_.AddService(eng::FramePhase::Update, -10, &*eventSystem_);
    engine_.AddService(eng::FramePhase::Services, fw::ServiceOrder::Tween, &tweens_);
    renderer_.emplace(engine_.GetScene(), window_.get());
    engine_.AddService(eng::FramePhase::Draw, 0, &*renderer_);

    fw::FrameworkOptions options;
    options.dataDir = dataDir;
    options.contentDir = contentDir;
    options.audioOutput = false;
    framework_.emplace(engine_, options);
    backends_.emplace(engine_, framework_->WebRequest(), framework_->Setting(), dataDir);
    host_.emplace(dataDir, backends_->GetDispatcher());
    backends_->SetHost(&*host_);
    backends_->SetRenderer(&*renderer_);
    backends_->Install();
    ashgrave::ProcedurePreload::Services services;
    services.initSdk = [](std::function<void()> ok, std::function<void()> fail) {
      quorlo::QuorloSdk::Instance().InitSdk(std::move(ok), std::move(fail));
    };
    services.login = [](std::function<void()> ok, std::function<void()> fail) {
      quorlo::QuorloSdk::Instance().Login(std::move(ok), std::move(fail));
    };
    ashgrave::ProcedurePreload::SetServices(services);
    ashgrave::GameEntry::Start(engine_, *framework_);
    framework_->Procedure().Initialize(ashgrave::MakeProcedures(), ashgrave::EntranceProcedure());
    framework_->Procedure().StartProcedure();
  }

  ~GameBoot() {
    framework_->Procedure().Shutdown();
    ashgrave::GameEntry::Shutdown();
    quorlo::QuorloSdk::SetInstanceNull();
    engine_.RemoveService(&*renderer_);
    engine_.RemoveService(&tweens_);
    engine_.RemoveService(&*eventSystem_);
    engine_.RemoveService(&input_);
  }
  GameBoot(const GameBoot&) = delete;
  GameBoot& operator=(const GameBoot&) = delete;

  void Tick() {
    clock_.AdvanceSeconds(kFrameStep);
    engine_.Tick(kFrameStep);
  }
  // Runs frames until `done` holds after one (at most `limit`); answers the frames run, absent when
  // the limit came first.
  template <class Done>
  std::optional<int> RunUntil(Done done, int limit = 600) {
    for (int frame = 1; frame <= limit; ++frame) {
      Tick();
      if (done()) return frame;
    }
    return std::nullopt;
  }

  bool InMainProcedure() {
    return dynamic_cast<ashgrave::ProcedureMain*>(framework_->Procedure().CurrentProcedure()) != nullptr;
  }

  eng::Engine& engine() { return engine_; }
  eng::Window* window() { return window_.get(); }
  eng::Renderer& renderer() { return *renderer_; }
  fw::Framework& framework() { return *framework_; }

 private:
  eng::ManualClock clock_;
  eng::Engine engine_;
  std::unique_ptr<eng::Window> window_;
  eng::Input input_;
  std::optional<eng::EventSystem> eventSystem_;
  eng::TweenManager tweens_;
  std::optional<eng::Renderer> renderer_;
  std::optional<fw::Framework> framework_;
  std::optional<quorlo::FrameworkBackends> backends_;
  std::optional<quorlo::DesktopHost> host_;
};

}  // namespace bench
