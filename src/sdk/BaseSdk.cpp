/*
 * Supplies the behaviour a channel adapter inherits for whatever it does not override: log the
 * call, then stop there, return a neutral value, or run a callback that ends the request.
 * File-local helpers give those answers a common form, and LogBase adds the shared log prefix.
 * Callbacks that a default runs itself are called on the caller's stack before the method returns,
 * so the caller's state must be ready beforehand. HTTP requests share one client per adapter. The
 * area lookup is built from IsSeaApp, GetIp and HttpGet, which are virtual, so overriding one of
 * them changes the lookup as well.
 */
#include "sdk/BaseSdk.h"

#include <set>

#include "engine/Format.h"
#include "engine/Numbers.h"
#include "sdk/HttpApi.h"
#include "sdk/Platform.h"
#include "sdk/QHttpClient.h"
#include "sdk/QuorloSdk.h"
#include "sdk/SdkText.h"
#include "sdk/ToastGUI.h"

namespace quorlo {
namespace {

// Calling an empty std::function throws std::bad_function_call, so the parameterless callbacks in
// this file go through this test. Callbacks that take arguments make the same test where they are
// called.
void Run(const Action& action) {
  if (action) action();
}

// Builds a JSON array in the caller's order, duplicates included, so the topics stay separate
// entries in the log even when one contains a comma or a space. Starting from an explicit array
// keeps an empty list an array.
std::string TopicsJson(const std::vector<std::string>& topics) {
  Json list = Json::array();
  for (const auto& t : topics) list.push_back(t);
  return json::Dump(list);
}

// "<name> 空实现！": the default of an operation that only logs.
void Empty(const char* name) { QuorloSdk::Log(std::string("[BaseSdk] ") + name + " 空实现！"); }
// "<name> 不支持！返回false": the default of a flag.
bool No(const char* name) {
  QuorloSdk::Log(std::string("[BaseSdk] ") + name + " 不支持！返回false");
  return false;
}
// Logs first and then calls fail before returning, so the log line precedes whatever the callback
// writes. The message is passed on unchanged; the caller picks the wording, and it differs between
// methods.
void Unsupported(const char* name, const TextAction& fail, const char* message) {
  QuorloSdk::Log(std::string("[BaseSdk] ") + name + " 不支持！触发失败回调");
  if (fail) fail(message);
}

}  // namespace

// Constructor and destructor are defined here because _httpClient is a unique_ptr to a type the
// header only forward-declares. Destroying it needs the full QHttpClient, which this file
// includes; defaulting them in the header would break files that see only the declaration.
BaseSdk::BaseSdk() = default;
BaseSdk::~BaseSdk() = default;

void BaseSdk::LogBase(const std::string& text) { QuorloSdk::Log("[BaseSdk] " + text); }

// The client is made on the first request, so an adapter that sends nothing never creates one.
// Later calls find the pointer set and return the same object. The adapter keeps ownership, so the
// reference must not be used after the adapter is destroyed.
QHttpClient& BaseSdk::HttpClient() {
  if (!_httpClient) _httpClient = QHttpClient::CreateInstance();
  return *_httpClient;
}

// Neither callback is run by the two login defaults; they log and return. Code that continues only
// from a login callback therefore needs an adapter that overrides the method.
void BaseSdk::LoginGoogle(LoginGoogleSuccess, Action) { Empty("LoginGoogle"); }
void BaseSdk::Login(Action, Action) { Empty("Login"); }

// Success is left unnamed because no video can be played here. Running fail ends the request at
// once, so a caller waiting for an outcome gets one and no success is reported for a video that
// was not shown.
void BaseSdk::ShowVideo(const std::string& sceneName, Action, Action fail) {
  LogBase("ShowVideo 空实现！sceneName：" + sceneName + " 触发失败回调");
  Run(fail);
}

// Matches ShowVideo and ShowInters below: a caller that asks first is told there is nothing to
// show. An adapter that overrides one side of such a pair needs the other side to agree with it.
bool BaseSdk::HasVideo() { return No("HasVideo"); }
bool BaseSdk::HasInters() { return No("HasInters"); }

// Reports the ad as closed although none was opened, because onClose is the only signal the caller
// gets. Without it, a game that resumes from onClose would stay halted.
void BaseSdk::ShowInters(const std::string& scene, Action onClose) {
  LogBase("ShowInters  空实现！ sceneName：" + scene);
  LogBase("ShowInters  触发onclose");
  Run(onClose);
}

// Runs onShow and then onClose in the order of a real display, both before returning. Work done in
// pairs stays balanced: if onShow mutes the sound and onClose restores it, the sound ends up on
// again. Swapping the two calls would leave it muted.
void BaseSdk::ShowInterstitial(const std::string& sceneName, Action onShow, Action onClose) {
  LogBase("ShowInterstitial 空实现！sceneName：" + sceneName);
  LogBase("ShowInterstitial  onShow");
  Run(onShow);
  LogBase("ShowInterstitial  onClose");
  Run(onClose);
}

void BaseSdk::ShowBanner(BannerType bannerType) { LogBase("ShowBanner 空实现！ type:" + ToString(bannerType)); }
void BaseSdk::HideBanner() { Empty("HideBanner"); }
// The ad kinds below follow one pattern: a flag that answers false, a show call and a hide call
// that only log. Hide may be called without a preceding show, since no state is kept here.
bool BaseSdk::HasBigNative() { return No("HasBigNative"); }
void BaseSdk::HideBigNative() { Empty("HideBigNative"); }
void BaseSdk::ShowBigNative(const std::string& scene) { LogBase("ShowBigNative 空实现！ scene:" + scene); }
bool BaseSdk::HasNative() { return No("HasNative"); }
void BaseSdk::ShowNativeAd(const std::string& scene) { LogBase("showNative 空实现！ scene:" + scene); }
void BaseSdk::HideNative() { Empty("HideNative"); }
void BaseSdk::ShowFloatIconAd(float posX, float posY) {
  LogBase(eng::Format("ShowFloatIconAd 空实现！ posX:{0} posY:{1}", posX, posY));
}
void BaseSdk::HideFloatIcon() { Empty("HideFloatIcon"); }
// Position and type are only written to the log, with {0}, {1} and {2} replaced by the arguments
// in order. A new value in the text needs both a placeholder and an argument at the matching
// index.
void BaseSdk::ShowCustomAd(int type, float x, float y) {
  LogBase(eng::Format("ShowCustomAd 空实现！ type:{0} x:{1} y:{2}", type, x, y));
}
void BaseSdk::HideCustomAd(int type) { LogBase(eng::Format("HideCustomAd 空实现！ type:{0}", type)); }
void BaseSdk::ShowCustomAdPos(int sceneId, float pivotX, float pivotY, float x, float y) {
  LogBase(eng::Format("ShowCustomAdPos 空实现！ sceneId:{0} pivot:({1}, {2}) pos:({3}, {4})", sceneId, pivotX, pivotY,
                      x, y));
}
void BaseSdk::HideCustomAdPos(int sceneId) { LogBase(eng::Format("HideCustomAdPos 空实现！ sceneId:{0}", sceneId)); }
bool BaseSdk::GetTemplateAdFlag() { return No("GetTemplateAdFlag"); }
void BaseSdk::ShowTemplateAd(const std::string& scene) { LogBase("ShowTemplateAd 空实现！ scene:" + scene); }
void BaseSdk::HideTemplateAd() { Empty("HideTemplateAd"); }
bool BaseSdk::GetNativeIconFlag() { return No("GetNativeIconFlag"); }
void BaseSdk::ShowNativeIcon(const std::string& scene, float spx, float spy) {
  LogBase(eng::Format("ShowNativeIcon 空实现！ scene:{0} spx:{1} spy:{2}", scene, spx, spy));
}
void BaseSdk::HideNativeIcon() { Empty("HideNativeIcon"); }
bool BaseSdk::GetBlockFlag() { return No("GetBlockFlag"); }
void BaseSdk::ShowBlock(const std::string& scene) { LogBase("ShowBlock 空实现！ scene:" + scene); }
void BaseSdk::HideBlock() { Empty("HideBlock"); }
bool BaseSdk::GetNavigateBoxBannerFlag() { return No("GetNavigateBoxBannerFlag"); }
void BaseSdk::ShowNavigateBoxBanner(const std::string& scene) {
  LogBase("ShowNavigateBoxBanner 空实现！ scene:" + scene);
}
void BaseSdk::HideNavigateBoxBanner() { Empty("HideNavigateBoxBanner"); }
bool BaseSdk::GetPatchAdFlag() { return No("GetPatchAdFlag"); }
// The rectangle is logged as x, y, width, height, in parameter order. All four are floats, so the
// compiler will not notice if a caller or an override swaps them.
void BaseSdk::ShowPatchAd(const std::string& scene, PatchAdType type, float xNormalize, float yNormalize,
                          float widthNormalize, float heightNormalize) {
  LogBase(eng::Format("ShowPatchAd 空实现！ scene:{0} type:{1} rect:({2}, {3}, {4}, {5})", scene, type, xNormalize,
                      yNormalize, widthNormalize, heightNormalize));
}
void BaseSdk::HidePatchAd() { Empty("HidePatchAd"); }
void BaseSdk::SetADLoadingState(bool isOn) { LogBase(eng::Format("SetADLoadingState 空实现！ isOn:{0}", isOn)); }
bool BaseSdk::IsSupportExitRetention() { return No("IsSupportExitRetention"); }
void BaseSdk::PopUpExitRetention() { Empty("PopUpExitRetention"); }

// False here means only that the channel has no exit flow of its own. It does not disable Exit,
// which still quits the application when called.
bool BaseSdk::HasExit() {
  LogBase("HasExit 默认返回：false");
  return false;
}

// Unlike the neighbouring defaults this one has a real effect: it asks the platform to quit. The
// log line is written first because code after Quit may not get to run.
void BaseSdk::Exit() {
  LogBase("Exit 默认实现：退出应用");
  Platform::Device().Quit();
}

// An adapter that does not override this reports Unknown, so code that branches on the channel
// needs a branch for that value.
ChannelName BaseSdk::GetChannelName() {
  LogBase("GetChannelName 未实现！  默认返回:Unknown");
  return ChannelName::Unknown;
}

bool BaseSdk::HasGameCounsel() { return No("HasGameCounsel"); }
void BaseSdk::OpenReview() { Empty("OpenReview"); }
void BaseSdk::OpenNativeReview() { Empty("OpenNativeReview"); }
void BaseSdk::OpenStore(const std::string& pkm) { LogBase("OpenStore 空实现！ pkm:" + pkm); }

// Returns a present optional holding the text "unknown", not an absent one. A caller that tests
// only has_value() sees an answer and must compare the text to recognise this case.
std::optional<std::string> BaseSdk::GetNetWorkCountryIso() {
  LogBase("GetNetWorkCountryIso 不支持！返回:unknown");
  return "unknown";
}

// Maps the platform's device kind to the SDK's own enum. Starting from UnKnown gives every path a
// defined result.
DeviceType BaseSdk::GetDeviceType() {
  DeviceType type = DeviceType::UnKnown;
  switch (Platform::Device().Platform()) {
    case DevicePlatform::IPhone:
      type = DeviceType::Ios;
      break;
    case DevicePlatform::Android:
      type = DeviceType::Android;
      break;
    // Desktop has no counterpart in this mapping, so it keeps the initial UnKnown. The case is
    // listed, with no default branch, so compilers that check enum switches can point out a newly
    // added platform.
    case DevicePlatform::Desktop:
      break;
  }
  LogBase("GetDeviceType result：" + ToString(type));
  return type;
}

// Only reachability is examined here, so there are two outcomes: NO without a connection and
// UnKnown with one. UnKnown therefore means connected by an undetermined kind of network, not
// offline.
NetworkType BaseSdk::GetNetworkType() {
  if (!Platform::Device().IsInternetReachable()) return NetworkType::NO;
  LogBase("GetNetworkType result：" + ToString(NetworkType::UnKnown));
  return NetworkType::UnKnown;
}

// Identifiers are written shortened: a log file must not carry them whole.
std::optional<std::string> BaseSdk::GetSDKUserID() {
  std::string id = Platform::Device().DeviceUniqueIdentifier();
  LogBase("GetSDKUserID result：" + text::MaskId(id));
  return id;
}
// Reads the same device identifier as GetSDKUserID and GetDeviceUniqueID, so the three defaults do
// not tell an account from a device. The caller receives the whole value; only the logged copy is
// masked.
std::optional<std::string> BaseSdk::GetSdkUID() {
  std::string id = Platform::Device().DeviceUniqueIdentifier();
  LogBase("GetSdkUID result：" + text::MaskId(id));
  return id;
}
std::optional<std::string> BaseSdk::GetDeviceUniqueID() {
  std::string id = Platform::Device().DeviceUniqueIdentifier();
  LogBase("GetDeviceUniqueID result：" + text::MaskId(id));
  return id;
}

// Takes the full screen width and height from the platform and converts them to float for Vector2.
// The values are read again on each call, so a change of size is picked up by the next one.
eng::Vector2 BaseSdk::GetMiniGameScreenSize() {
  const eng::Vector2 size(static_cast<float>(Platform::Device().ScreenWidth()),
                          static_cast<float>(Platform::Device().ScreenHeight()));
  LogBase(eng::Format("GetMiniGameScreenSize result:({0}, {1})", size.x, size.y));
  return size;
}

// The recording defaults agree with one another: nothing can start, stop or be shared, and the
// duration is 0. An adapter that overrides StartRecord has to override the related calls too, or
// they will keep denying the recording.
bool BaseSdk::CanRecord() { return No("CanRecord"); }
bool BaseSdk::StartRecord() { return No("StartRecord"); }
bool BaseSdk::StopRecord() { return No("StopRecord"); }
float BaseSdk::GetRecordDuration() {
  LogBase("GetRecordDuration 不支持！返回0");
  return 0;
}
bool BaseSdk::CanShareRecord() { return No("CanShareRecord"); }

// Has its own log line instead of using Unsupported, so that title and topics are recorded. Only
// fail is run; success and cancel are unnamed because neither outcome can occur here.
void BaseSdk::ShareRecord(Action, TextAction fail, Action, const std::string& title,
                          const std::vector<std::string>& topics) {
  LogBase("ShareRecord 不支持！触发失败回调，title：" + title + "  topics：" + TopicsJson(topics));
  if (fail) fail("no support");
}

void BaseSdk::ClearRecord() { Empty("ClearRecord"); }

// Declining goes through fail, as in CreateShortcut and AddCommonUse. These three use a failure
// callback without text, so the reason appears only in the log.
void BaseSdk::OpenCustomerService(Action, Action fail) {
  LogBase("OpenCustomerService 不支持！触发失败回调");
  Run(fail);
}
bool BaseSdk::HasCustomerService() { return No("HasCustomerService"); }
bool BaseSdk::IsSupportShortcut() { return No("IsSupportShortcut"); }
void BaseSdk::CreateShortcut(Action, Action fail) {
  LogBase("CreateShortcut 不支持！ 触发失败回调");
  Run(fail);
}
bool BaseSdk::IsSupportCommonUse() { return No("IsSupportCommonUse"); }
void BaseSdk::AddCommonUse(Action, Action fail) {
  LogBase("AddCommonUse 不支持！ 触发失败回调");
  Run(fail);
}

// The three DotEvent overloads differ only in the type of value. The event level is unnamed and
// missing from the log line, so the log cannot show which level a caller passed.
void BaseSdk::DotEvent(const std::string& eventName, const std::string& field, const std::string& value, EventLevel) {
  LogBase("DotEvent 未实现！ eventName:" + eventName + " field:" + field + " value:" + value);
}
void BaseSdk::DotEvent(const std::string& eventName, const std::string& field, std::int32_t value, EventLevel) {
  LogBase(eng::Format("DotEvent 未实现！ eventName:{0} field:{1} value:{2}", eventName, field, value));
}
void BaseSdk::DotEvent(const std::string& eventName, const std::string& field, float value, EventLevel) {
  LogBase(eng::Format("DotEvent 未实现！ eventName:{0} field:{1} value:{2}", eventName, field, value));
}
// The pairs are converted to KVItems before being dumped, so list-based calls and KVItems-based
// calls are logged through the same ToJson form.
void BaseSdk::DoEventMultipleWithLevel(const std::string& eventName, EventLevel level,
                                       const std::vector<KVValue>& keyValues) {
  LogBase("DoEventMultipleWithLevel 未实现！ eventName:" + eventName + " level:" + ToString(level) +
          " items:" + json::Dump(ObjectsToKvItems(keyValues).ToJson()));
}
void BaseSdk::DoEventMultiple(const std::string& eventName, const std::vector<KVValue>& keyValues) {
  LogBase("DoEventMultiple 未实现！ eventName:" + eventName +
          " items:" + json::Dump(ObjectsToKvItems(keyValues).ToJson()));
}
// This overload takes prepared items together with a level and logs both. The list overload above
// has no level parameter, so moving a caller from one to the other means choosing a level.
void BaseSdk::DoEventMultiple(const std::string& eventName, const KVItems& items, EventLevel level) {
  LogBase("DoEventMultiple 未实现！ eventName:" + eventName + " items:" + json::Dump(items.ToJson()) +
          " level:" + ToString(level));
}
void BaseSdk::SetUserProperty(const std::vector<KVValue>& data) {
  LogBase("SetUserProperty 未实现！ data:" + json::Dump(ObjectsToKvItems(data).ToJson()));
}
void BaseSdk::SetUserProperty(const KVItems& items) {
  LogBase("SetUserProperty 未实现！ items:" + json::Dump(items.ToJson()));
}
void BaseSdk::TrackUserProperty(const KVItems& items) {
  LogBase("TrackUserProperty 未实现！ items:" + json::Dump(items.ToJson()));
}
void BaseSdk::Track(const std::string& eventName, const KVItems& items, EventLevel level) {
  LogBase("Track 未实现！ eventName:" + eventName + " items:" + json::Dump(items.ToJson()) +
          " level:" + ToString(level));
}

// Answers with code -1 and a fixed message. This failure callback takes a number and a text, so
// neither Run nor Unsupported fits and the test for an empty callback is written out.
void BaseSdk::Share(const Json& dictionary, Action, ShareFail fail) {
  LogBase("Share  不支持！ dictionary：" + json::Dump(dictionary));
  if (fail) fail(-1, "不支持分享");
}

// The result callback is unnamed and not run, here and in the two variants with a query or a task.
// These signatures have no failure callback, so the log line is the only trace of the call.
void BaseSdk::ShareApp(const std::string& title, const std::string& imageUrl, const std::string& imageUrlId,
                       ShareResultAction) {
  LogBase("ShareApp 空实现！ title:" + title + " imageUrl:" + imageUrl + " imageUrlId:" + imageUrlId);
}
void BaseSdk::SetShareStyle(const std::string& title, const std::string& imageUrl, const std::string& imageUrlId) {
  LogBase("SetShareStyle 空实现！ title:" + title + " imageUrl:" + imageUrl + " imageUrlId:" + imageUrlId);
}
void BaseSdk::ShareAppWithQuery(const std::string& title, const std::string&, const std::string&,
                                const std::string& query, ShareResultAction) {
  LogBase("ShareAppWithQuery 空实现！ title:" + title + " query:" + query);
}
void BaseSdk::ShareAppWithTask(const std::string& title, const std::string&, const std::string&,
                               const std::string& taskId, const std::string&, ShareResultAction) {
  LogBase("ShareAppWithTask 空实现！ title:" + title + " taskId:" + taskId);
}

// Logs the requested placement and image, then hands back a stand-alone button object that
// receives none of these arguments.
std::shared_ptr<IWeChatClubButton> BaseSdk::CreateWeChatClubButton(float left, float top, float width, float height,
                                                                   const std::string& imageUrl) {
  LogBase(eng::Format("CreateWeChatClubButton 空实现！ left:{0} top:{1} width:{2} height:{3} imageUrl:{4}", left, top,
                      width, height, imageUrl));
  // An object is returned instead of null, so callers can use the button without a special case.
  // Ownership is shared: the adapter keeps no copy, and the button lives as long as the caller
  // holds it.
  return std::make_shared<SimpleWeChatClubButton>();
}

void BaseSdk::GetWeChatClubData(const std::vector<GameClubDataRequest>&,
                                std::function<void(const std::optional<std::vector<GameClubDataByType>>&)>,
                                TextAction fail) {
  Unsupported("GetWeChatClubData", fail, "no support");
}
// The message is "not support" here and "no support" in other defaults. Callers should treat the
// call of fail itself as the signal and not compare its text with one fixed string.
void BaseSdk::UploadShareTask(const std::string&, const std::string&, const std::string&, Action, TextAction fail) {
  Unsupported("UploadShareTask", fail, "not support");
}
void BaseSdk::GetShareTaskDetail(const std::string&, std::function<void(const std::vector<ShareTaskDetailInfo>&)>,
                                 TextAction fail) {
  Unsupported("GetShareTaskDetail", fail, "not support");
}
void BaseSdk::GetRankData(const RankData&, std::function<void(const std::vector<RankResponseInfo>&)>, TextAction fail) {
  Unsupported("GetRankData", fail, "no support");
}
void BaseSdk::UploadUserRankData(const UpScore&, Action, TextAction fail) {
  Unsupported("UploadUserRankData", fail, "no support");
}

// There is no failure callback, so complete has to be run even though no configuration was
// fetched. A start-up sequence that waits for it can then go on.
void BaseSdk::RequestRemoteConfig(TextAction complete) {
  LogBase("RequestRemoteConfig  不支持！ 返回空");
  if (complete) complete("");
}

void BaseSdk::PlayMiniGameBgm(const std::string& url) { LogBase("PlayMiniGameBgm 空实现！ url:" + url); }
void BaseSdk::StopMiniGameBgm() { Empty("StopMiniGameBgm"); }
void BaseSdk::UmaTrackEvent(const std::string& eventId) { LogBase("UmaTrackEvent 未实现！ eventId:" + eventId); }
void BaseSdk::UmaTrackEvent(const std::string& eventId, const KVItems& keyValues) {
  LogBase("UmaTrackEvent 未实现！ eventId:" + eventId + " keyValues:" + json::Dump(keyValues.ToJson()));
}

// Request bodies and header values may carry tokens: only their size and the header names are logged.
void BaseSdk::HttpPost(const std::string& url, const std::string& data, HttpPostSuccess success, TextAction fail,
                       const HeaderMap& header, int timeOut) {
  // The inner Format turns the body into a size note before the outer one builds the line: a body
  // of 120 bytes is logged as "<120 bytes>". Passing data itself to the outer call would put the
  // whole body in the log.
  LogBase(eng::Format("HttpPost url:{0} data:{1}  header:{2}", text::Shorten(url),
                      eng::Format("<{0} bytes>", data.size()), MaskedHeaders(header)));
  // IEVantorHttpPost returns a callable, and the trailing parentheses invoke it; without them the
  // request would only be prepared. The callbacks are moved into it and must not be used in this
  // method afterwards.
  HttpClient().IEVantorHttpPost(url, data, std::move(success), std::move(fail), header, timeOut)();
}

void BaseSdk::HttpGet(const std::string& url, HttpGetSuccess success, TextAction fail, const HeaderMap& header,
                      int timeOut) {
  LogBase(eng::Format("HttpGet url:{0} header:{1}", text::Shorten(url), MaskedHeaders(header)));
  // Follows the same two steps as HttpPost: build the request, then invoke the returned callable
  // with the final parentheses.
  HttpClient().IEVantorHttpGet(url, std::move(success), std::move(fail), header, timeOut)();
}

// The middle flag is ignored, so the toast looks the same whether or not the caller asks for
// touches to be blocked. The number returned comes straight from ToastGUI.
int BaseSdk::ShowToast(const std::string& text, bool, float duration) {
  LogBase(eng::Format("ShowToast text:{0} duration:{1}", text, duration));
  return ToastGUI::Instance().ShowToast(text, duration);
}

// Reports success so that start-up code depending on the archive can proceed. It does not promise
// storage: GetKeys and GetData still answer with fail, and SetData only logs.
void BaseSdk::CloudArchive_Initialize(Action success, TextAction) {
  LogBase("CloudArchive_Initialize  默认初始化成功！");
  Run(success);
}
void BaseSdk::CloudArchive_GetKeys(std::function<void(const CloudArchiveGetKeysResult&)>, TextAction fail) {
  Unsupported("CloudArchive_GetKeys", fail, "no support");
}
void BaseSdk::CloudArchive_GetData(const std::string&, std::function<void(const CloudArchiveGetDateResult&)>,
                                   TextAction fail) {
  Unsupported("CloudArchive_GetData", fail, "no support");
}
// Logs key and version but leaves the content parameter unnamed, so saved data does not reach the
// log. Nothing is stored, and the signature has no way to report that.
void BaseSdk::CloudArchive_SetData(const std::string& key, std::int64_t version, const std::string&) {
  LogBase(eng::Format("CloudArchive_SetData 空实现！ key:{0} version:{1}", key, version));
}
void BaseSdk::CloudArchive_UploadSync() { Empty("CloudArchive_UploadSync"); }

bool BaseSdk::IsSeaApp() {
  const bool flag = CommonTool::IsSeaApp();
  LogBase(eng::Format("IsSeaApp flag = {0}", flag));
  return flag;
}

// The answer comes from HttpApi and not from this class, so success and fail are handed over and
// not run here.
void BaseSdk::GetNTP(std::function<void(std::int64_t)> success, TextAction fail) {
  LogBase("GetNTP");
  HttpApi::GetNTP(std::move(success), std::move(fail));
}

// Wraps success to adjust the address before the caller sees it, while fail is passed through
// unchanged. The wrapper owns the moved callback, so it remains usable after this method has
// returned.
void BaseSdk::GetIp(TextAction success, TextAction fail) {
  LogBase("GetIp");
  HttpApi::GetIp(
      [success = std::move(success)](const std::string& address) {
        if (success) success(address.empty() ? "127.0.0.1" : address);
      },
      std::move(fail));
}

void BaseSdk::GetArea(std::function<void(const AreaData&)> success, TextAction fail) {
  LogBase("GetArea");
  // IsSeaApp is evaluated right here, while the address lookup and the HTTP call are passed as
  // functions for HttpApi to use when needed. Both lambdas hold a plain this pointer, so the
  // adapter must still exist whenever they are called.
  HttpApi::GetArea(
      IsSeaApp(), [this](TextAction s, TextAction f) { GetIp(std::move(s), std::move(f)); },
      [this](const std::string& url, HttpGetSuccess s, TextAction f, const HeaderMap& h, int t) {
        // Goes through the virtual HttpGet and not straight to the client, so a channel with its
        // own network layer also carries the area request and the usual log line is written.
        HttpGet(url, std::move(s), std::move(f), h, t);
      },
      std::move(success), std::move(fail));
}

bool BaseSdk::HasMoreGame() { return No("HasMoreGame"); }
void BaseSdk::OpenMoreGame() { Empty("OpenMoreGame"); }
void BaseSdk::MPush_ReqItems(const std::string&, int, std::function<void(const MPushReqItemsData&)>, TextAction fail) {
  Unsupported("MPush_ReqItems", fail, "no support");
}
void BaseSdk::MPush_ClickItem(const MPushContent&, Action, TextAction fail) {
  Unsupported("MPush_ClickItem", fail, "no support");
}
void BaseSdk::QlinkApi_User(const std::string&, const std::string&, std::function<void(const QlinkApiResponse&)>,
                            TextAction fail) {
  Unsupported("QlinkApi_User", fail, "no support");
}
bool BaseSdk::GetSpecialGameSwitch() { return No("GetSpecialGameSwitch"); }
bool BaseSdk::IsEnterFromSidebar() { return No("IsEnterFromSidebar"); }
bool BaseSdk::IsSupportSidebar() { return No("IsSupportSidebar"); }
void BaseSdk::NavigateToSidebar(Action, TextAction fail) { Unsupported("NavigateToSidebar", fail, "not support"); }
bool BaseSdk::CanShareVideoToRank() { return No("CanShareVideoToRank"); }
void BaseSdk::ShareVideoToRank(const std::string&, const std::string&, const std::string&,
                               const std::vector<std::string>&, ShareResultAction, TextAction fail, Action) {
  Unsupported("ShareVideoToRank", fail, "not support");
}
void BaseSdk::RequestVideoLikeRank(const std::string&, std::function<void(const VideoRankRsp&)>, TextAction fail, int,
                                   RankType, bool) {
  Unsupported("RequestVideoLikeRank", fail, "not support");
}
void BaseSdk::RequestVideoTimeRank(const std::string&, std::function<void(const VideoRankRsp&)>, TextAction fail, int,
                                   bool) {
  Unsupported("RequestVideoTimeRank", fail, "not support");
}

// Runs fail before complete, so a caller learns the outcome before its final clean-up. Both are
// called even if only one was supplied, because Run skips an empty one.
void BaseSdk::NavigateToVideoView(const std::string&, Action, Action fail, Action complete) {
  LogBase("NavigateToVideoView 不支持，返回失败");
  Run(fail);
  Run(complete);
}

// Reduces paths to file names, keeps those ending in ".bundle" and drops repeats. For
// "a/x.bundle", "b/x.bundle" and "a/y.txt" the result is just "x.bundle": the second has the same
// name once its folder is cut off, and the third has another ending.
std::vector<std::string> BaseSdk::BundleNames(const std::vector<std::string>& entries) {
  std::vector<std::string> names;
  std::set<std::string> seen;
  for (const auto& entry : entries) {
    const auto slash = entry.find_last_of('/');
    // Without a slash the entry already is a name. With one, the text after the last slash is
    // taken; an entry that ends in a slash yields an empty name, which the suffix test below
    // rejects.
    std::string name = slash == std::string::npos ? entry : entry.substr(slash + 1);
    if (!name.ends_with(".bundle")) continue;
    // The set only answers whether a name is new; the vector keeps the order of first appearance,
    // which iterating the set would replace by sorted order. Insert copies the name, so moving it
    // afterwards leaves the set intact.
    if (seen.insert(name).second) names.push_back(std::move(name));
  }
  return names;
}

// Lists through the virtual GetAndroidAssetsFiles, so an adapter that overrides only that method
// gets the filtering and de-duplication here for free. With the base version the input is empty,
// and so is the result.
std::vector<std::string> BaseSdk::GetAAAndroidBundleFiles() { return BundleNames(GetAndroidAssetsFiles("aa/Android")); }

// Packaged asset folders exist only inside an Android package.
std::vector<std::string> BaseSdk::GetAndroidAssetsFiles(const std::string&) { return {}; }

void BaseSdk::ShowPrivacy() { Empty("ShowPrivacy"); }
bool BaseSdk::IsEURegion() { return No("IsEURegion"); }
// The data callback is not run, because there is no document to deliver. Only the requested
// version is logged.
void BaseSdk::GetGameJson(const std::string& matchVersion, TextAction) {
  LogBase("GetGameJson 空实现！ matchVersion:" + matchVersion);
}
bool BaseSdk::IsSupportPrivacyBtn() { return No("IsSupportPrivacyBtn"); }
void BaseSdk::OpenWifiSettings() { Empty("OpenWifiSettings"); }
void BaseSdk::OpenPhoneSettings() { Empty("OpenPhoneSettings"); }
void BaseSdk::PhoneVibrate(int type) { LogBase(eng::Format("Vibrate 空实现！ type:{0}", type)); }

void BaseSdk::GetFeatureWhitelist(std::function<void(const std::vector<std::string>&)>, Action fail) {
  LogBase("GetFeatureWhitelist 空实现!");
  Run(fail);
}
// The callback receives false together with the same text that was logged. The flag carries the
// outcome; the text is for people reading it.
void BaseSdk::SetImRankData(const ImRankData&, FlagTextAction action) {
  LogBase("SetImRankData 空实现!");
  if (action) action(false, "SetImRankData 空实现!");
}
void BaseSdk::ShowImRankList(const ImRankListInfo&, FlagTextAction action) {
  LogBase("ShowImRankList 空实现!");
  if (action) action(false, "ShowImRankList 空实现!");
}
// The action is run at once with two empty texts, so the caller is not left waiting. No pack is
// fetched, and the pack name is not logged.
void BaseSdk::RequestAssetDelivery(const std::string&, TextTextAction action) {
  LogBase("RequestAssetDelivery 空实现!");
  if (action) action("", "");
}
std::string BaseSdk::GetAssetPath(const std::string&) {
  LogBase("GetAssetPath 空实现!");
  return "";
}
void BaseSdk::RemovePack(const std::string& packName) { LogBase("RemovePack 空实现！ packName:" + packName); }
void BaseSdk::CancelPack(const std::string& packName) { LogBase("CancelPack 空实现！ packName:" + packName); }

// Fills only GAID, using the device identifier that the user-id defaults also return; the other
// fields keep whatever DeviceInfo gives them initially. The full value is returned and the log
// gets the masked form.
DeviceInfo BaseSdk::GetDeviceInfo() {
  DeviceInfo info;
  info.GAID = Platform::Device().DeviceUniqueIdentifier();
  LogBase("GetDeviceInfo GAID:" + text::MaskId(info.GAID));
  return info;
}

}  // namespace quorlo
