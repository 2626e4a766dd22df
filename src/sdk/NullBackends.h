#pragma once
// Harmless stand-ins for backends the app did not give: a log that drops lines, HTTP that fails every
// request on the next frame, preferences kept in memory, a device with a 1080 x 1920 screen.
// Tests use them as small fakes too.

#include <cstdint>
#include <map>
#include <string>

#include "sdk/Dispatcher.h"
#include "sdk/Platform.h"

namespace quorlo {

class NullLog final : public ILog {
 public:
  void Write(SdkLogLevel, std::string_view) override {}
};

class NullHttp final : public IHttp {
 public:
  int Send(HttpRequest request, Done done) override;
  bool Cancel(int id) override;

 private:
  std::map<int, bool> live_;
  int next_ = 1;
};

class MemoryPreferences final : public IPreferences {
 public:
  bool HasKey(std::string_view key) const override { return values_.find(key) != values_.end(); }
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
  bool SetString(std::string_view key, std::string_view value) override;
  bool Save() override {
    ++saves;
    return true;
  }
  void Remove(std::string_view key);

  int saves = 0;

 private:
  std::map<std::string, std::string, std::less<>> values_;
};

class NullDevice final : public IDevice {
 public:
  DevicePlatform Platform() const override { return platform; }
  std::filesystem::path PersistentDataPath() const override { return dataPath; }
  std::string DeviceUniqueIdentifier() const override { return uniqueId; }
  float GetTimeScale() const override { return timeScale; }
  void SetTimeScale(float scale) override { timeScale = scale < 0 ? 0 : scale; }
  int ScreenWidth() const override { return screenWidth; }
  int ScreenHeight() const override { return screenHeight; }
  bool IsInternetReachable() const override { return reachable; }
  std::int64_t UtcNowMs() const override { return utcMs; }
  std::int64_t LocalOffsetMs() const override { return localOffsetMs; }
  bool BackKeyDown() const override { return backKeyDown; }
  void Quit() override { ++quits; }

  DevicePlatform platform = DevicePlatform::Desktop;
  std::filesystem::path dataPath;
  std::string uniqueId;
  float timeScale = 1;
  int screenWidth = 1080;
  int screenHeight = 1920;
  bool reachable = true;
  std::int64_t utcMs = 1767225600000;  // 2026-01-01
  std::int64_t localOffsetMs = 0;
  int quits = 0;
  bool backKeyDown = false;
};

// Measures text as if every character were as wide as half the font size (a full size for
// characters outside ASCII) and draws nothing.
class NullToastGui final : public IToastGui {
 public:
  GuiSize MeasureText(std::string_view text, int fontSize) override;
  int GetDepth() const override { return depth_; }
  void SetDepth(int depth) override { depth_ = depth; }
  void DrawBackground(const GuiRect&) override {}
  void DrawLabel(const GuiRect&, std::string_view, int) override {}

 private:
  int depth_ = 0;
};

}  // namespace quorlo
