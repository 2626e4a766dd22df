#pragma once
// The game-side half of the publisher bridge: the operations the channel adapter calls, turned into
// host calls through the chosen interface, and the receiver through which the host's JSON messages
// come back. Advertisement statuses become show, failure, click and close callbacks.
//
// The rewarded video is one session at a time: its reward, failure and close callbacks run at most
// once, a duplicate or stray reward message pays nothing, and the time scale the video stops is
// restored to what it was before, whenever and however the host answers. A host that never answers
// a rewarded video fails it after kVideoAnswerTimeoutSeconds of real time; a result after that pays
// nothing.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "sdk/PellSDKInterface.h"
#include "sdk/PellTypes.h"
#include "sdk/SdkTypes.h"

namespace quorlo {

class HostActivity;
class PellSDKManager;

// The toast panel of the bridge. Show may be called from any thread; the panel changes on the main
// thread, in the next frame.
class ToastMgr {
 public:
  static ToastMgr& Instance();
  void Show(const std::string& text);

  std::string toastText;
  bool panelActive = false;
};

// The receiver on "PellReceive".
class PellSDKCallback {
 public:
  static constexpr const char* kObjectName = "PellReceive";

  struct HostMessage {
    int type = 0;
    std::string msg;
  };
  // The type and text of one host message; absent, with the reason in `why`, when it is dropped.
  static std::optional<HostMessage> ParseMessage(std::string_view message, std::string* why = nullptr);

  explicit PellSDKCallback(PellSDKManager& manager) : manager_(manager) {}
  // One host message: {"type": number or decimal text, "msg": text}. Anything else is logged (its
  // length only) and dropped.
  void recieveMessageFromAndroid(const std::string& message);
  void Dowork(int type, const std::string& msg);

 private:
  PellSDKManager& manager_;
};
using PellReceive = PellSDKCallback;

class PellSDKManager {
 public:
  static constexpr const char* kVersion = "1.4.0";
  // Real seconds a rewarded video may go without a result before it counts as failed and the game
  // runs again; longer than any video with its end card.
  static constexpr double kVideoAnswerTimeoutSeconds = 120;

  // Connects the receiver to the host; a null host leaves every host call answering its default.
  // From then on the back key (Escape in the window) asks the host to exit, every frame it goes
  // down; and the application quits when the manager goes.
  explicit PellSDKManager(HostActivity* host);
  ~PellSDKManager();
  PellSDKManager(const PellSDKManager&) = delete;
  PellSDKManager& operator=(const PellSDKManager&) = delete;

  // The interface, chosen on first use by GameSetting.
  PellSDKInterface& Interface();
  PellSDKCallback& Receiver() { return receiver_; }

  bool IsLogin = false;

  void Login();
  void LogOut();
  void SwitchAccount();
  void submitExtraData(const PELLUserExtraData& data);
  void Exit();
  void ShowSplash(Action onAdShowSuccess, Action onAdShowFailed, Action onAdClicked, Action OnAdClosed);
  void ShowBanner(const std::string& msg, Action onAdShowSuccess, Action onAdShowFailed, Action onAdClicked,
                  Action OnAdClosed);
  void HidenBanner();
  bool IsInterFlag();
  bool IsVideoFlag();
  bool IsHiddenVideoFlag();
  bool IsBigNativeFlag();
  bool getFloatIconFlag();
  bool getNativeLucencyFlag();
  void ShowInters(Action onAdShowSuccess, Action onAdShowFailed, Action onAdClicked, Action OnAdClosed);
  void ShowBigNative(Action onAdShowSuccess, Action onAdShowFailed, Action onAdClicked, Action OnAdClosed);
  void HidenBigNative();
  void ShowFloatIcon(float x, float y, Action onAdShowSuccess, Action onAdShowFailed, Action onAdClicked,
                     Action OnAdClosed);
  void HidenFloatIcon();
  void ShowNativeLucency(float x, float y, Action onAdShowSuccess, Action onAdShowFailed, Action onAdClicked,
                         Action OnAdClosed);
  void HideNativeLucency();
  void ShowReward(Action success, Action fail, Action onAdShowSuccess, Action onAdShowFailed, Action onAdClicked,
                  Action OnAdClosed);
  void ShowHidenVideo(Action success, Action fail, Action onAdShowSuccess, Action onAdShowFailed, Action onAdClicked,
                      Action OnAdClosed);
  void SetGameArchive(int id, const std::string& data, TextAction callback);
  void GetGameArchive(int id, TextAction callback);
  void ClearGameArchive(int id, TextAction callback);
  void getGameObbRes(const std::string& version, TextAction callback);
  void GetBlockedWords(const std::string& str, std::function<void(bool, bool)> callback);
  void UmCustomeEvent(const std::string& eventId);
  void UmCustomeEvents(const std::string& eventId, const std::string& label);
  void UmCustomeEventDictionary(const std::string& eventId, const std::map<std::string, std::string>& map);
  void SelectmutualPush();
  void CentermutualPush();
  void HiddenMutualPush();
  void CrossPushAction(int type);
  void showProtocol();
  void showUserAgreement();
  void setOpenforum();
  std::int32_t RequestChannelValue();
  bool isSingleGame();
  bool getCustomSwitch();
  std::int64_t getNewTime();
  void OpenMoreGame();
  bool isSupportExit();
  void setVibrator(std::int64_t milliseconds);
  void ShowAchievementUI();
  void SetAchievementProgress(const std::string& achievementId, int progress);
  void HideAchievementUI();
  void ShowLeaderboards();
  void SetLeaderboardsProgress(const std::string& rankingId, std::int64_t progress);
  void HideLeaderboards();
  void Rate(const std::string& appId);
  void CopyCommentContent();
  void GameCenter();
  void CreateShortcut(Action callback);
  void FollowUserProfile(Action callback);
  void showGridGame(int type, int sizeType, float top, float left, Action show, Action close, Action error,
                    Action click);
  void hideGridGame(int type);
  int getWidth() const;
  int getHeight() const;

  // Whether a rewarded video still holds the time scale at 0 (tests, diagnostics).
  bool VideoHoldsTimeScale() const;

 private:
  struct VideoSession;
  void StartVideo(bool rewarded, Action success, Action fail, Action onAdShowSuccess, Action onAdShowFailed,
                  Action onAdClicked, Action OnAdClosed);

  // Looks at the back key once a frame for as long as the manager lives.
  void WatchBackKey();

  HostActivity* host_;
  int backKeyWatch_ = 0;
  std::unique_ptr<PellSDKInterface> _interface;
  PellSDKCallback receiver_{*this};
  std::shared_ptr<VideoSession> video_;
};

}  // namespace quorlo
