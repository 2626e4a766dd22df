/*
 * Connects the SDK layer's log, HTTP, preferences, device and toast interfaces to the engine and
 * framework. FrameworkBackends owns one of each and Get hands out plain pointers to them, so it
 * has to stay alive while they are installed. In each frame DispatchService ticks the dispatcher
 * and then the toast's timer. The toast is drawn by the renderer's painter or, failing that, by
 * ToastDrawService; both look at paintedFrame_ so that it happens once per frame.
 */
#include "sdk/FrameworkBackends.h"

#include <ctime>
#include <random>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/ScreenGui.h"
#include "engine/Window.h"
#include "framework/SettingComponent.h"
#include "framework/WebRequestComponent.h"
#include "sdk/SdkText.h"
#include "sdk/ToastGUI.h"

namespace quorlo {

void EngineLog::Write(SdkLogLevel level, std::string_view text) {
  switch (level) {
    case SdkLogLevel::Debug:
      eng::log::Write(eng::LogLevel::Debug, text);
      break;
    case SdkLogLevel::Info:
      eng::log::Write(eng::LogLevel::Info, text);
      break;
    case SdkLogLevel::Warning:
      eng::log::Write(eng::LogLevel::Warning, text);
      break;
    case SdkLogLevel::Error:
      eng::log::Write(eng::LogLevel::Error, text);
      break;
  }
}

// Translates the request into framework options and returns the framework's id, which is what
// Cancel expects. The callback is copied into both handlers, since either may be the one that
// runs.
int WebRequestHttp::Send(HttpRequest request, Done done) {
  fw::WebRequestOptions options;
  options.Method = request.method == HttpMethod::Post ? fw::WebRequestMethod::Post : fw::WebRequestMethod::Get;
  options.Body = std::move(request.body);
  options.Headers = std::move(request.headers);
  // Zero or a negative timeout keeps the framework's own default.
  if (request.timeoutSeconds > 0) options.TimeoutSeconds = request.timeoutSeconds;
  options.OnSuccess = [done](const fw::WebRequestSuccessEventArgs& e) {
    HttpResponse response;
    response.ok = true;
    response.status = e.ResponseCode;
    response.body.assign(e.WebResponseBytes.begin(), e.WebResponseBytes.end());
    response.headers = e.ResponseHeaders.Items;
    if (done) done(response);
  };
  options.OnFailure = [done](const fw::WebRequestFailureEventArgs& e) {
    HttpResponse response;
    response.status = e.ResponseCode;
    response.error = e.ErrorMessage;
    if (done) done(response);
  };
  return web_.AddWebRequest(request.url, std::move(options));
}

bool WebRequestHttp::Cancel(int id) { return web_.RemoveWebRequest(id); }

bool SettingPreferences::HasKey(std::string_view key) const { return settings_.HasSetting(key); }

std::string SettingPreferences::GetString(std::string_view key, std::string_view defaultValue) const {
  return settings_.GetString(key, defaultValue);
}

// Success is judged by reading the value back: a refused write over an older, different value
// returns false. Nothing is saved here; that takes a call to Save.
bool SettingPreferences::SetString(std::string_view key, std::string_view value) {
  settings_.SetString(key, value);
  // The store refuses, and logs, texts it can not keep.
  return settings_.HasSetting(key) && settings_.GetString(key) == value;
}

bool SettingPreferences::Save() { return settings_.Save(); }

// Looks in memory first, then in the preferences, and only then makes a new identifier. If saving
// fails, the new one still serves for this object's lifetime, but a later run would make another.
std::string EngineDevice::DeviceUniqueIdentifier() const {
  if (!uniqueId_.empty()) return uniqueId_;
  uniqueId_ = preferences_.GetString(kUniqueIdKey, "");
  if (uniqueId_.empty()) {
    // A random identifier of this installation; nothing about the machine goes into it.
    std::random_device device;
    static const char kHex[] = "0123456789abcdef";
    // Each character takes the low four bits of one random number, so 0x2B gives 11, which is 'b';
    // 32 of them carry 128 bits.
    for (int i = 0; i < 32; ++i) uniqueId_.push_back(kHex[device() & 15]);
    if (!preferences_.SetString(kUniqueIdKey, uniqueId_) || !preferences_.Save())
      eng::log::Warning("[EngineDevice] the installation's identifier could not be saved");
  }
  return uniqueId_;
}

// The offset in force now, daylight saving included: two hours east of UTC is 7200 seconds, so
// 7200000. If the local time can not be had, the answer is 0, the same as UTC.
std::int64_t EngineDevice::LocalOffsetMs() const {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (!localtime_r(&now, &local)) return 0;
  return static_cast<std::int64_t>(local.tm_gmtoff) * 1000;
}

// A missing renderer, a missing window and a width of zero all fall back to the set size. Height
// is decided separately.
int EngineDevice::ScreenWidth() const {
  const eng::Window* window = renderer_ ? renderer_->window() : nullptr;
  return window && window->width() > 0 ? window->width() : screenWidth_;
}

int EngineDevice::ScreenHeight() const {
  const eng::Window* window = renderer_ ? renderer_->window() : nullptr;
  return window && window->height() > 0 ? window->height() : screenHeight_;
}

GuiSize EngineToastGui::MeasureText(std::string_view text, int fontSize) {
  const eng::Vector2 size = eng::ScreenGui::MeasureText(text, fontSize);
  return {size.x + 2 * kPadding, size.y + 2 * kPadding};
}

void EngineToastGui::DrawBackground(const GuiRect& rect) {
  if (screen_) screen_->FillRect({rect.x, rect.y, rect.width, rect.height}, kBackground, kCornerRadius);
}

// Frame numbers tell a continuing toast from a new one. Drawn in frames 10, 11 and 12 it is logged
// at 10 only; drawn again at 14 it is logged again, as 14 > 12 + 1. The initial lastFrame_ of -2
// lets even frame 0 log.
void EngineToastGui::DrawLabel(const GuiRect& rect, std::string_view text, int fontSize) {
  const std::int64_t frame = engine_.GetTime().frameCount;
  // A toast drawn on this frame or the previous one is the same one still showing.
  if (frame > lastFrame_ + 1 || text != lastText_) eng::log::Info("[Toast] " + text::Shorten(text, 200));
  // Updated on every draw, with or without a screen; otherwise a toast still showing would be
  // logged each frame.
  lastFrame_ = frame;
  lastText_ = std::string(text);
  if (screen_) screen_->DrawText({rect.x, rect.y, rect.width, rect.height}, text, fontSize, kText);
}

class FrameworkBackends::DispatchService final : public eng::FrameService {
 public:
  explicit DispatchService(Dispatcher& dispatcher) : dispatcher_(dispatcher) {}
  void Tick(const eng::Time& time) override {
    dispatcher_.Tick(time.deltaTime, time.unscaledDeltaTime);
    // Unscaled time keeps the toast running out while the game is paused with a time scale of 0.
    if (ToastGUI::HasInstance()) ToastGUI::Instance().Update(time.unscaledDeltaTime);
  }
  std::string_view ServiceName() const override { return "QuorloDispatcher"; }

 private:
  Dispatcher& dispatcher_;
};

// Without a window to draw in, the toast still runs its draw step (which logs it).
class FrameworkBackends::ToastDrawService final : public eng::FrameService {
 public:
  // Keeps a reference, not a copy, so each Tick sees the frame number the painter last wrote.
  explicit ToastDrawService(const std::int64_t& paintedFrame) : paintedFrame_(paintedFrame) {}
  void Tick(const eng::Time& time) override {
    if (paintedFrame_ != time.frameCount && ToastGUI::HasInstance()) ToastGUI::Instance().OnGUI();
  }
  std::string_view ServiceName() const override { return "QuorloToast"; }

 private:
  const std::int64_t& paintedFrame_;
};

// The members are built in the order of their declaration, so preferences_ exists before device_
// and dispatcher_ before its service. The engine gets raw pointers; the unique_ptrs keep
// ownership.
FrameworkBackends::FrameworkBackends(eng::Engine& engine, fw::WebRequestComponent& web, fw::SettingComponent& settings,
                                     std::filesystem::path dataFolder)
    : engine_(engine),
      http_(web),
      preferences_(settings),
      device_(engine, preferences_, std::move(dataFolder)),
      toastGui_(engine),
      dispatchService_(std::make_unique<DispatchService>(dispatcher_)),
      toastService_(std::make_unique<ToastDrawService>(paintedFrame_)) {
  engine_.AddService(eng::FramePhase::Services, kDispatcherOrder, dispatchService_.get());
  engine_.AddService(eng::FramePhase::Draw, 1000, toastService_.get());
}

// The painter goes first because it captures this, and the services leave the engine before their
// unique_ptrs free them. The empty Set then drops the pointers Get handed out.
FrameworkBackends::~FrameworkBackends() {
  SetRenderer(nullptr);
  engine_.RemoveService(dispatchService_.get());
  engine_.RemoveService(toastService_.get());
  Platform::Set({});
}

void FrameworkBackends::SetRenderer(eng::Renderer* renderer) {
  if (renderer_) renderer_->RemoveScreenPainter(painterId_);
  renderer_ = renderer;
  painterId_ = 0;
  device_.SetRenderer(renderer);
  if (!renderer_) return;
  painterId_ = renderer_->AddScreenPainter([this](eng::ScreenGui& screen) {
    // Marked even when there is no toast, so the Draw service has nothing to repeat in this frame.
    paintedFrame_ = engine_.GetTime().frameCount;
    if (!ToastGUI::HasInstance()) return;
    toastGui_.SetScreen(&screen);
    ToastGUI::Instance().OnGUI();
    // The screen is lent for this call only; cleared, later draws can still log but not paint.
    toastGui_.SetScreen(nullptr);
  });
}

// The host is copied as it is now, so one given to SetHost later needs another Install.
Backends FrameworkBackends::Get() {
  Backends b;
  b.log = &log_;
  b.http = &http_;
  b.preferences = &preferences_;
  b.dispatcher = &dispatcher_;
  b.device = &device_;
  b.toastGui = &toastGui_;
  b.host = host_;
  return b;
}

bool EngineDevice::BackKeyDown() const {
  const eng::Input* input = eng::Input::Current();
  return input && input->GetKeyDown(eng::KeyCode::Escape);
}

}  // namespace quorlo
