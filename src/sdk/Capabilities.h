/*
 * Declares abstract classes without data, generated by two macros that are undefined after use.
 * Each capability method is pure virtual, so a class that takes on a capability stays abstract
 * until it overrides all of its methods, and adding a method here stops concrete implementers from
 * compiling until they follow. Some outcomes come back as return values, others through callbacks.
 * The gathering interfaces inherit virtually: a capability reached along two paths is then one
 * base object, and converting to it stays unambiguous. A class that adds one of these capabilities
 * directly must inherit it virtually too.
 */
#pragma once
// Capability interfaces: each names a group of adapter operations a channel may offer, and the
// channel interfaces gather the capabilities of one channel family. The adapters of this build derive
// from BaseSdk only; these are for channel adapters that want to state what they offer.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "sdk/AppConfig.h"
#include "sdk/BaseSdk.h"
#include "sdk/KVItems.h"
#include "sdk/SdkTypes.h"

namespace quorlo {

// The operations are the variadic part, so a comma outside parentheses, as in a return type with
// two template arguments, would still reach the class whole. Each list of operations ends with its
// own semicolon, and the one after the macro call closes the class. The expansion starts with the
// word class, which lets a template header stand in front of a call. The virtual destructor lets
// an adapter be deleted through an interface pointer.
#define QUORLO_CAPABILITY(Name, ...) \
  class Name {                       \
   public:                           \
    virtual ~Name() = default;       \
    __VA_ARGS__                      \
  }

// Neither IPellSdk nor IFullSdk includes this interface; they take IInitializeSdk with three
// Action arguments instead. An adapter that should be reachable as IInitSdk has to derive from it
// explicitly.
QUORLO_CAPABILITY(IInitSdk, virtual void InitSdk(Action success, Action fail) = 0;);
QUORLO_CAPABILITY(ILogin, virtual void Login(Action success, Action fail) = 0;);
// Each argument list makes a separate, unrelated interface. With Action, Action, Action, the form
// IPellSdk uses, InitializeSdk takes three callbacks; a class that implements
// IInitializeSdk<Action> does not convert to that one. An empty list gives InitializeSdk().
template <class... A>
QUORLO_CAPABILITY(IInitializeSdk, virtual void InitializeSdk(A... arguments) = 0;);
QUORLO_CAPABILITY(IBannerAd, virtual void ShowBanner(BannerType bannerType) = 0; virtual void HideBanner() = 0;);
// Shares the name ShowBanner with IBannerAd but has no hide method. Through IFullSdk, which
// inherits both, an unqualified ShowBanner call is ambiguous although the parameters differ,
// because lookup finds the name in two bases. Convert to one of the interfaces first, or call
// through a class that overrides both.
QUORLO_CAPABILITY(ISceneBanner, virtual void ShowBanner(const std::string& scene) = 0;);
// Both ShowInters overloads need an override. A class that overrides just one stays abstract and
// also hides the other from calls made through that class. ShowInters cannot report that nothing
// was shown, which leaves GetIntersFlag as the question to ask beforehand.
QUORLO_CAPABILITY(IIntersAd, virtual bool GetIntersFlag() = 0; virtual void ShowInters() = 0;
                  virtual void ShowInters(const std::string& sceneName) = 0;);
// ShowVideo neither returns a value nor takes a callback, so how the video ended has to reach the
// game by another way.
QUORLO_CAPABILITY(IVideoAd, virtual void ShowVideo(const std::string& sceneName) = 0; virtual void ShowVideo() = 0;
                  virtual bool GetVideoFlag() = 0;);
QUORLO_CAPABILITY(IBigNativeAd, virtual bool GetBigNativeFlag() = 0;
                  virtual void ShowBigNative(const std::string& sceneName) = 0; virtual void ShowBigNative() = 0;
                  virtual void HideBigNative() = 0;);
// HideBlock takes no scene, so a caller cannot say which of several blocks to take away. The
// native icon, navigate box banner, template and patch interfaces below follow the same pattern.
QUORLO_CAPABILITY(IBlockAd, virtual bool GetBlockFlag() = 0; virtual void ShowBlock(const std::string& scene) = 0;
                  virtual void HideBlock() = 0;);
QUORLO_CAPABILITY(INativeIconAd, virtual bool GetNativeIconFlag() = 0;
                  virtual void ShowNativeIcon(const std::string& scene, float spx, float spy) = 0;
                  virtual void HideNativeIcon() = 0;);
QUORLO_CAPABILITY(INavigateBoxBannerAd, virtual bool GetNavigateBoxBannerFlag() = 0;
                  virtual void ShowNavigateBoxBanner(const std::string& scene) = 0;
                  virtual void HideNavigateBoxBanner() = 0;);
QUORLO_CAPABILITY(ITemplateAd, virtual bool GetTemplateAdFlag() = 0;
                  virtual void ShowTemplateAd(const std::string& scene) = 0; virtual void HideTemplateAd() = 0;);
// Position comes first, then size. All four are floats, so the compiler accepts them in the wrong
// order.
QUORLO_CAPABILITY(IPatchAd, virtual bool GetPatchAdFlag() = 0;
                  virtual void ShowPatchAd(const std::string& scene, PatchAdType type, float x, float y, float width,
                                           float height) = 0;
                  virtual void HidePatchAd() = 0;);
// Hiding takes a key here: the sceneId given to ShowCustomAdPos, or the type given to
// ShowCustomAd. Both keys are plain ints, so handing one to the other's hide method compiles
// without complaint. The pivot pair comes before the position pair.
QUORLO_CAPABILITY(ICustomAd,
                  virtual void ShowCustomAdPos(int sceneId, float pivotX, float pivotY, float x, float y) = 0;
                  virtual void HideCustomAdPos(int sceneId) = 0;
                  virtual void ShowCustomAd(int type, float x, float y) = 0; virtual void HideCustomAd(int type) = 0;);
QUORLO_CAPABILITY(IFloatIconAd, virtual void ShowFloatIcon(float posX, float posY) = 0;
                  virtual void HideFloatIcon() = 0;);
QUORLO_CAPABILITY(ISetADLoadingState, virtual void SetADLoadingState(bool isOn) = 0;);
QUORLO_CAPABILITY(IExit, virtual void Exit() = 0; virtual bool IsSupportExit() = 0;);
QUORLO_CAPABILITY(IGetSubChannel, virtual ChannelName GetChannelName() = 0;);
QUORLO_CAPABILITY(IHasGameCounsel, virtual bool HasGameCounsel() = 0;);
QUORLO_CAPABILITY(IHasContactUs, virtual bool HasContactUs() = 0;);
// The question and the action are two capabilities: an adapter that answers true here also needs
// IOpenMoreGame for the button to lead anywhere. IHasProtocol and IOpenProtocol are split the same
// way.
QUORLO_CAPABILITY(IHasMoreGameButton, virtual bool HasMoreGame() = 0;);
QUORLO_CAPABILITY(IHasProtocol, virtual bool HasProtocol() = 0;);
QUORLO_CAPABILITY(IOpenProtocol, virtual void OpenProtocol() = 0;);
QUORLO_CAPABILITY(IOpenMoreGame, virtual void OpenMoreGame() = 0;);
QUORLO_CAPABILITY(IOpenReview, virtual void OpenReview() = 0;);
QUORLO_CAPABILITY(IOpenStore, virtual void OpenStore(const std::string& pkm) = 0;);
// Both callbacks are Action, which is called without arguments, so a failure carries no reason and
// swapped callbacks still compile.
QUORLO_CAPABILITY(IOpenCustomerService, virtual void OpenCustomerService(Action success, Action fail) = 0;);
QUORLO_CAPABILITY(IGetDevice, virtual DeviceType GetDeviceType() = 0;);
QUORLO_CAPABILITY(IGetNetworkType, virtual NetworkType GetNetworkType() = 0;);
// The method is spelled with a capital W, unlike the interface. An implementation has to repeat
// that spelling, or it declares a new method and stays abstract; marking it override makes the
// compiler point at the mistake.
QUORLO_CAPABILITY(IGetNetworkCountryIso, virtual std::string GetNetWorkCountryIso() = 0;);
QUORLO_CAPABILITY(IGetMiniGameScreenSize, virtual eng::Vector2 GetMiniGameScreenSize() = 0;);
QUORLO_CAPABILITY(IGetSdkUserId, virtual std::string GetSDKUserID() = 0;);
QUORLO_CAPABILITY(IGetSpecialGameSwitch, virtual bool GetSpecialGameSwitch() = 0;);
QUORLO_CAPABILITY(IGetCallBackID, virtual std::string GetCallBackID() = 0;);
// Starting and stopping answer at once with a bool, while sharing reports through callbacks.
// Cancelling has its own callback, apart from failure, so a caller can treat the two differently.
// The callbacks stand before the title and topics here, but after them in ShareVideoToRank.
QUORLO_CAPABILITY(IByteDanceRecord, virtual bool CanRecord() = 0; virtual bool StartRecord() = 0;
                  virtual bool StopRecord() = 0; virtual bool CanShareRecord() = 0;
                  virtual float GetRecordDuration() = 0;
                  virtual void ShareRecord(Action success, TextAction fail, Action cancel, const std::string& title,
                                           const std::vector<std::string>& topics) = 0;
                  virtual void ClearRecord() = 0;);
QUORLO_CAPABILITY(ICreateShortcut, virtual bool IsSupportShortcut() = 0;
                  virtual void CreateShortcut(Action success, Action fail) = 0;);
// ShareApp has no separate fail or cancel callback, so the game should not wait for onSuccess
// before it goes on. SetShareStyle takes the same three texts but reports nothing back.
QUORLO_CAPABILITY(IShareApp, virtual void ShareApp(const std::string& title, const std::string& imageUrl,
                                                   const std::string& imageUrlId, ShareResultAction onSuccess) = 0;
                  virtual void SetShareStyle(const std::string& title, const std::string& imageUrl,
                                             const std::string& imageUrlId) = 0;);
// Both rank requests deliver a VideoRankRsp, so one handler can serve them; only the like rank
// also takes a RankType. NavigateToVideoView has a third callback, complete, beside success and
// fail.
QUORLO_CAPABILITY(
    IShareVideoToRank, virtual bool CanShareVideoToRank() = 0;
    virtual void ShareVideoToRank(const std::string& title, const std::string& desc, const std::string& tag,
                                  const std::vector<std::string>& topics, ShareResultAction success, TextAction fail,
                                  Action cancel) = 0;
    virtual void RequestVideoLikeRank(const std::string& tag, std::function<void(const VideoRankRsp&)> success,
                                      TextAction fail, int numOfTop, RankType rankType, bool showToast) = 0;
    virtual void RequestVideoTimeRank(const std::string& tag, std::function<void(const VideoRankRsp&)> success,
                                      TextAction fail, int numOfTop, bool showToast) = 0;
    virtual void NavigateToVideoView(const std::string& videoId, Action success, Action fail, Action complete) = 0;);
QUORLO_CAPABILITY(ISidebarReturn, virtual bool IsSupportSidebar() = 0; virtual bool IsEnterFromSidebar() = 0;
                  virtual void NavigateToSidebar(Action success, TextAction fail) = 0;);
// The returned pointer shares ownership of the button with the caller. A shared_ptr can be empty
// and there is no fail callback, so a caller should test the result before using it.
QUORLO_CAPABILITY(ICreateWeChatClubButton,
                  virtual std::shared_ptr<IWeChatClubButton> CreateWeChatClubButton(float left, float top, float width,
                                                                                    float height,
                                                                                    const std::string& imageUrl) = 0;);
// The two reads report through callbacks, but SetArchiveData and UploadSyncArchive return nothing
// and take none, so a caller cannot learn from them whether a write succeeded. UploadSyncArchive
// names no key and therefore cannot be limited to one entry.
QUORLO_CAPABILITY(
    ICloudArchive,
    virtual void GetArchiveKeys(std::function<void(const CloudArchiveGetKeysResult&)> success, TextAction fail) = 0;
    virtual void GetArchiveData(const std::string& key, std::function<void(const CloudArchiveGetDateResult&)> success,
                                TextAction fail) = 0;
    virtual void SetArchiveData(const std::string& key, std::int64_t version, const std::string& content) = 0;
    virtual void UploadSyncArchive() = 0;);
// The url and header are references, valid for certain only during the call. An implementation
// that finishes the request later has to keep its own copies; the same goes for the data of
// HttpPost. There are no default arguments, so a caller passes a header map even when it is empty.
QUORLO_CAPABILITY(IHttpGet, virtual void HttpGet(const std::string& url, HttpGetSuccess success, TextAction fail,
                                                 const HeaderMap& header, int timeOut) = 0;);
QUORLO_CAPABILITY(IHttpPost,
                  virtual void HttpPost(const std::string& url, const std::string& data, HttpPostSuccess success,
                                        TextAction fail, const HeaderMap& header, int timeOut) = 0;);
QUORLO_CAPABILITY(IToHttpPostJson, virtual std::string ToHttpPostJson() = 0;);
QUORLO_CAPABILITY(ITrack,
                  virtual void Track(const std::string& eventName, const KVItems& items, EventLevel level) = 0;);
// Takes the same argument as SetUserProperty but is a separate operation. IPellSdk includes both,
// so an adapter of that family implements each of them.
QUORLO_CAPABILITY(ITrackUserProperty, virtual void TrackUserProperty(const KVItems& items) = 0;);
QUORLO_CAPABILITY(ISetUserProperty, virtual void SetUserProperty(const KVItems& items) = 0;);
QUORLO_CAPABILITY(IUmaTrack, virtual void UmaTrackEvent(const std::string& eventId) = 0;
                  virtual void UmaTrackEvent(const std::string& eventId, const KVItems& keyValues) = 0;);
QUORLO_CAPABILITY(ICustomEvent, virtual void CustomEvent(const std::string& eventName) = 0;);
// The type of the value picks the overload: a string literal goes to the string form and an
// integer to the int32 form. Other numbers convert silently, so a value of 2.7 also picks the
// int32 form and arrives as 2. Pass such values as text if the fraction matters.
QUORLO_CAPABILITY(IShuShuDotEventCaller, virtual void ShuShuDotEvent(const std::string& eventName) = 0;
                  virtual void ShuShuDotEvent(const std::string& eventName, const std::string& field,
                                              const std::string& value) = 0;
                  virtual void ShuShuDotEvent(const std::string& eventName, const std::string& field,
                                              std::int32_t value) = 0;
                  virtual void ShuShuDotEvent(const std::string& eventName, const KVItems& items) = 0;);
// There is one callback for every outcome, so a failure has no path of its own.
QUORLO_CAPABILITY(IRequestRemoteConfig, virtual void RequestRemoteConfig(TextAction callback) = 0;);
// Stopping names no url, so a caller cannot choose which music to stop.
QUORLO_CAPABILITY(IPlayMiniGameBgm, virtual void PlayMiniGameBgm(const std::string& url) = 0;
                  virtual void StopMiniGameBgm() = 0;);
QUORLO_CAPABILITY(IMPush, virtual void MPush_ReqItems(const std::string& planId, int count,
                                                      std::function<void(const MPushReqItemsData&)> success,
                                                      TextAction fail) = 0;
                  virtual void MPush_ClickItems(const MPushContent& content, Action success, TextAction fail) = 0;);
QUORLO_CAPABILITY(IQlinkApi, virtual void QlinkApi_User(const std::string& route, const std::string& body,
                                                        std::function<void(const QlinkApiResponse&)> success,
                                                        TextAction fail) = 0;);
// The list is returned by value, so the caller may change it freely, and the call has to finish
// the listing before it returns.
QUORLO_CAPABILITY(IGetAndroidAssetsAABundleFiles,
                  virtual std::vector<std::string> GetAndroidAssetsAABundleFiles() = 0;);

#undef QUORLO_CAPABILITY

// Channel families, without operations of their own.
class IPellSdk : public virtual IBannerAd,
                 public virtual IIntersAd,
                 public virtual IVideoAd,
                 public virtual IExit,
                 public virtual IShuShuDotEventCaller,
                 public virtual IBigNativeAd,
                 public virtual IGetSubChannel,
                 public virtual IHasGameCounsel,
                 public virtual IInitializeSdk<Action, Action, Action>,
                 public virtual ILogin,
                 public virtual ISetUserProperty,
                 public virtual IFloatIconAd,
                 public virtual IHasMoreGameButton,
                 public virtual IOpenMoreGame,
                 public virtual IGetSpecialGameSwitch,
                 public virtual ITrack,
                 public virtual ITrackUserProperty {};
// The other families' capabilities belong to their channel builds.
#define QUORLO_FAMILY(Name)    \
  class Name {                 \
   public:                     \
    virtual ~Name() = default; \
  }
// These classes demand no overrides, so deriving from one marks an adapter without making it
// abstract. The virtual destructor makes them polymorphic, which lets dynamic_cast work from them.
// IFullSdk derives from none of them: an adapter that implements it is not thereby a member of
// these families.
QUORLO_FAMILY(IGoolgeSdk);
QUORLO_FAMILY(IVellGoogleSdk);
QUORLO_FAMILY(IByteDanceSdk);
QUORLO_FAMILY(IWeChatSdk);
QUORLO_FAMILY(IWxLYRSdk);
QUORLO_FAMILY(IOppoMiniSdk);
QUORLO_FAMILY(IVivoMiniSdk);
QUORLO_FAMILY(IOppoLyrSdk);
QUORLO_FAMILY(IVivoLyrSdk);
#undef QUORLO_FAMILY

// Every capability.
class IFullSdk : public virtual IPellSdk,
                 public virtual ISceneBanner,
                 public virtual IHasContactUs,
                 public virtual IHasProtocol,
                 public virtual IOpenProtocol,
                 public virtual IOpenReview,
                 public virtual IOpenStore,
                 public virtual IOpenCustomerService,
                 public virtual IGetDevice,
                 public virtual IGetNetworkType,
                 public virtual IGetNetworkCountryIso,
                 public virtual IGetMiniGameScreenSize,
                 public virtual IGetSdkUserId,
                 public virtual IGetCallBackID,
                 public virtual IByteDanceRecord,
                 public virtual ICreateShortcut,
                 public virtual IShareApp,
                 public virtual IShareVideoToRank,
                 public virtual ISidebarReturn,
                 public virtual ICreateWeChatClubButton,
                 public virtual ICloudArchive,
                 public virtual IToHttpPostJson,
                 public virtual IUmaTrack,
                 public virtual ICustomEvent,
                 public virtual IGetAndroidAssetsAABundleFiles,
                 public virtual INativeIconAd,
                 public virtual IBlockAd,
                 public virtual INavigateBoxBannerAd,
                 public virtual ITemplateAd,
                 public virtual IPatchAd,
                 public virtual ICustomAd,
                 public virtual ISetADLoadingState,
                 public virtual IRequestRemoteConfig,
                 public virtual IPlayMiniGameBgm,
                 public virtual IMPush,
                 public virtual IQlinkApi,
                 public virtual IHttpGet,
                 public virtual IHttpPost {};

}  // namespace quorlo
