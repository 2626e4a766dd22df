/*
 * Calls that arrive through the SDK facade are answered from public flags and noted in public
 * vectors and counters, while callbacks are kept for the test to run or only noted as given. The
 * bench prepares the global SDK state first, and the adapter comes into being only with the
 * facade, at the latest on the first Probe() call. A test then sets flags and reads records
 * through that one reference. The backends are members of the bench, so the bench has to outlive
 * the SDK calls made in a test.
 */
#pragma once
// A channel adapter that records what the game's service helpers hand to the SDK and answers as a
// test tells it, bound to the channel OppoMini (which has no adapter of its own in this build), plus
// the bench that installs it: SDK statics reset, in-memory backends, a hand-ticked dispatcher and the
// entry switches at their defaults.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "game/services/AdHelper.h"
#include "game/shell/GameEntry.h"
#include "sdk/BaseSdk.h"
#include "sdk/QuorloSdk.h"
#include "sdk/SdkFixture.h"

namespace ashgrave::testing_services {

inline constexpr quorlo::AppChannel kProbeChannel = quorlo::AppChannel::OppoMini;

class SdkProbe final : public quorlo::BaseSdk {
 public:
  struct TrackCall {
    std::string eventName;
    quorlo::KVItems items;
    quorlo::EventLevel level;
  };

  void OnCreate() override {}
  // Success runs before this call returns, and an empty callback is tolerated. The failure
  // callback is never used.
  void InitSdk(quorlo::Action success, quorlo::Action) override {
    if (success) success();
  }
  bool HasVideo() override { return videoReady; }
  bool HasInters() override { return intersReady; }
  // Neither callback runs here: the test picks the outcome and its moment by calling videoSuccess
  // or videoFail. A second request replaces both, while videoScenes keeps every placement in
  // order.
  void ShowVideo(const std::string& sceneName, quorlo::Action success, quorlo::Action fail) override {
    videoScenes.push_back(sceneName);
    videoSuccess = std::move(success);
    videoFail = std::move(fail);
  }
  // The close callback is neither kept nor run; only the number of non-empty ones is counted.
  void ShowInters(const std::string& sceneName, quorlo::Action onClose) override {
    intersScenes.push_back(sceneName);
    if (onClose) ++intersCloseGiven;
  }
  // Shows and hides share one list, so a test can check their order. Every type other than Bottom
  // is noted as "show top".
  void ShowBanner(quorlo::BannerType type) override {
    banner.push_back(type == quorlo::BannerType::Bottom ? "show bottom" : "show top");
  }
  void HideBanner() override { banner.push_back("hide"); }
  bool IsSupportShortcut() override { return shortcutSupported; }
  void CreateShortcut(quorlo::Action success, quorlo::Action fail) override {
    ++shortcutCalls;
    shortcutSuccess = std::move(success);
    shortcutFailGiven = static_cast<bool>(fail);
  }
  bool IsSupportCommonUse() override { return commonUseSupported; }
  void AddCommonUse(quorlo::Action success, quorlo::Action fail) override {
    ++commonUseCalls;
    commonUseCallbacksGiven = success || fail;
  }
  // The answer stays pending until the test runs pendingRemote, and a newer request replaces the
  // older one.
  void RequestRemoteConfig(quorlo::TextAction complete) override {
    ++remoteCalls;
    pendingRemote = std::move(complete);
  }
  void Track(const std::string& eventName, const quorlo::KVItems& items, quorlo::EventLevel level) override {
    tracks.push_back({eventName, items, level});
  }
  void TrackUserProperty(const quorlo::KVItems& items) override { userProperties.push_back(items); }

  bool videoReady = true;
  bool intersReady = true;
  bool shortcutSupported = true;
  bool commonUseSupported = true;

  std::vector<std::string> videoScenes;
  quorlo::Action videoSuccess, videoFail;
  std::vector<std::string> intersScenes;
  int intersCloseGiven = 0;
  std::vector<std::string> banner;
  int shortcutCalls = 0;
  quorlo::Action shortcutSuccess;
  bool shortcutFailGiven = false;
  int commonUseCalls = 0;
  bool commonUseCallbacksGiven = false;
  int remoteCalls = 0;
  quorlo::TextAction pendingRemote;
  std::vector<TrackCall> tracks;
  std::vector<quorlo::KVItems> userProperties;
};

class SdkProbeBench {
 public:
  SdkProbeBench() {
    quorlo::testing::ResetSdkStatics();
    quorlo::Backends backends;
    backends.log = &log;
    backends.preferences = &prefs;
    backends.dispatcher = &dispatcher;
    backends.device = &device;
    backends.toastGui = &gui;
    quorlo::Platform::Set(backends);
    quorlo::AppConfigAsset asset;
    asset.CHANNEL = kProbeChannel;
    quorlo::AppConfig::SetAsset(asset);
    RestoreSwitches();
    AdHelper::ResetRun();
  }
  // The body runs before the members are destroyed, so Platform lets go of its pointers to log,
  // prefs and the other backends while those still exist.
  ~SdkProbeBench() {
    quorlo::testing::ResetSdkStatics();
    dispatcher.Clear();
    quorlo::Platform::Set({});
    RestoreSwitches();
    AdHelper::ResetRun();
  }
  // A copy would own backends of its own while Platform still pointed at the first bench's, and
  // both destructors would reset the same global state.
  SdkProbeBench(const SdkProbeBench&) = delete;
  SdkProbeBench& operator=(const SdkProbeBench&) = delete;

  // The facade's adapter; creates the facade when it does not exist yet.
  SdkProbe& Probe() {
    // The cast gives null for a missing adapter as well as for one of another type, so both end in
    // the exception and not in a null reference.
    auto* probe = dynamic_cast<SdkProbe*>(quorlo::QuorloSdk::Instance().Sdk());
    if (!probe) throw std::runtime_error("the facade did not build the probe adapter");
    return *probe;
  }
  // Whether anything has reached the SDK layer at all.
  static bool SdkTouched() { return quorlo::QuorloSdk::HasInstance(); }

  quorlo::testing::RecordingLog log;
  quorlo::MemoryPreferences prefs;
  quorlo::Dispatcher dispatcher;
  quorlo::NullDevice device;
  quorlo::NullToastGui gui;

 private:
  // The switches are static and outlive a bench, so they are set on construction and again on
  // destruction to keep one test's changes from reaching the next.
  static void RestoreSwitches() {
    GameEntry::OpenSdk = true;
    GameEntry::OpenBanner = true;
    GameEntry::OpenAddShortcut = false;
  }
};

}  // namespace ashgrave::testing_services
