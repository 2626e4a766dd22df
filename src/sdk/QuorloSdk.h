#pragma once
// The one object through which the game reaches its distribution channel. It owns the channel's
// adapter (created from the binding table's class name), forwards the operations to it, remembers the
// callbacks of the advertisement in progress, routes the cloud archive to the local store when the
// channel has none of its own, and supplies its own fallbacks where no adapter answers.
// Set the backends (Platform::Set) and the build configuration (AppConfig::SetAsset) first.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "sdk/AppConfig.h"
#include "sdk/BaseSdk.h"
#include "sdk/KVItems.h"
#include "sdk/LocalHostCloudArchive.h"
#include "sdk/SdkEvent.h"
#include "sdk/SdkTypes.h"

namespace quorlo {

class QuorloSdk {
 public:
  ~QuorloSdk();
  QuorloSdk(const QuorloSdk&) = delete;
  QuorloSdk& operator=(const QuorloSdk&) = delete;

  // The facade; the first access creates it and runs Init once.
  static QuorloSdk& Instance();
  static bool HasInstance();
  // Destroys the facade and its adapter (end of run, tests).
  static void SetInstanceNull();

  static inline bool LOG_MODE = false;
  static inline bool UserPropertyIsEnable = true;
  static SdkEvent<>& OnVideoRewardSuccessEvent();
  static SdkEvent<bool>& OnIOSPauseGameEvent();
  static SdkEvent<>& OnRecordCompleteEvent();
  static SdkEvent<>& OnCloudArchiveSyncBeginEvent();
  static SdkEvent<>& OnCloudArchiveSyncEndEvent();

  // "[QUORLO_VANTOR] " + text to the information log, only while LOG_MODE is on.
  static void Log(const std::string& text);
  // The marker file that switches SDK logging on in a build that is not Release.
  static constexpr std::string_view kDebugMarker = "quorlosdk_debug.bin";

  AppChannel Channel() const { return AppConfig::CHANNEL(); }
  bool IsDevelopment() const { return false; }
  void Build() {}
  QHttpClient& HttpClient();
  // The adapter; null when none could be built.
  BaseSdk* Sdk() { return _sdk.get(); }
  LocalHostCloudArchiveServer* LocalArchive() { return _localHostCloudArchiveServer.get(); }

  void InvokeIOSPauseEvent(bool paused);
  void InvokeOnCloudArchiveSyncBegin();
  void InvokeOnCloudArchiveSyncEnd();

  // Advertisement callbacks kept by the facade for adapters that answer through it. A rewarded
  // video's success and failure are one-shot: its first outcome runs one of them, later ones nothing.
  void ShowVideo(const std::string& sceneName, Action success, Action fail);
  void OnRewardVideoCallBack(bool success);
  void InvokeVideoSuccess();
  void InvokeVideoFail();
  void ShowInters(const std::string& sceneName, Action onClose);
  void ShowInterstitial(const std::string& sceneName, Action onShow, Action onClose);
  void OnExtraCallBack(int code, const std::string& data);

  void InitSdk(Action success, Action fail);
  void LoginGoogle(LoginGoogleSuccess success, Action fail);
  void Login(Action success, Action fail);
  bool GetVideoFlag();
  bool GetIntersFlag();
  bool HasVideo();
  bool HasInters();
  void ShowBanner(BannerType bannerType);
  void HideBanner();
  void PhoneVibrate(int type);
  bool GetNativeFlag();
  void ShowNativeAd(const std::string& scene);
  void HideNative();
  bool GetBigNativeFlag();
  bool HasBigNative();
  void ShowBigNative(const std::string& scene);
  void ShowBigNative();
  void HideBigNative();
  void ShowFloatIconAd(float posX, float posY);
  void HideFloatIcon();
  void ShowCustomAd(int type, float x, float y);
  void HideCustomAd(int type);
  void ShowCustomAdPos(int sceneId, float pivotX, float pivotY, float x, float y);
  // The pivot's column and row become pivotX and pivotY of 0, 0.5 or 1.
  void ShowCustomAdPos(int sceneId, PivotType pivot, float x, float y);
  void HideCustomAdPos(int sceneId);
  bool GetTemplateAdFlag();
  void ShowTemplateAd(const std::string& scene);
  void HideTemplateAd();
  bool GetNativeIconFlag();
  void ShowNativeIcon(const std::string& scene, float spx, float spy);
  void HideNativeIcon();
  bool GetBlockFlag();
  void ShowBlock(const std::string& scene);
  void HideBlock();
  bool GetNavigateBoxBannerFlag();
  void ShowNavigateBoxBanner(const std::string& scene);
  void HideNavigateBoxBanner();
  bool GetPatchAdFlag();
  void ShowPatchAd(const std::string& scene, PatchAdType type, float xNormalize, float yNormalize, float widthNormalize,
                   float heightNormalize);
  void HidePatchAd();
  void SetADLoadingState(bool isOn);
  bool HasExit();
  void Exit();
  bool IsSupportExitRetention();
  void PopUpExitRetention();
  ChannelName GetChannelName();
  bool HasGameCounsel();
  void OpenReview();
  void OpenNativeReview();
  void OpenStore(const std::string& pkm);
  std::string GetNetWorkCountryIso();
  DeviceType GetDeviceType();
  NetworkType GetNetworkType();
  std::string GetSDKUserID();
  std::string GetSdkUID();
  std::string GetDeviceUniqueID();
  eng::Vector2 GetMiniGameScreenSize();
  bool CanRecord();
  bool StartRecord();
  bool StopRecord();
  float GetRecordDuration();
  bool CanShareRecord();
  void ShareRecord(Action success, TextAction fail, Action cancel, const std::string& title,
                   const std::vector<std::string>& topics);
  void ClearRecord();
  void OpenCustomerService(Action success, Action fail);
  bool HasCustomerService();
  bool IsSupportShortcut();
  void CreateShortcut(Action success, Action fail);
  bool IsSupportCommonUse();
  void AddCommonUse(Action success, Action fail);

  // Analytics.
  void Track(const std::string& eventName, const KVItems& items, EventLevel level);
  void Track(const std::string& eventName, const std::string& field, const KVValue& value, EventLevel level);
  void DotEvent(const std::string& eventName, const std::string& field, const std::string& value, EventLevel level);
  void DotEvent(const std::string& eventName, const std::string& field, std::int32_t value, EventLevel level);
  void DotEvent(const std::string& eventName, const std::string& field, float value, EventLevel level);
  void DoEventMultiple(const std::string& eventName, const KVItems& items, EventLevel level);
  void DoEventMultiple(const std::string& eventName, const std::vector<KVValue>& keyValues);
  void DoEventMultipleWithLevel(const std::string& eventName, EventLevel level, const std::vector<KVValue>& keyValues);
  void TrackUserProperty(const KVItems& items);
  void TrackUserProperty(const std::string& property, const KVValue& value);
  void SetUserProperty(const KVItems& items);
  void SetUserProperty(const std::vector<KVValue>& data);
  void UmaTrackEvent(const std::string& eventId);
  void UmaTrackEvent(const std::string& eventId, const KVItems& keyValues);

  // Configuration fetches. The remote configuration reaches `complete` exactly once: the adapter's
  // answer, or the empty text after `timeOut` seconds of real time.
  void RequestRemoteConfig(TextAction complete, float timeOut);
  // Runs `callback` after `time` seconds of game time.
  void WaitTo(float time, Action callback);
  // GETs a JSON object; `complete` gets its members, or an empty object when anything failed.
  void LoadCdnConfig(const std::string& url, std::function<void(const Json&)> complete, float timeOut);
  // The members of a configuration answer; absent unless it is a JSON object within the depth limit.
  static std::optional<Json> ParseCdnConfig(std::string_view body);
  static std::string GetUrl(const std::string& url);
  static std::int64_t TimeStampNow();

  // Sharing and social.
  void Share(const Json& dictionary, Action success, ShareFail fail);
  void Share(Action success, ShareFail fail);
  void ShareApp(const std::string& title, const std::string& imageUrl, const std::string& imageUrlId,
                ShareResultAction result);
  void ShareApp(const std::string& title, const std::string& imageUrl, ShareResultAction success);
  void SetShareStyle(const std::string& title, const std::string& imageUrl, const std::string& imageUrlId);
  void ShareAppWithQuery(const std::string& title, const std::string& imageUrl, const std::string& imageUrlId,
                         const std::string& query, ShareResultAction success);
  void ShareAppWithTask(const std::string& title, const std::string& imageUrl, const std::string& imageUrlId,
                        const std::string& taskId, const std::string& ext, ShareResultAction success);
  std::shared_ptr<IWeChatClubButton> CreateWeChatClubButton(float left, float top, float width, float height,
                                                            const std::string& imageUrl);
  void GetWeChatClubData(const std::vector<GameClubDataRequest>& dataTypeList,
                         std::function<void(const std::optional<std::vector<GameClubDataByType>>&)> success,
                         TextAction fail);
  void GetWeChatClubJoinTime(std::function<void(std::int64_t)> success, TextAction fail);
  void GetWeChatClubPostLikeNumber(std::function<void(std::int64_t)> success, TextAction fail);
  void GetWeChatClubPostPublishNumber(std::function<void(std::int64_t)> success, TextAction fail);
  void UploadShareTask(const std::string& taskId, const std::string& fromUid, const std::string& ext, Action success,
                       TextAction fail);
  void GetShareTaskDetail(const std::string& taskId,
                          std::function<void(const std::vector<ShareTaskDetailInfo>&)> success, TextAction fail);
  void GetRankData(const RankData& rankData, std::function<void(const std::vector<RankResponseInfo>&)> success,
                   TextAction fail);
  void UploadUserRankData(const UpScore& upScore, Action success, TextAction fail);
  static std::vector<RankResponseInfo> ConvertToRankData(const std::vector<RankResponseInfo>& list);
  void PlayMiniGameBgm(const std::string& url);
  void StopMiniGameBgm();

  // HTTP, toast and server info.
  void HttpPost(const std::string& url, const std::string& data, HttpPostSuccess success, TextAction fail,
                const HeaderMap& header = {}, int timeOut = 0);
  void HttpGet(const std::string& url, HttpGetSuccess success, TextAction fail, const HeaderMap& header = {},
               int timeOut = 0);
  int ShowToast(const std::string& text, bool blocksRaycasts, float duration);
  bool IsSeaApp();
  void GetNTP(std::function<void(std::int64_t)> success, TextAction fail);
  void GetIp(TextAction success, TextAction fail);
  void GetArea(std::function<void(const AreaData&)> success, TextAction fail);

  // Cloud archive: the local store while the channel has none of its own, else the adapter.
  bool UseLocalHostCloudArchiveServer() const;
  void CloudArchive_Initialize(Action success, TextAction fail);
  void CloudArchive_GetKeys(std::function<void(const CloudArchiveGetKeysResult&)> success, TextAction fail);
  void CloudArchive_GetData(const std::string& key, std::function<void(const CloudArchiveGetDateResult&)> success,
                            TextAction fail);
  // `fail` hears of an entry the local store refuses (text that is not valid UTF-8).
  void CloudArchive_SetData(const std::string& key, std::int64_t version, const std::string& content,
                            TextAction fail = nullptr);
  void CloudArchive_UploadSync();

  // Platform pages and features.
  bool HasMoreGame();
  void OpenMoreGame();
  void MPush_ReqItems(const std::string& planId, int count, std::function<void(const MPushReqItemsData&)> success,
                      TextAction fail);
  void MPush_ClickItem(const MPushContent& content, Action success, TextAction fail);
  void QlinkApi_User(const std::string& route, const std::string& body,
                     std::function<void(const QlinkApiResponse&)> response, TextAction fail);
  bool GetSpecialGameSwitch();
  bool IsEnterFromSidebar();
  bool IsSupportSidebar();
  void NavigateToSidebar(Action success, TextAction fail);
  bool CanShareVideoToRank();
  void ShareVideoToRank(const std::string& title, const std::string& desc, const std::string& tag,
                        const std::vector<std::string>& topics, ShareResultAction success, TextAction fail,
                        Action cancel);
  void RequestVideoLikeRank(const std::string& tag, std::function<void(const VideoRankRsp&)> success, TextAction fail,
                            int numOfTop, RankType rankType, bool showToast);
  void RequestVideoTimeRank(const std::string& tag, std::function<void(const VideoRankRsp&)> success, TextAction fail,
                            int numOfTop, bool showToast);
  void NavigateToVideoView(const std::string& videoId, Action success, Action fail, Action complete);
  std::vector<std::string> GetAAAndroidBundleFiles();
  std::vector<std::string> GetAndroidAssetsFiles(const std::string& dir);
  void ShowPrivacy();
  bool IsEURegion();
  bool IsSupportPrivacyBtn();
  void OpenWifiSettings();
  void OpenPhoneSettings();
  void GetGameJson(const std::string& matchVersion, TextAction onDataReceived);
  void GetFeatureWhitelist(std::function<void(const std::vector<std::string>&)> success, Action fail);
  void SetImRankData(const ImRankData& imRankData, FlagTextAction action);
  void ShowImRankList(const ImRankListInfo& imRankListInfo, FlagTextAction action);
  void RequestAssetDelivery(const std::string& packName, TextTextAction action);
  std::string GetAssetPath(const std::string& packName);
  void RemovePack(const std::string& packName);
  void CancelPack(const std::string& packName);
  DeviceInfo GetDeviceInfo();

  // "{VERSION}.{BUILD_DATE_TIME}_{abbreviation}_{build type}".
  std::string GetVersionCode();

 private:
  QuorloSdk();
  void Init();
  void TryOpenDebugMode();
  void BuildSdkInstance();
  void ClubValue(std::int64_t dataType, std::function<void(std::int64_t)> success, TextAction fail);

  struct VideoOutcome;
  static bool Finish(const std::shared_ptr<VideoOutcome>& video, bool rewarded);

  std::unique_ptr<BaseSdk> _sdk;
  // The callbacks of the last rewarded video asked for, until its first outcome.
  std::shared_ptr<VideoOutcome> _video;
  Action _intersClose, _interOnShow;
  std::unique_ptr<LocalHostCloudArchiveServer> _localHostCloudArchiveServer;
  std::unique_ptr<QHttpClient> _httpClient;
  // Read by callbacks that may outlive the facade.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

  static inline std::mutex _lock;
  static inline std::atomic<QuorloSdk*> _instance{nullptr};
};

struct CommonTool {
  // Whether this is an overseas build, by the configured channel (and, for the publisher channels,
  // the host's sub-channel).
  static bool IsSeaApp();
};

}  // namespace quorlo
