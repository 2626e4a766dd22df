#pragma once
// The host the desktop game runs with, in place of the phone application: login and initialisation
// succeed; rewarded videos and interstitials play a simulated advertisement for a few seconds of
// real frame time and then send what a phone host sends; analytics events and user properties are
// appended as JSON lines to "analytics.jsonl" in the data folder; queries answer from
// "desktop_host.json" there, or from the defaults below.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "sdk/HostActivity.h"
#include "sdk/Platform.h"

namespace quorlo {

struct DesktopHostSettings {
  bool intersFlag = true;
  bool videoFlag = true;
  bool hiddenVideoFlag = false;
  bool bigNativeFlag = false;
  bool floatIconFlag = false;
  bool nativeLucencyFlag = false;
  bool supportExit = false;
  bool singleGame = true;
  bool customSwitch = false;
  std::int32_t channelValue = 1000;  // the publisher's own store
  float adSeconds = 3;

  // Keys as the field names; missing or mistyped keys keep their defaults.
  static DesktopHostSettings FromJson(std::string_view text);
};

class DesktopHost final : public HostActivity {
 public:
  static constexpr const char* kSettingsFile = "desktop_host.json";
  static constexpr const char* kAnalyticsFile = "analytics.jsonl";
  // A longer settings file is not read.
  static constexpr std::uintmax_t kMaxSettingsBytes = 64 * 1024;

  // Reads the settings file from `dataFolder` when there is one. Messages and advertisement steps run
  // on `dispatcher`, which must outlive the host.
  DesktopHost(std::filesystem::path dataFolder, IDispatcher& dispatcher);
  DesktopHost(DesktopHostSettings settings, std::filesystem::path dataFolder, IDispatcher& dispatcher);
  ~DesktopHost() override;

  void ReciveMessageFromVantor(int code, const std::string& text) override;
  void ReportEvent(const std::string& json) override;
  bool getIntersFlag() override { return settings_.intersFlag; }
  bool getVideoFlag() override { return settings_.videoFlag; }
  bool getHiddenVideoFlag() override { return settings_.hiddenVideoFlag; }
  bool getBigNativeFlag() override { return settings_.bigNativeFlag; }
  bool getFloatIconFlag() override { return settings_.floatIconFlag; }
  bool getNativeLucencyFlag() override { return settings_.nativeLucencyFlag; }
  bool isSupportExit() override { return settings_.supportExit; }
  bool isSingleGame() override { return settings_.singleGame; }
  bool getCustomSwitch() override { return settings_.customSwitch; }
  std::int32_t requestChannelValue() override { return settings_.channelValue; }
  std::int64_t getNewTime() override;
  void SetReceiver(Receiver receiver) override;

  // The advertisement on screen, if any.
  bool AdvertisementPlaying() const { return ad_ != nullptr; }
  // Ends it now as if watched to the end: a rewarded video pays.
  void FinishAdvertisement();
  // Closes it now: a rewarded video closed early pays nothing.
  void SkipAdvertisement();

  const DesktopHostSettings& Settings() const { return settings_; }

 private:
  struct Ad;
  void Post(std::string message);
  void PostAdStatus(int adType, int adStatus, const std::string& error = "");
  void StartAd(int adType);
  void EndAd(bool watched);
  void AppendAnalytics(const char* kind, const std::string& payload);

  DesktopHostSettings settings_;
  std::filesystem::path folder_;
  IDispatcher& dispatcher_;
  Receiver receiver_;
  std::unique_ptr<Ad> ad_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace quorlo
