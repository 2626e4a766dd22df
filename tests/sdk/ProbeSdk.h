/*
 * Stands in for a real adapter by keeping arguments and callbacks in public fields, so that a test
 * can read what arrived and fire a kept callback when it chooses. Answers are set up before the
 * call: remote config replies inside the call or is parked, and club data replies from a preset
 * result or error. Each callback slot holds one entry, so the next call that uses the slot
 * replaces it.
 */
#pragma once
// Test adapters, registered under class names of the binding table that this build has no adapter
// for: ProbeSdk records what reaches it and answers as told (channel WeChat_LYR); the channel
// Android_Light names a class whose factory builds nothing and Vivo_LYR one whose factory throws.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "sdk/BaseSdk.h"

namespace quorlo::testing {

inline constexpr AppChannel kProbeChannel = AppChannel::WeChat_LYR;
inline constexpr AppChannel kNoAdapterChannel = AppChannel::Android_Light;
inline constexpr AppChannel kThrowingChannel = AppChannel::Vivo_LYR;

class ProbeSdk final : public BaseSdk {
 public:
  struct TrackCall {
    std::string eventName;
    KVItems items;
    EventLevel level;
  };

  void OnCreate() override { ++onCreate; }
  void InitSdk(Action success, Action) override {
    if (success) success();
  }
  void RequestRemoteConfig(TextAction complete) override {
    ++remoteCalls;
    if (answerRemoteAtOnce) {
      if (complete) complete(remoteText);
    } else {
      // The reply waits until the test invokes pendingRemote itself; a second request replaces the
      // first one's callback.
      pendingRemote = std::move(complete);
    }
  }
  void Track(const std::string& eventName, const KVItems& items, EventLevel level) override {
    tracks.push_back({eventName, items, level});
  }
  void TrackUserProperty(const KVItems& items) override { userProperties.push_back(items); }
  void ShowCustomAdPos(int, float pivotX, float pivotY, float, float) override { pivots.push_back({pivotX, pivotY}); }
  void GetWeChatClubData(const std::vector<GameClubDataRequest>& list,
                         std::function<void(const std::optional<std::vector<GameClubDataByType>>&)> success,
                         TextAction fail) override {
    clubRequests.push_back(list);
    if (clubAnswer) {
      if (success) success(*clubAnswer);
    } else if (fail) {
      fail(clubError);
    }
  }
  void ShowVideo(const std::string&, Action success, Action fail) override {
    ++videos;
    videoSuccess = std::move(success);
    videoFail = std::move(fail);
  }
  void ShowInters(const std::string&, Action onClose) override { intersClose = std::move(onClose); }
  void ShowInterstitial(const std::string&, Action onShow, Action onClose) override {
    intersShow = std::move(onShow);
    // ShowInters writes the same slot, so whichever of the two ran last owns the close callback.
    intersClose = std::move(onClose);
  }

  int onCreate = 0;
  int videos = 0;
  bool answerRemoteAtOnce = false;
  std::string remoteText;
  int remoteCalls = 0;
  TextAction pendingRemote;
  std::vector<TrackCall> tracks;
  std::vector<KVItems> userProperties;
  std::vector<std::array<float, 2>> pivots;
  std::vector<std::vector<GameClubDataRequest>> clubRequests;
  // The two layers mean different things: an empty outer optional makes GetWeChatClubData fail
  // with clubError, while a set outer one holding an empty inner one reports success with no data.
  std::optional<std::optional<std::vector<GameClubDataByType>>> clubAnswer;
  std::string clubError = "club failed";
  Action intersShow, intersClose;
  Action videoSuccess, videoFail;
};

}  // namespace quorlo::testing
