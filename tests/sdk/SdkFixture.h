/*
 * Gives each SDK test a Platform whose backends are members of the fixture, so a test can steer
 * them directly and read back what they recorded. SetUp resets the layer's statics and then
 * installs the backends; tests pick a channel with UseChannel and move time with Frame. Platform
 * receives plain pointers to the members, which is why TearDown empties it before the fixture is
 * destroyed. A derived fixture that overrides SetUp or TearDown has to call the ones here.
 */
#pragma once
// The SDK layer's test bench: in-memory backends, a recording log, a scripted host and a dispatcher
// ticked by hand, with every static of the layer reset around each test.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "sdk/ADListener.h"
#include "sdk/AppConfig.h"
#include "sdk/Dispatcher.h"
#include "sdk/HttpApi.h"
#include "sdk/NullBackends.h"
#include "sdk/PellSDKInterface.h"
#include "sdk/PellSDKManager.h"
#include "sdk/Platform.h"
#include "sdk/QuorloSdk.h"
#include "sdk/ScriptedHost.h"
#include "sdk/ToastGUI.h"

namespace quorlo::testing {

class RecordingLog final : public ILog {
 public:
  struct Line {
    SdkLogLevel level;
    std::string text;
  };
  // The text is copied, since a view need not outlive the call.
  void Write(SdkLogLevel level, std::string_view text) override { lines.push_back({level, std::string(text)}); }
  // Counts lines, not occurrences: two hits in one line count once, and an empty part matches each
  // line.
  int Count(std::string_view part) const {
    int n = 0;
    for (const auto& l : lines)
      if (l.text.find(part) != std::string::npos) ++n;
    return n;
  }
  int Count(SdkLogLevel level, std::string_view part) const {
    int n = 0;
    for (const auto& l : lines)
      if (l.level == level && l.text.find(part) != std::string::npos) ++n;
    return n;
  }
  bool Has(std::string_view part) const { return Count(part) > 0; }
  // Whether any line holds `part` anywhere (for checks that something never reaches the log).
  bool Mentions(std::string_view part) const { return Has(part); }
  std::vector<Line> lines;
};

inline void ResetSdkStatics() {
  QuorloSdk::SetInstanceNull();
  QuorloSdk::LOG_MODE = false;
  QuorloSdk::UserPropertyIsEnable = true;
  QuorloSdk::OnVideoRewardSuccessEvent().Clear();
  AppConfig::SetAsset(std::nullopt);
  QlinkChannels::SetAsset(std::nullopt);
  HttpApi::ResetCache();
  HttpApi::SetEndpoints({});
  ToastGUI::ResetInstance();
  // Assigned in place, so just the state goes back to that of a newly built object.
  ToastMgr::Instance() = ToastMgr{};
  GameSetting::Instance() = GameSetting{};
  for (ADResultHandler* h :
       {&QuorloADListener::BannerHandler(), &QuorloADListener::VideoHandler(), &QuorloADListener::InterHandler(),
        &QuorloADListener::BigNativeHandler(), &QuorloADListener::FloatIconHandler()})
    h->ClearListeners();
}

class SdkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSdkStatics();
    Install();
  }
  void TearDown() override {
    ResetSdkStatics();
    // Drops queued actions, whose captures may refer to locals of the test body that has already
    // returned.
    dispatcher.Clear();
    Platform::Set({});
  }

  void Install() {
    Backends b;
    b.log = &log;
    b.http = &http;
    b.preferences = &prefs;
    b.dispatcher = &dispatcher;
    b.device = &device;
    b.toastGui = &gui;
    b.host = &host;
    Platform::Set(b);
  }

  // The whole asset is replaced, so settings other than these two return to the defaults of a new
  // AppConfigAsset.
  static void UseChannel(AppChannel channel, BuildType type = BuildType::Release) {
    AppConfigAsset asset;
    asset.CHANNEL = channel;
    asset.BUILD_TYPE = type;
    AppConfig::SetAsset(asset);
  }

  // One frame of `scaled` game seconds and `unscaled` real seconds.
  void Frame(double scaled, double unscaled) { dispatcher.Tick(scaled, unscaled); }
  // Frames(5, 0.016, 0.016) makes five separate ticks, 0.08 seconds on both clocks in total.
  void Frames(int count, double scaled, double unscaled) {
    for (int i = 0; i < count; ++i) Frame(scaled, unscaled);
  }

  RecordingLog log;
  NullHttp http;
  MemoryPreferences prefs;
  Dispatcher dispatcher;
  NullDevice device;
  NullToastGui gui;
  ScriptedHost host;
};

}  // namespace quorlo::testing
