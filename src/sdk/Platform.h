#pragma once
// What the SDK layer needs from the machine it runs on, as small interfaces of its own. The app
// implements them over the engine and the framework (FrameworkBackends.h); tests use the null and
// scripted ones. Everything is called on the main thread, except IDispatcher::Post.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorlo {

class HostActivity;

enum class SdkLogLevel { Debug = 0, Info, Warning, Error };

class ILog {
 public:
  virtual ~ILog() = default;
  virtual void Write(SdkLogLevel level, std::string_view text) = 0;
};

using HttpHeaderList = std::vector<std::pair<std::string, std::string>>;

enum class HttpMethod { Get = 0, Post };

struct HttpRequest {
  HttpMethod method = HttpMethod::Get;
  std::string url;
  std::string body;  // POST only
  HttpHeaderList headers;
  float timeoutSeconds = 0;  // 0: the backend's own limit
};

struct HttpResponse {
  bool ok = false;  // an answer with a 2xx status
  long status = 0;  // 0 when no answer came
  std::string body;
  HttpHeaderList headers;
  std::string error;  // why it failed
};

// Completions come from the frame loop, never from inside Send.
class IHttp {
 public:
  virtual ~IHttp() = default;
  using Done = std::function<void(const HttpResponse&)>;
  virtual int Send(HttpRequest request, Done done) = 0;
  // No completion follows a cancelled request.
  virtual bool Cancel(int id) = 0;
};

// Text values by key; changes reach the disk on Save.
class IPreferences {
 public:
  virtual ~IPreferences() = default;
  virtual bool HasKey(std::string_view key) const = 0;
  virtual std::string GetString(std::string_view key, std::string_view defaultValue = {}) const = 0;
  virtual bool SetString(std::string_view key, std::string_view value) = 0;
  virtual bool Save() = 0;
};

enum class DelayClock { Scaled = 0, Unscaled };

// Runs actions on the main thread once per frame.
class IDispatcher {
 public:
  virtual ~IDispatcher() = default;
  // Any thread: runs `action` in the next frame.
  virtual void Post(std::function<void()> action) = 0;
  // Main thread: runs `action` once `seconds` of game time (scaled) or real frame time (unscaled)
  // have passed, counted from the next frame. Answers an id for Cancel.
  virtual int Delay(double seconds, DelayClock clock, std::function<void()> action) = 0;
  virtual bool Cancel(int id) = 0;
};

enum class DevicePlatform { Desktop = 0, Android, IPhone };

class IDevice {
 public:
  virtual ~IDevice() = default;
  virtual DevicePlatform Platform() const = 0;
  virtual std::filesystem::path PersistentDataPath() const = 0;
  // Stable for this installation; empty when unknown.
  virtual std::string DeviceUniqueIdentifier() const = 0;
  virtual float GetTimeScale() const = 0;
  virtual void SetTimeScale(float scale) = 0;
  virtual int ScreenWidth() const = 0;
  virtual int ScreenHeight() const = 0;
  virtual bool IsInternetReachable() const = 0;
  virtual std::int64_t UtcNowMs() const = 0;
  // Local time minus UTC, now.
  virtual std::int64_t LocalOffsetMs() const = 0;
  // The back key (Escape in the window) went down this frame.
  virtual bool BackKeyDown() const { return false; }
  virtual void Quit() = 0;
};

struct GuiRect {
  float x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const GuiRect&, const GuiRect&) = default;
};

struct GuiSize {
  float width = 0, height = 0;
};

// The immediate-mode on-screen GUI the fallback toast draws with.
class IToastGui {
 public:
  virtual ~IToastGui() = default;
  virtual GuiSize MeasureText(std::string_view text, int fontSize) = 0;
  virtual int GetDepth() const = 0;
  virtual void SetDepth(int depth) = 0;
  virtual void DrawBackground(const GuiRect& rect) = 0;
  virtual void DrawLabel(const GuiRect& rect, std::string_view text, int fontSize) = 0;
};

// The backends in use. A null member is replaced by a harmless stand-in (see Platform::Set).
struct Backends {
  ILog* log = nullptr;
  IHttp* http = nullptr;
  IPreferences* preferences = nullptr;
  IDispatcher* dispatcher = nullptr;
  IDevice* device = nullptr;
  IToastGui* toastGui = nullptr;
  HostActivity* host = nullptr;
};

// The process-wide backends, read by every part of the layer when it acts.
class Platform {
 public:
  static void Set(const Backends& backends);
  static ILog& Log();
  static IHttp& Http();
  static IPreferences& Preferences();
  static IDispatcher& Dispatcher();
  static IDevice& Device();
  static IToastGui& ToastGui();
  // Absent when no host application stands behind this build.
  static HostActivity* Host();

  static void Info(std::string_view text) { Log().Write(SdkLogLevel::Info, text); }
  static void Warning(std::string_view text) { Log().Write(SdkLogLevel::Warning, text); }
  static void Error(std::string_view text) { Log().Write(SdkLogLevel::Error, text); }
};

}  // namespace quorlo
