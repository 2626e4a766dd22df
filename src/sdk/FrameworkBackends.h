#pragma once
// The SDK layer's backends over the engine and the framework: HTTP over the web-request service,
// preferences over the settings store, the dispatcher and the toast run from the frame loop, the
// device over the engine, the log over eng::log, the toast drawn by the renderer. The app builds one,
// gives it a host and the renderer, and installs it.

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/Engine.h"
#include "engine/Math.h"
#include "sdk/Dispatcher.h"
#include "sdk/Platform.h"

namespace eng {
class Renderer;
class ScreenGui;
}  // namespace eng

namespace fw {
class SettingComponent;
class WebRequestComponent;
}  // namespace fw

namespace quorlo {

class EngineLog final : public ILog {
 public:
  void Write(SdkLogLevel level, std::string_view text) override;
};

class WebRequestHttp final : public IHttp {
 public:
  explicit WebRequestHttp(fw::WebRequestComponent& web) : web_(web) {}
  int Send(HttpRequest request, Done done) override;
  bool Cancel(int id) override;

 private:
  fw::WebRequestComponent& web_;
};

class SettingPreferences final : public IPreferences {
 public:
  explicit SettingPreferences(fw::SettingComponent& settings) : settings_(settings) {}
  bool HasKey(std::string_view key) const override;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
  bool SetString(std::string_view key, std::string_view value) override;
  bool Save() override;

 private:
  fw::SettingComponent& settings_;
};

class EngineDevice final : public IDevice {
 public:
  // The installation's identifier is kept under this preference key, made once at random.
  static constexpr std::string_view kUniqueIdKey = "QUORLO_SDK_DEVICE_UNIQUE_ID";

  EngineDevice(eng::Engine& engine, IPreferences& preferences, std::filesystem::path dataFolder)
      : engine_(engine), preferences_(preferences), folder_(std::move(dataFolder)) {}

  DevicePlatform Platform() const override { return DevicePlatform::Desktop; }
  std::filesystem::path PersistentDataPath() const override { return folder_; }
  std::string DeviceUniqueIdentifier() const override;
  float GetTimeScale() const override { return engine_.GetTime().timeScale; }
  void SetTimeScale(float scale) override { engine_.SetTimeScale(scale); }
  // The window's pixel size while there is one; the size set below otherwise.
  int ScreenWidth() const override;
  int ScreenHeight() const override;
  bool IsInternetReachable() const override { return true; }
  std::int64_t UtcNowMs() const override { return engine_.GetClock().UtcMs(); }
  std::int64_t LocalOffsetMs() const override;
  bool BackKeyDown() const override;
  void Quit() override { engine_.RequestQuit(); }

  void SetScreenSize(int width, int height) {
    screenWidth_ = width;
    screenHeight_ = height;
  }
  void SetRenderer(const eng::Renderer* renderer) { renderer_ = renderer; }

 private:
  eng::Engine& engine_;
  IPreferences& preferences_;
  std::filesystem::path folder_;
  const eng::Renderer* renderer_ = nullptr;
  int screenWidth_ = 1080;
  int screenHeight_ = 1920;
  mutable std::string uniqueId_;
};

// The toast over the engine's screen drawing: a dark translucent rounded box and white text, drawn
// while a screen is given (inside the renderer's frame). Each toast also goes to the log once when it
// appears, so headless runs show it too.
class EngineToastGui final : public IToastGui {
 public:
  static constexpr eng::Color kBackground{0x14 / 255.0f, 0x1A / 255.0f, 0x24 / 255.0f, 0.85f};
  static constexpr eng::Color kText = eng::Color::White();
  static constexpr float kCornerRadius = 16;
  // The label style's inner spacing on each side, part of the measured size.
  static constexpr float kPadding = 2;

  explicit EngineToastGui(const eng::Engine& engine) : engine_(engine) {}
  GuiSize MeasureText(std::string_view text, int fontSize) override;
  int GetDepth() const override { return depth_; }
  void SetDepth(int depth) override { depth_ = depth; }
  void DrawBackground(const GuiRect& rect) override;
  void DrawLabel(const GuiRect& rect, std::string_view text, int fontSize) override;

  // Where the draws go; null draws nothing.
  void SetScreen(eng::ScreenGui* screen) { screen_ = screen; }

 private:
  const eng::Engine& engine_;
  eng::ScreenGui* screen_ = nullptr;
  int depth_ = 0;
  std::int64_t lastFrame_ = -2;
  std::string lastText_;
};

class FrameworkBackends {
 public:
  // Services phase order of the dispatcher: after web requests, so their answers are seen in the frame.
  static constexpr int kDispatcherOrder = 750;

  FrameworkBackends(eng::Engine& engine, fw::WebRequestComponent& web, fw::SettingComponent& settings,
                    std::filesystem::path dataFolder);
  ~FrameworkBackends();
  FrameworkBackends(const FrameworkBackends&) = delete;
  FrameworkBackends& operator=(const FrameworkBackends&) = delete;

  Dispatcher& GetDispatcher() { return dispatcher_; }
  EngineDevice& Device() { return device_; }
  void SetHost(HostActivity* host) { host_ = host; }
  // The toast draws through this renderer's screen painters (and the device answers its window's
  // size); without one, or while it has no window, the toast is only logged. Null detaches; the
  // renderer must outlive these backends or be detached first.
  void SetRenderer(eng::Renderer* renderer);
  Backends Get();
  // Makes these the backends of the SDK layer.
  void Install() { Platform::Set(Get()); }

 private:
  class DispatchService;
  class ToastDrawService;

  eng::Engine& engine_;
  EngineLog log_;
  WebRequestHttp http_;
  SettingPreferences preferences_;
  Dispatcher dispatcher_;
  EngineDevice device_;
  EngineToastGui toastGui_;
  eng::Renderer* renderer_ = nullptr;
  int painterId_ = 0;
  // The frame the renderer last drew the toast in, so the Draw service does not do it again.
  std::int64_t paintedFrame_ = -1;
  HostActivity* host_ = nullptr;
  std::unique_ptr<eng::FrameService> dispatchService_;
  std::unique_ptr<eng::FrameService> toastService_;
};

}  // namespace quorlo
