/*
 * Separates the game from its publisher: callers hold a PellSDKInterface, ask through its virtual
 * methods and get later answers through its callback fields. Questions such as the ready flags
 * return their answer directly, while show, login and archive requests return nothing. In the
 * Android variant most operations reduce to a number from ToAndroid and a text, so those numbers
 * are a contract with the host. GameSetting holds the choice of channel and analytics as shared
 * state that can be read anywhere.
 */
#pragma once
// The publisher bridge's view of the host: host-event callbacks, filled by the bridge's users and
// run by the receiver, and the operations the manager asks of the host. The host variant turns each
// operation into a coded message or a named call on the host activity; the no-ad variant grants
// everything itself.

#include <cstdint>
#include <functional>
#include <string>

#include "sdk/PellTypes.h"
#include "sdk/SdkTypes.h"

namespace quorlo {

// Declared only, since this header keeps no more than a pointer to it; the source file that calls
// its methods includes the full type.
class HostActivity;

// Each channel has its own test in GameSetting, so a new value needs a new test there.
enum class ChannelType : int { Android = 0, Ios = 1, WeiXin = 2, TiKTok = 3, NoAd = 4 };
enum class AnalyticsType : int { NoAnalytics = 0, GravityEngine = 1 };

// How this build talks to its publisher.
class GameSetting {
 public:
  // One object for the whole process, created at the first call and returned by reference. Its
  // fields are public and unlocked, and a change is seen by the next test that reads them.
  static GameSetting& Instance();
  // Until something sets another channel, IsAndroid answers true and the other channel tests
  // answer false.
  ChannelType appChannelType = ChannelType::Android;
  AnalyticsType analyticsType = AnalyticsType::NoAnalytics;
  bool IsIos() const { return appChannelType == ChannelType::Ios; }
  bool IsAndroid() const { return appChannelType == ChannelType::Android; }
  bool IsWeiXin() const { return appChannelType == ChannelType::WeiXin; }
  bool IsTiKTok() const { return appChannelType == ChannelType::TiKTok; }
  bool IsNoAd() const { return appChannelType == ChannelType::NoAd; }
  bool isGravityEngine() const { return analyticsType == AnalyticsType::GravityEngine; }
};

// Message codes, game to host.
enum class ToAndroid : int {
  // SendMessageToAndroid casts these to int for the host, so an existing number must not change.
  // The numbering has gaps (2, 6 and 7 have no name), which is why each value is written out.
  Login = 1,
  ShowInterVideo = 3,
  // The text is the msg given to ShowBanner.
  BannerAD = 4,
  ShowRewardedVideo = 5,
  Exit = 8,
  ShowSplash = 11,
  getGameObbRes = 12,
  // Sent by Openforum.
  OpenMoment = 13,
  HideBanner = 14,
  getBigNativeFlag = 15,
  hideBigNative = 16,
  checkBigNative = 17,
  OpenMoreGame = 18,
  showBigNative = 19,
  // The text is a JSON object with "eventId" and, when there is data, "data".
  UmCustomEvent = 20,
  switchAccount = 22,
  // Sent by Logout, in spite of its callback-like name.
  onLogout = 23,
  UmRegisterEvent = 24,
  // The text is the version, an underscore and the data; the get and clear codes carry the version
  // alone.
  setGameArchive = 25,
  getGameArchive = 26,
  showNativeInters = 27,
  setVibrator = 28,
  getBlockedWords = 30,
  ClearGameArchive = 31,
  showHiddenVideo = 32,
  // The text is a JSON object with "PosX" and "PosY", as it is for ShowNativeLucency.
  ShowFloatIcon = 34,
  HideFloatIcon = 35,
  // Sent by CentermutualPush with its number as text.
  SelectmutualPush = 37,
  setUserProperty = 38,
  submitExtraData = 39,
  showProtocol = 40,
  showUserAgreement = 41,
  ShowNativeLucency = 42,
  HideNativeLucency = 43,
  SelectCrossPush = 44,
};

// Message types, host to game.
enum class FromAndroid : int {
  // Numbered independently of ToAndroid, so a number means nothing without its direction: 4 is
  // Exit here but BannerAD there, and getGameArchive is 26 on the way out and 12 on the way back.
  InitSDKSuccessful = 0,
  InitSDKFail = 1,
  LoginSuccess = 2,
  LoginFail = 3,
  Exit = 4,
  onResult = 7,
  onResourceResult = 8,
  LogOut = 9,
  onSwitchAccount = 10,
  getGameArchive = 12,
  OnSelectResult = 13,
  onAdResult = 14,
  ThirdResult = 15,
};

using AdResultAction = std::function<void(const AdParams&)>;

// Both variants share these callbacks, so a handler is set in the same way whichever one is in
// use. The methods up to getNewTime are pure and every variant must define them.
class PellSDKInterface {
 public:
  // Virtual, so that a variant can be destroyed through a pointer to this base.
  virtual ~PellSDKInterface() = default;
  virtual const char* TypeName() const = 0;

  // A callback may be left empty, so whoever runs one has to test it first, as the no-ad variant
  // does.
  Action OnInitSDKSuccessful;
  Action OnInitSDKFail;
  TextAction OnLoginSuccess;
  Action OnLoginFail;
  Action OnLoginOut;
  Action OnSwitchAccount;
  TextAction OnResourceResult;
  TextAction OnGameArchiveResult;
  // Takes two flags of the same type, whose order the compiler cannot check: the request's success
  // first, then whether something was contained.
  std::function<void(bool reqSuccess, bool isContain)> OnBlockedWordsResult;
  TextAction OnThirdPartyResult;
  AdResultAction OnSplashResult;
  AdResultAction OnBannerResult;
  AdResultAction OnIntersResult;
  // Takes a text, unlike the ad callbacks around it, which take AdParams. The no-ad variant passes
  // "1".
  TextAction OnRewardVideo;
  AdResultAction OnVideoResult;
  AdResultAction OnNativeResult;
  AdResultAction OnFloatIconResult;
  AdResultAction OnNativeLucencyResult;

  virtual void Login() = 0;
  virtual void Logout() = 0;
  virtual void switchAccount() = 0;
  virtual void submitExtraData(const PELLUserExtraData& userExtraData) = 0;
  virtual void Exit() = 0;
  virtual void ShowSplash() = 0;
  virtual void ShowBanner(const std::string& msg) = 0;
  virtual void HideBanner() = 0;
  // The flag questions answer at once and change nothing here; a caller asks one before the
  // matching show method.
  virtual bool getIntersFlag() = 0;
  virtual void ShowInters() = 0;
  virtual bool getVideoFlag() = 0;
  virtual void ShowReward() = 0;
  virtual bool getHiddenVideoFlag() = 0;
  virtual void ShowHiddenVideo() = 0;
  virtual bool getBigNativeFlag() = 0;
  virtual void showBigNative() = 0;
  virtual void hideBigNative() = 0;
  virtual bool getFloatIconFlag() = 0;
  virtual void ShowFloatIcon(float posx, float posy) = 0;
  virtual void HideFloatIcon() = 0;
  virtual bool getNativeLucencyFlag() = 0;
  virtual void ShowNativeLucency(float posx, float posy) = 0;
  virtual void HideNativeLucency() = 0;
  virtual void CentermutualPush(int valueType) = 0;
  virtual void CrossPushAction(int type) = 0;
  // The version and the data travel in one message, and nothing is returned to tell whether the
  // host stored them.
  virtual void setGameArchive(int gameArchiveVersion, const std::string& data) = 0;
  virtual void getGameArchive(int gameArchiveVersion) = 0;
  virtual void ClearGameArchive(int gameArchiveVersion) = 0;
  virtual void UmCustomEvent(const std::string& eventId, const std::string& eventData) = 0;
  virtual void UmRegisterEvent(const std::string& eventdata) = 0;
  virtual void setUserProperty(const std::string& param) = 0;
  virtual void showProtocol() = 0;
  virtual void showUserAgreement() = 0;
  virtual void getGameObbRes(const std::string& version) = 0;
  virtual void getBlockedWords(const std::string& words) = 0;
  virtual std::int32_t requestChannelValue() = 0;
  virtual bool isSingleGame() = 0;
  virtual bool getCustomSwitch() = 0;
  virtual void Openforum() = 0;
  virtual std::int64_t getNewTime() = 0;
  // From here on the base does nothing.
  virtual void OpenMoreGame() {}
  // Both variants override this: Android asks the host, no-ad answers true.
  virtual bool isSupportExit() { return false; }
  virtual void setVibrator(std::int64_t) {}
  // Neither variant here overrides the achievement, leaderboard, rating, shortcut, profile and
  // grid game methods, so calling them on either one has no effect.
  virtual void ShowAchievementUI() {}
  virtual void SetAchievementProgress(const std::string&, int) {}
  virtual void HideAchievementUI() {}
  virtual void ShowLeaderboards() {}
  virtual void SetLeaderboardsProgress(const std::string&, std::int64_t) {}
  virtual void HideLeaderboards() {}
  virtual void Rate(const std::string&) {}
  virtual void CopyCommentContent() {}
  virtual void GameCenter() {}
  // The base drops the Action without running it, so a caller must not wait for it. The same holds
  // for FollowUserProfile and for the four actions of showGridGame.
  virtual void CreateShortcut(Action) {}
  virtual void FollowUserProfile(Action) {}
  virtual void showGridGame(int, int, float, float, Action, Action, Action, Action) {}
  virtual void hideGridGame(int) {}
};

// Over the host activity: coded messages and named calls. A host call that fails is logged and
// answers the default.
class PellSDKInterfaceAndroid final : public PellSDKInterface {
 public:
  // A null host is accepted: each operation then logs an error, and each question answers its
  // fallback.
  explicit PellSDKInterfaceAndroid(HostActivity* host) : jo(host) {}
  const char* TypeName() const override { return "PellSDKInterfaceAndroid"; }

  // The single way out for coded messages. It returns nothing, so a failed delivery shows only in
  // the log.
  void SendMessageToAndroid(ToAndroid code, const std::string& text);

  // The empty text means that the code alone carries the request.
  void Login() override { SendMessageToAndroid(ToAndroid::Login, ""); }
  void Logout() override { SendMessageToAndroid(ToAndroid::onLogout, ""); }
  void switchAccount() override { SendMessageToAndroid(ToAndroid::switchAccount, ""); }
  void submitExtraData(const PELLUserExtraData& userExtraData) override;
  void Exit() override { SendMessageToAndroid(ToAndroid::Exit, ""); }
  void ShowSplash() override { SendMessageToAndroid(ToAndroid::ShowSplash, ""); }
  void ShowBanner(const std::string& msg) override { SendMessageToAndroid(ToAndroid::BannerAD, msg); }
  void HideBanner() override { SendMessageToAndroid(ToAndroid::HideBanner, ""); }
  bool getIntersFlag() override;
  void ShowInters() override { SendMessageToAndroid(ToAndroid::ShowInterVideo, ""); }
  bool getVideoFlag() override;
  // Only asks the host; OnRewardVideo is not run from here, whereas the no-ad variant runs it
  // before returning.
  void ShowReward() override { SendMessageToAndroid(ToAndroid::ShowRewardedVideo, ""); }
  bool getHiddenVideoFlag() override;
  void ShowHiddenVideo() override { SendMessageToAndroid(ToAndroid::showHiddenVideo, ""); }
  bool getBigNativeFlag() override;
  void showBigNative() override { SendMessageToAndroid(ToAndroid::showBigNative, ""); }
  void hideBigNative() override { SendMessageToAndroid(ToAndroid::hideBigNative, ""); }
  bool getFloatIconFlag() override;
  void ShowFloatIcon(float posx, float posy) override;
  void HideFloatIcon() override { SendMessageToAndroid(ToAndroid::HideFloatIcon, ""); }
  bool getNativeLucencyFlag() override;
  void ShowNativeLucency(float posx, float posy) override;
  void HideNativeLucency() override { SendMessageToAndroid(ToAndroid::HideNativeLucency, ""); }
  void CentermutualPush(int valueType) override;
  void CrossPushAction(int type) override;
  void setGameArchive(int gameArchiveVersion, const std::string& data) override;
  void getGameArchive(int gameArchiveVersion) override;
  void ClearGameArchive(int gameArchiveVersion) override;
  void UmCustomEvent(const std::string& eventId, const std::string& eventData) override;
  void UmRegisterEvent(const std::string& eventdata) override;
  void setUserProperty(const std::string& param) override { SendMessageToAndroid(ToAndroid::setUserProperty, param); }
  void showProtocol() override { SendMessageToAndroid(ToAndroid::showProtocol, ""); }
  void showUserAgreement() override { SendMessageToAndroid(ToAndroid::showUserAgreement, ""); }
  void getGameObbRes(const std::string& version) override { SendMessageToAndroid(ToAndroid::getGameObbRes, version); }
  void getBlockedWords(const std::string& words) override { SendMessageToAndroid(ToAndroid::getBlockedWords, words); }
  std::int32_t requestChannelValue() override;
  bool isSingleGame() override;
  bool getCustomSwitch() override;
  void Openforum() override { SendMessageToAndroid(ToAndroid::OpenMoment, ""); }
  std::int64_t getNewTime() override;
  void OpenMoreGame() override { SendMessageToAndroid(ToAndroid::OpenMoreGame, ""); }
  bool isSupportExit() override;
  void setVibrator(std::int64_t vibratorTime) override;

 private:
  // Defined in the source file, which is enough because it is private and every call to it stands
  // there.
  template <class T, class F>
  T Ask(const char* method, T fallback, F call);

  // Not owned: it is never deleted here, so the host activity must outlive this object.
  HostActivity* jo;
};

// For builds without advertisements: every video is granted at once and every ad reported ready.
class PellSDKInterfaceNoAd final : public PellSDKInterface {
 public:
  // Binds to the caller's flag instead of copying it, so Login and Logout are seen by the owner at
  // once. The flag must outlive this object.
  explicit PellSDKInterfaceNoAd(bool& isLogin) : isLogin_(isLogin) {}
  const char* TypeName() const override { return "PellSDKInterfaceNoAd"; }

  void Login() override;
  void Logout() override;
  void switchAccount() override {}
  void submitExtraData(const PELLUserExtraData& userExtraData) override;
  void Exit() override {}
  void ShowSplash() override {}
  void ShowBanner(const std::string&) override {}
  void HideBanner() override {}
  // Ready although ShowInters does nothing: a caller passes its check, shows nothing and gets no
  // callback.
  bool getIntersFlag() override { return true; }
  void ShowInters() override {}
  bool getVideoFlag() override { return true; }
  void ShowReward() override;
  bool getHiddenVideoFlag() override { return true; }
  void ShowHiddenVideo() override {}
  bool getBigNativeFlag() override { return true; }
  void showBigNative() override {}
  void hideBigNative() override {}
  // False here and for native lucency, unlike the other ad flags, so code that asks first skips
  // both.
  bool getFloatIconFlag() override { return false; }
  void ShowFloatIcon(float, float) override {}
  void HideFloatIcon() override {}
  bool getNativeLucencyFlag() override { return false; }
  void ShowNativeLucency(float, float) override {}
  void HideNativeLucency() override {}
  void CentermutualPush(int) override {}
  void CrossPushAction(int type) override;
  void setGameArchive(int, const std::string&) override {}
  // No archive is kept in this variant and OnGameArchiveResult is not run, so a caller must not
  // wait for an answer.
  void getGameArchive(int) override {}
  void ClearGameArchive(int) override {}
  void UmCustomEvent(const std::string&, const std::string&) override {}
  void UmRegisterEvent(const std::string&) override {}
  void setUserProperty(const std::string&) override {}
  void showProtocol() override {}
  void showUserAgreement() override {}
  void getGameObbRes(const std::string&) override {}
  void getBlockedWords(const std::string&) override {}
  std::int32_t requestChannelValue() override { return 0; }
  // True without asking anyone, whereas the Android variant answers false when its host cannot be
  // reached.
  bool isSingleGame() override { return true; }
  bool getCustomSwitch() override { return false; }
  void Openforum() override {}
  // Logs an error and answers 0, the same number that the Android variant gives when the host call
  // fails.
  std::int64_t getNewTime() override;
  bool isSupportExit() override { return true; }

 private:
  // A reference cannot be bound anew, so the object stays tied to this flag for life and cannot be
  // assigned.
  bool& isLogin_;
};

}  // namespace quorlo
