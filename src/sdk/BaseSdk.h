/*
 * Declares the interface through which one game build can talk to different channels. Questions
 * about support are answered by return value, while requests report through std::function
 * callbacks taken by value, so an override can keep them until a late answer arrives. A caller
 * normally asks the flag first and then makes the matching request. No default checks whether
 * OnCreate or InitSdk has run, so any such order has to be kept by the adapter and its caller. The
 * only data member is the HTTP client, which the adapter owns.
 */
#pragma once
// The base of every channel adapter. Each operation has a default that writes one "[BaseSdk] " line
// through the SDK log and answers "not supported" harmlessly (false, 0, empty text, or the failure
// callback), so an adapter overrides only what its channel offers. A few defaults do real work
// without a channel: device identifiers, screen size, HTTP, toast, server time and client address.
// A callback passed as empty is skipped.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "sdk/AppConfig.h"
#include "sdk/KVItems.h"
#include "sdk/SdkTypes.h"

namespace quorlo {

// A forward declaration is enough for the reference and the unique_ptr below, and it spares every
// adapter the client's header. Code that calls methods on the client must include that header
// itself.
class QHttpClient;

using LoginGoogleSuccess = std::function<void(const std::string& userId, const std::string& token)>;
using ShareFail = std::function<void(int code, const std::string& message)>;
using ShareResultAction = std::function<void(const ShareAppSuccessResult&)>;
using HttpGetSuccess = std::function<void(const HttpGetSuccessResult&)>;
using HttpPostSuccess = std::function<void(const HttpPostSuccessResult&)>;
using FlagTextAction = std::function<void(bool, const std::string&)>;
using TextTextAction = std::function<void(const std::string&, const std::string&)>;

// Abstract because of the two pure virtual methods at the top; everything else can be inherited as
// it is. Parameter lists must be matched exactly when overriding, and the override keyword lets
// the compiler confirm that, since a small difference would otherwise create a new method and
// leave the default in use.
class BaseSdk {
 public:
  BaseSdk();
  // Virtual, so deleting an adapter through a BaseSdk pointer also destroys the derived part. The
  // body is in the source file, where QHttpClient is a complete type.
  virtual ~BaseSdk();
  // An adapter cannot be copied: it is the sole owner of its client, and callbacks created in
  // GetArea point back to this very object.
  BaseSdk(const BaseSdk&) = delete;
  BaseSdk& operator=(const BaseSdk&) = delete;

  // The adapter's own HTTP client, created on first use.
  QHttpClient& HttpClient();

  // OnCreate and InitSdk have no default, because only the adapter knows how its channel starts.
  // Leaving out either one keeps the derived class abstract, so it cannot be created.
  virtual void OnCreate() = 0;
  // The outcome is reported through success or fail, not by return value, which lets an adapter
  // finish its start-up after this call has returned.
  virtual void InitSdk(Action success, Action fail) = 0;
  virtual void LoginGoogle(LoginGoogleSuccess success, Action fail);
  virtual void Login(Action success, Action fail);
  // The default runs fail immediately. An override may answer later, so callers must cope with a
  // callback both during the call and after it.
  virtual void ShowVideo(const std::string& sceneName, Action success, Action fail);
  virtual bool HasVideo();
  virtual bool HasInters();
  virtual void ShowInters(const std::string& scene, Action onClose);
  // Has separate callbacks for opening and closing, unlike ShowInters, which reports closing only.
  // Overrides should keep onShow ahead of onClose, as the default does, since callers may pair
  // work across the two.
  virtual void ShowInterstitial(const std::string& sceneName, Action onShow, Action onClose);
  virtual void ShowBanner(BannerType bannerType);
  virtual void HideBanner();
  virtual bool HasBigNative();
  virtual void HideBigNative();
  virtual void ShowBigNative(const std::string& scene);
  virtual bool HasNative();
  virtual void ShowNativeAd(const std::string& scene);
  virtual void HideNative();
  virtual void ShowFloatIconAd(float posX, float posY);
  virtual void HideFloatIcon();
  virtual void ShowCustomAd(int type, float x, float y);
  virtual void HideCustomAd(int type);
  // Five numbers in a row are easy to mix up: first the scene id, then the pivot pair, then the
  // position pair. The matching hide call needs only the scene id, so that id is what links the
  // two.
  virtual void ShowCustomAdPos(int sceneId, float pivotX, float pivotY, float x, float y);
  virtual void HideCustomAdPos(int sceneId);
  virtual bool GetTemplateAdFlag();
  virtual void ShowTemplateAd(const std::string& scene);
  virtual void HideTemplateAd();
  virtual bool GetNativeIconFlag();
  virtual void ShowNativeIcon(const std::string& scene, float spx, float spy);
  virtual void HideNativeIcon();
  virtual bool GetBlockFlag();
  virtual void ShowBlock(const std::string& scene);
  virtual void HideBlock();
  virtual bool GetNavigateBoxBannerFlag();
  virtual void ShowNavigateBoxBanner(const std::string& scene);
  virtual void HideNavigateBoxBanner();
  virtual bool GetPatchAdFlag();
  virtual void ShowPatchAd(const std::string& scene, PatchAdType type, float xNormalize, float yNormalize,
                           float widthNormalize, float heightNormalize);
  virtual void HidePatchAd();
  virtual void SetADLoadingState(bool isOn);
  virtual bool IsSupportExitRetention();
  virtual void PopUpExitRetention();
  virtual bool HasExit();
  // The default quits the application through the platform. An adapter whose channel wants a
  // dialog or other steps before leaving should override this together with HasExit.
  virtual void Exit();
  virtual ChannelName GetChannelName();
  virtual bool HasGameCounsel();
  virtual void OpenReview();
  virtual void OpenNativeReview();
  virtual void OpenStore(const std::string& pkm);
  // Absent answers stand for "none"; the facade then uses its own fallback.
  virtual std::optional<std::string> GetNetWorkCountryIso();
  virtual DeviceType GetDeviceType();
  // The default tells only offline (NO) from connected by an unknown kind (UnKnown). An adapter
  // that can see the kind of connection should override it.
  virtual NetworkType GetNetworkType();
  virtual std::optional<std::string> GetSDKUserID();
  virtual std::optional<std::string> GetSdkUID();
  virtual std::optional<std::string> GetDeviceUniqueID();
  virtual eng::Vector2 GetMiniGameScreenSize();
  virtual bool CanRecord();
  virtual bool StartRecord();
  virtual bool StopRecord();
  virtual float GetRecordDuration();
  virtual bool CanShareRecord();
  // Has three possible endings, each with its own callback; the default uses fail. The callbacks
  // come before title and topics in the list, unlike in ShareVideoToRank, where they come last.
  virtual void ShareRecord(Action success, TextAction fail, Action cancel, const std::string& title,
                           const std::vector<std::string>& topics);
  virtual void ClearRecord();
  virtual void OpenCustomerService(Action success, Action fail);
  virtual bool HasCustomerService();
  virtual bool IsSupportShortcut();
  virtual void CreateShortcut(Action success, Action fail);
  virtual bool IsSupportCommonUse();
  virtual void AddCommonUse(Action success, Action fail);
  // The type of value selects the overload: 3 goes to the integer version, 3.5f to the float
  // version, and a plain double such as 3.5 is ambiguous and needs a cast. An adapter that
  // overrides only one overload hides the others for calls made through the adapter's own type,
  // unless it adds a using declaration; calls through BaseSdk are unaffected.
  virtual void DotEvent(const std::string& eventName, const std::string& field, const std::string& value,
                        EventLevel level);
  virtual void DotEvent(const std::string& eventName, const std::string& field, std::int32_t value, EventLevel level);
  virtual void DotEvent(const std::string& eventName, const std::string& field, float value, EventLevel level);
  virtual void DoEventMultipleWithLevel(const std::string& eventName, EventLevel level,
                                        const std::vector<KVValue>& keyValues);
  virtual void DoEventMultiple(const std::string& eventName, const std::vector<KVValue>& keyValues);
  // Differs from the overload above by taking KVItems and a level. An override of one does not
  // affect the other, because the defaults do not call each other.
  virtual void DoEventMultiple(const std::string& eventName, const KVItems& items, EventLevel level);
  virtual void SetUserProperty(const std::vector<KVValue>& data);
  virtual void SetUserProperty(const KVItems& items);
  virtual void TrackUserProperty(const KVItems& items);
  virtual void Track(const std::string& eventName, const KVItems& items, EventLevel level);
  // A null dictionary stands for none.
  virtual void Share(const Json& dictionary, Action success, ShareFail fail);
  virtual void ShareApp(const std::string& title, const std::string& imageUrl, const std::string& imageUrlId,
                        ShareResultAction result);
  virtual void SetShareStyle(const std::string& title, const std::string& imageUrl, const std::string& imageUrlId);
  virtual void ShareAppWithQuery(const std::string& title, const std::string& imageUrl, const std::string& imageUrlId,
                                 const std::string& query, ShareResultAction success);
  virtual void ShareAppWithTask(const std::string& title, const std::string& imageUrl, const std::string& imageUrlId,
                                const std::string& taskId, const std::string& ext, ShareResultAction success);
  // Null stands for none.
  virtual std::shared_ptr<IWeChatClubButton> CreateWeChatClubButton(float left, float top, float width, float height,
                                                                    const std::string& imageUrl);
  // The answer list may be absent.
  virtual void GetWeChatClubData(const std::vector<GameClubDataRequest>& dataTypeList,
                                 std::function<void(const std::optional<std::vector<GameClubDataByType>>&)> success,
                                 TextAction fail);
  virtual void UploadShareTask(const std::string& taskId, const std::string& fromUid, const std::string& ext,
                               Action success, TextAction fail);
  // The answer is a list, so an override can report a task without entries as success with an
  // empty list and keep fail for requests that could not be answered.
  virtual void GetShareTaskDetail(const std::string& taskId,
                                  std::function<void(const std::vector<ShareTaskDetailInfo>&)> success,
                                  TextAction fail);
  virtual void GetRankData(const RankData& rankData, std::function<void(const std::vector<RankResponseInfo>&)> success,
                           TextAction fail);
  virtual void UploadUserRankData(const UpScore& upScore, Action success, TextAction fail);
  virtual void RequestRemoteConfig(TextAction complete);
  virtual void PlayMiniGameBgm(const std::string& url);
  virtual void StopMiniGameBgm();
  virtual void UmaTrackEvent(const std::string& eventId);
  virtual void UmaTrackEvent(const std::string& eventId, const KVItems& keyValues);
  // GetArea sends its request through HttpGet but nothing in this class calls HttpPost. An adapter
  // with its own transport should override both, or its traffic will be split between that
  // transport and the shared client.
  virtual void HttpPost(const std::string& url, const std::string& data, HttpPostSuccess success, TextAction fail,
                        const HeaderMap& header, int timeOut);
  virtual void HttpGet(const std::string& url, HttpGetSuccess success, TextAction fail, const HeaderMap& header,
                       int timeOut);
  // The default ignores blocksRaycasts and returns the number it gets from ToastGUI.
  virtual int ShowToast(const std::string& text, bool blocksRaycasts, float duration);
  // The default reports success although the reads below answer with fail. An adapter with real
  // storage must override the whole CloudArchive group, not this method alone.
  virtual void CloudArchive_Initialize(Action success, TextAction fail);
  virtual void CloudArchive_GetKeys(std::function<void(const CloudArchiveGetKeysResult&)> success, TextAction fail);
  virtual void CloudArchive_GetData(const std::string& key,
                                    std::function<void(const CloudArchiveGetDateResult&)> success, TextAction fail);
  // Returns nothing and takes no callback, so a caller cannot learn from this call whether the
  // content was stored.
  virtual void CloudArchive_SetData(const std::string& key, std::int64_t version, const std::string& content);
  virtual void CloudArchive_UploadSync();
  virtual bool IsSeaApp();
  virtual void GetNTP(std::function<void(std::int64_t)> success, TextAction fail);
  virtual void GetIp(TextAction success, TextAction fail);
  virtual void GetArea(std::function<void(const AreaData&)> success, TextAction fail);
  virtual bool HasMoreGame();
  virtual void OpenMoreGame();
  virtual void MPush_ReqItems(const std::string& planId, int count,
                              std::function<void(const MPushReqItemsData&)> success, TextAction fail);
  virtual void MPush_ClickItem(const MPushContent& content, Action success, TextAction fail);
  virtual void QlinkApi_User(const std::string& route, const std::string& body,
                             std::function<void(const QlinkApiResponse&)> response, TextAction fail);
  virtual bool GetSpecialGameSwitch();
  virtual bool IsEnterFromSidebar();
  virtual bool IsSupportSidebar();
  virtual void NavigateToSidebar(Action success, TextAction fail);
  virtual bool CanShareVideoToRank();
  virtual void ShareVideoToRank(const std::string& title, const std::string& desc, const std::string& tag,
                                const std::vector<std::string>& topics, ShareResultAction success, TextAction fail,
                                Action cancel);
  // Success and fail sit in the middle of the list, before the count and the flags. The time-based
  // variant has the same form without rankType, so the trailing arguments of the two are not
  // interchangeable.
  virtual void RequestVideoLikeRank(const std::string& tag, std::function<void(const VideoRankRsp&)> success,
                                    TextAction fail, int numOfTop, RankType rankType, bool showToast);
  virtual void RequestVideoTimeRank(const std::string& tag, std::function<void(const VideoRankRsp&)> success,
                                    TextAction fail, int numOfTop, bool showToast);
  // Complete is separate from the outcome: the default runs fail and then complete. An override
  // should also run complete last, so that callers can put their clean-up there.
  virtual void NavigateToVideoView(const std::string& videoId, Action success, Action fail, Action complete);
  // The default filters what GetAndroidAssetsFiles returns for "aa/Android". Overriding
  // GetAndroidAssetsFiles is therefore enough to fill this list too.
  virtual std::vector<std::string> GetAAAndroidBundleFiles();
  virtual std::vector<std::string> GetAndroidAssetsFiles(const std::string& dir);
  virtual void ShowPrivacy();
  virtual bool IsEURegion();
  virtual void GetGameJson(const std::string& matchVersion, TextAction onDataReceived);
  virtual bool IsSupportPrivacyBtn();
  virtual void OpenWifiSettings();
  virtual void OpenPhoneSettings();
  virtual void PhoneVibrate(int type);
  virtual void GetFeatureWhitelist(std::function<void(const std::vector<std::string>&)> success, Action fail);
  virtual void SetImRankData(const ImRankData& imRankData, FlagTextAction action);
  virtual void ShowImRankList(const ImRankListInfo& imRankListInfo, FlagTextAction action);
  // The action gets two texts and no success flag, and the default passes both empty. Callers must
  // be ready for that answer to arrive before the call returns.
  virtual void RequestAssetDelivery(const std::string& packName, TextTextAction action);
  virtual std::string GetAssetPath(const std::string& packName);
  virtual void RemovePack(const std::string& packName);
  virtual void CancelPack(const std::string& packName);
  virtual DeviceInfo GetDeviceInfo();

  // The same listing as GetAAAndroidBundleFiles over given entries: names ending in ".bundle", each once.
  static std::vector<std::string> BundleNames(const std::vector<std::string>& entries);

 protected:
  // "[BaseSdk] " + text through the SDK log.
  static void LogBase(const std::string& text);

 private:
  // Null until HttpClient() is first called, so methods in this class reach the client through
  // that accessor and not through the member. It is released together with the adapter.
  std::unique_ptr<QHttpClient> _httpClient;
};

// Registers the adapters this build contains in the class registry; safe to call more than once.
void RegisterAdapters();

}  // namespace quorlo
