/*
 * Gives the game one process-wide entry to the channel adapter bound to this build. Instance
 * creates the facade, and Init settles the archive backend, the log mode and then the adapter.
 * Most operations go straight to the adapter in _sdk; without one, queries answer a default and
 * most actions do nothing, while some use a built-in fallback such as HttpApi or ToastGUI. A
 * video's result passes through a shared VideoOutcome so that it is settled once. WaitTo and
 * LoadCdnConfig keep a weak alive_ token and stay silent once the facade is gone.
 */
#include "sdk/QuorloSdk.h"

#include <exception>
#include <filesystem>
#include <system_error>
#include <utility>

#include "engine/ClassRegistry.h"
#include "engine/Format.h"
#include "sdk/ActionHandler.h"
#include "sdk/DemoSdk.h"
#include "sdk/HttpApi.h"
#include "sdk/Platform.h"
#include "sdk/QHttpClient.h"
#include "sdk/SdkText.h"
#include "sdk/ToastGUI.h"

namespace quorlo {
namespace {

// Lets callers leave an action out: an empty one is skipped.
void Run(const Action& action) {
  if (action) action();
}

}  // namespace

// Forwarding helpers: the adapter's answer, or the default when there is no adapter.
#define QUORLO_FORWARD(call) \
  do {                       \
    if (_sdk) _sdk->call;    \
  } while (0)
// Contains the return itself, so it has to be the last statement of a method. The fallback
// expression is evaluated only when there is no adapter.
#define QUORLO_ANSWER(call, fallback) return _sdk ? _sdk->call : (fallback)

QuorloSdk::QuorloSdk() = default;

QuorloSdk::~QuorloSdk() = default;

QuorloSdk& QuorloSdk::Instance() {
  // The fast path takes no lock. The acquire load pairs with the release store below, so a thread
  // that sees the pointer also sees the constructed object.
  if (QuorloSdk* sdk = _instance.load(std::memory_order_acquire)) return *sdk;
  std::lock_guard lock(_lock);
  // Another thread may have created the facade while this one waited for the lock; without this
  // second look there would be two.
  if (QuorloSdk* sdk = _instance.load(std::memory_order_acquire)) return *sdk;
  auto* sdk = new QuorloSdk();
  // Stored before Init, so that an adapter asking for the facade while it is built finds it.
  _instance.store(sdk, std::memory_order_release);
  // Runs with _lock still held. A nested Instance() call from the adapter returns at the first
  // load above and so does not try to take the lock again.
  sdk->Init();
  return *sdk;
}

// Looks without creating, unlike Instance().
bool QuorloSdk::HasInstance() { return _instance.load(std::memory_order_acquire) != nullptr; }

void QuorloSdk::SetInstanceNull() {
  std::lock_guard lock(_lock);
  // The pointer is already null when the destructor runs, so code called during the teardown sees
  // no instance through HasInstance. A later Instance() call builds and initialises a new facade.
  delete _instance.exchange(nullptr);
}

// This event and the ones below are function statics and not members, so they exist from their
// first use. A subscription survives SetInstanceNull and also hears the next facade.
SdkEvent<>& QuorloSdk::OnVideoRewardSuccessEvent() {
  static SdkEvent<> event;
  return event;
}
SdkEvent<bool>& QuorloSdk::OnIOSPauseGameEvent() {
  static SdkEvent<bool> event;
  return event;
}
SdkEvent<>& QuorloSdk::OnRecordCompleteEvent() {
  static SdkEvent<> event;
  return event;
}
SdkEvent<>& QuorloSdk::OnCloudArchiveSyncBeginEvent() {
  static SdkEvent<> event;
  return event;
}
SdkEvent<>& QuorloSdk::OnCloudArchiveSyncEndEvent() {
  static SdkEvent<> event;
  return event;
}

void QuorloSdk::Log(const std::string& text) {
  // LOG_MODE governs just the lines written through here. Messages sent directly to Platform::Info
  // or Platform::Error appear whatever its value.
  if (LOG_MODE) Platform::Info("[QUORLO_VANTOR] " + text);
}

// BuildSdkInstance comes last, so an adapter's OnCreate finds the local archive server running
// where one is needed and the log mode settled, and its own log lines follow that mode.
void QuorloSdk::Init() {
  RegisterAdapters();
  if (UseLocalHostCloudArchiveServer()) {
    Log(eng::Format("[QuorloSdk] 渠道：{0} 不支持云存档功能改用本地云存档服务器", ToString(Channel())));
    _localHostCloudArchiveServer = std::make_unique<LocalHostCloudArchiveServer>();
    _localHostCloudArchiveServer->StartServer(30);
  }
  Platform::Info(eng::Format("[QuorloSdk] Channel:{0}", ToString(Channel())));
  TryOpenDebugMode();
  BuildSdkInstance();
}

// Only a build that is not Release, and only the app's own data folder: a marker dropped anywhere
// else must not turn the SDK log on.
void QuorloSdk::TryOpenDebugMode() {
  if (AppConfig::BUILD_TYPE() == BuildType::Release) return;
  const std::filesystem::path folder = Platform::Device().PersistentDataPath();
  // With an empty folder the marker path would be relative to the working directory, which the
  // rule above excludes.
  if (folder.empty()) return;
  // With the error code overload a failed file check counts as no marker instead of throwing
  // during start-up.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(folder / kDebugMarker, ec)) return;
  Platform::Info("发现quorlosdk_debug.bin or quorlosdk_debug.txt 开启动态调试模式");
  LOG_MODE = true;
}

// Each path puts an adapter into _sdk: the bound class, or DemoSdk when the channel has no
// binding, the class is not registered, or building it throws or gives null.
void QuorloSdk::BuildSdkInstance() {
  const AppChannel channel = Channel();
  // The binding is looked up just for a known channel; an unknown one is treated as unbound.
  const SDKBindingItem* binding = IsKnownChannel(channel) ? FindBinding(channel) : nullptr;
  if (!binding) {
    Platform::Error(eng::Format("未绑定SDK Class Channel:{0} 采用默认实现：DemoSdk", ToString(channel)));
    _sdk = std::make_unique<DemoSdk>();
  } else if (!eng::ClassRegistry<BaseSdk>::Has(binding->ClassFullName)) {
    // A channel whose adapter is not in this build runs like an unbound one.
    Platform::Error(eng::Format("SDK Class {0} 不存在 Channel:{1} 采用默认实现：DemoSdk", binding->ClassFullName,
                                ToString(channel)));
    _sdk = std::make_unique<DemoSdk>();
  } else {
    Platform::Info(eng::Format("[QUORLO_VANTOR_TOOL] 构建sdk实例 {0}", binding->ClassFullName));
    // An exception from the adapter's constructor is logged and leaves _sdk null, which the check
    // below turns into the DemoSdk fallback.
    try {
      _sdk = eng::ClassRegistry<BaseSdk>::Create(binding->ClassFullName);
    } catch (const std::exception& e) {
      Platform::Error(eng::Format("SDK Class {0} failed while being built: {1}", binding->ClassFullName, e.what()));
    }
    // Without an adapter the preload would wait for an InitSdk answer that never comes.
    if (!_sdk) {
      Platform::Error(eng::Format("SDK Class {0} 无法创建 Channel:{1} 采用默认实现：DemoSdk", binding->ClassFullName,
                                  ToString(channel)));
      _sdk = std::make_unique<DemoSdk>();
    }
  }
  // OnCreate is separate from construction so that _sdk is already set: an adapter calling back
  // through the facade from here reaches itself.
  if (_sdk) _sdk->OnCreate();
}

QHttpClient& QuorloSdk::HttpClient() {
  // Built on first use. HttpPost and HttpGet come here when there is no adapter.
  if (!_httpClient) _httpClient = QHttpClient::CreateInstance();
  return *_httpClient;
}

void QuorloSdk::InvokeIOSPauseEvent(bool paused) { OnIOSPauseGameEvent().Invoke(paused); }
void QuorloSdk::InvokeOnCloudArchiveSyncBegin() { OnCloudArchiveSyncBeginEvent().Invoke(); }
void QuorloSdk::InvokeOnCloudArchiveSyncEnd() { OnCloudArchiveSyncEndEvent().Invoke(); }

// The state of one video showing. _video and the callbacks given to the adapter share it, so it
// stays valid for a late answer even after another video has started.
struct QuorloSdk::VideoOutcome {
  Action success, fail;
  bool done = false;
};

// The first outcome of a video wins, whichever way it comes (the adapter's callbacks or the facade's
// entry points): it runs its callback once and forgets both.
bool QuorloSdk::Finish(const std::shared_ptr<VideoOutcome>& video, bool rewarded) {
  // No outcome means that no video was shown yet; done means that this one already has its answer.
  if (!video || video->done) {
    Log(eng::Format("[QuorloSdk] a video {0} without a video waiting for it was ignored",
                    rewarded ? "reward" : "failure"));
    return false;
  }
  // The outcome is marked done and emptied before the callback runs. A callback that reports again
  // or starts another video therefore meets a settled outcome, and what the actions captured is
  // released when this call ends.
  video->done = true;
  Action success = std::exchange(video->success, nullptr);
  Action fail = std::exchange(video->fail, nullptr);
  Run(rewarded ? success : fail);
  // True says that this call settled the video, even if the chosen action was empty.
  // InvokeVideoSuccess relies on it to raise its event.
  return true;
}

void QuorloSdk::ShowVideo(const std::string& sceneName, Action success, Action fail) {
  // Each showing has its own outcome. If video A is followed by video B, a late reward for A from
  // the adapter still runs A's success action and leaves B waiting.
  auto video = std::make_shared<VideoOutcome>();
  video->success = std::move(success);
  video->fail = std::move(fail);
  // Set before the forward, because the adapter may answer through InvokeVideoSuccess or
  // InvokeVideoFail from inside the call.
  _video = video;
  // The two callbacks hold the outcome and not the facade, so the adapter may call them after the
  // facade is gone.
  QUORLO_FORWARD(ShowVideo(
      sceneName, [video] { Finish(video, true); }, [video] { Finish(video, false); }));
}

void QuorloSdk::OnRewardVideoCallBack(bool success) {
  if (success)
    InvokeVideoSuccess();
  else
    InvokeVideoFail();
}

void QuorloSdk::InvokeVideoSuccess() {
  // The event follows just a reward that settled the current video, so a repeated report raises
  // nothing. A reward that comes through the adapter's own callback settles the video without this
  // event.
  if (Finish(_video, true)) OnVideoRewardSuccessEvent().Invoke();
}

void QuorloSdk::InvokeVideoFail() { Finish(_video, false); }

void QuorloSdk::ShowInters(const std::string& sceneName, Action onClose) {
  // Drops the show callback of an earlier ShowInterstitial, since this kind of call has none.
  _interOnShow = nullptr;
  // A copy stays here before onClose is moved to the adapter, because the close can also be
  // reported by code through OnExtraCallBack.
  _intersClose = onClose;
  QUORLO_FORWARD(ShowInters(sceneName, std::move(onClose)));
}

void QuorloSdk::ShowInterstitial(const std::string& sceneName, Action onShow, Action onClose) {
  // Both callbacks are copied before they are moved on; moving first would leave the members with
  // emptied actions.
  _interOnShow = onShow;
  _intersClose = onClose;
  QUORLO_FORWARD(ShowInterstitial(sceneName, std::move(onShow), std::move(onClose)));
}

void QuorloSdk::OnExtraCallBack(int code, const std::string&) {
  // Codes other than IntersOnClose do nothing here, and the text that comes with the code is not
  // used.
  if (code == static_cast<int>(CallBackCode::IntersOnClose)) Run(_intersClose);
}

void QuorloSdk::InitSdk(Action success, Action fail) { QUORLO_FORWARD(InitSdk(std::move(success), std::move(fail))); }
void QuorloSdk::LoginGoogle(LoginGoogleSuccess success, Action fail) {
  QUORLO_FORWARD(LoginGoogle(std::move(success), std::move(fail)));
}
void QuorloSdk::Login(Action success, Action fail) { QUORLO_FORWARD(Login(std::move(success), std::move(fail))); }
bool QuorloSdk::GetVideoFlag() { QUORLO_ANSWER(HasVideo(), false); }
bool QuorloSdk::GetIntersFlag() { QUORLO_ANSWER(HasInters(), false); }

// An old name that gives the same answer as GetVideoFlag. Its hint goes to Platform::Info
// directly, so it shows even when the SDK log is off. The next two methods work alike.
bool QuorloSdk::HasVideo() {
  Platform::Info("[SDK调用成功] HasVideo 已过时 请改用 GetVideoFlag");
  return GetVideoFlag();
}
bool QuorloSdk::HasInters() {
  Platform::Info("[SDK调用成功] HasInters 已过时 请改用 GetIntersFlag");
  return GetIntersFlag();
}
bool QuorloSdk::HasBigNative() {
  Platform::Info("[SDK调用成功] HasBigNative 已过时,请改用GetBigNativeFlag");
  return GetBigNativeFlag();
}

void QuorloSdk::ShowBanner(BannerType bannerType) { QUORLO_FORWARD(ShowBanner(bannerType)); }
void QuorloSdk::HideBanner() { QUORLO_FORWARD(HideBanner()); }
void QuorloSdk::PhoneVibrate(int type) { QUORLO_FORWARD(PhoneVibrate(type)); }
bool QuorloSdk::GetNativeFlag() { QUORLO_ANSWER(HasNative(), false); }
void QuorloSdk::ShowNativeAd(const std::string& scene) { QUORLO_FORWARD(ShowNativeAd(scene)); }
void QuorloSdk::HideNative() { QUORLO_FORWARD(HideNative()); }
bool QuorloSdk::GetBigNativeFlag() { QUORLO_ANSWER(HasBigNative(), false); }
void QuorloSdk::ShowBigNative(const std::string& scene) { QUORLO_FORWARD(ShowBigNative(scene)); }
void QuorloSdk::ShowBigNative() { QUORLO_FORWARD(ShowBigNative("unknown")); }
void QuorloSdk::HideBigNative() { QUORLO_FORWARD(HideBigNative()); }
void QuorloSdk::ShowFloatIconAd(float posX, float posY) { QUORLO_FORWARD(ShowFloatIconAd(posX, posY)); }
void QuorloSdk::HideFloatIcon() { QUORLO_FORWARD(HideFloatIcon()); }
void QuorloSdk::ShowCustomAd(int type, float x, float y) { QUORLO_FORWARD(ShowCustomAd(type, x, y)); }
void QuorloSdk::HideCustomAd(int type) { QUORLO_FORWARD(HideCustomAd(type)); }
void QuorloSdk::ShowCustomAdPos(int sceneId, float pivotX, float pivotY, float x, float y) {
  QUORLO_FORWARD(ShowCustomAdPos(sceneId, pivotX, pivotY, x, y));
}

void QuorloSdk::ShowCustomAdPos(int sceneId, PivotType pivot, float x, float y) {
  const int value = static_cast<int>(pivot);
  // The value selects entries of kSteps below, so it must stay within 0 to 8: 9 / 3 would ask for
  // a fourth entry of three.
  if (value < 0 || value > 8) {
    Platform::Error(eng::Format("未处理的类型:{0}", value));
    return;
  }
  static constexpr float kSteps[] = {0.0f, 0.5f, 1.0f};
  // Columns run left to right, rows top to bottom.
  QUORLO_FORWARD(ShowCustomAdPos(sceneId, kSteps[value % 3], kSteps[value / 3], x, y));
}

void QuorloSdk::HideCustomAdPos(int sceneId) { QUORLO_FORWARD(HideCustomAdPos(sceneId)); }
bool QuorloSdk::GetTemplateAdFlag() { QUORLO_ANSWER(GetTemplateAdFlag(), false); }
void QuorloSdk::ShowTemplateAd(const std::string& scene) { QUORLO_FORWARD(ShowTemplateAd(scene)); }
void QuorloSdk::HideTemplateAd() { QUORLO_FORWARD(HideTemplateAd()); }
bool QuorloSdk::GetNativeIconFlag() { QUORLO_ANSWER(GetNativeIconFlag(), false); }
void QuorloSdk::ShowNativeIcon(const std::string& scene, float spx, float spy) {
  QUORLO_FORWARD(ShowNativeIcon(scene, spx, spy));
}
void QuorloSdk::HideNativeIcon() { QUORLO_FORWARD(HideNativeIcon()); }
bool QuorloSdk::GetBlockFlag() { QUORLO_ANSWER(GetBlockFlag(), false); }
void QuorloSdk::ShowBlock(const std::string& scene) { QUORLO_FORWARD(ShowBlock(scene)); }
void QuorloSdk::HideBlock() { QUORLO_FORWARD(HideBlock()); }
bool QuorloSdk::GetNavigateBoxBannerFlag() { QUORLO_ANSWER(GetNavigateBoxBannerFlag(), false); }
void QuorloSdk::ShowNavigateBoxBanner(const std::string& scene) { QUORLO_FORWARD(ShowNavigateBoxBanner(scene)); }
void QuorloSdk::HideNavigateBoxBanner() { QUORLO_FORWARD(HideNavigateBoxBanner()); }
bool QuorloSdk::GetPatchAdFlag() { QUORLO_ANSWER(GetPatchAdFlag(), false); }
void QuorloSdk::ShowPatchAd(const std::string& scene, PatchAdType type, float xNormalize, float yNormalize,
                            float widthNormalize, float heightNormalize) {
  QUORLO_FORWARD(ShowPatchAd(scene, type, xNormalize, yNormalize, widthNormalize, heightNormalize));
}
void QuorloSdk::HidePatchAd() { QUORLO_FORWARD(HidePatchAd()); }
void QuorloSdk::SetADLoadingState(bool isOn) { QUORLO_FORWARD(SetADLoadingState(isOn)); }
bool QuorloSdk::HasExit() { QUORLO_ANSWER(HasExit(), false); }
void QuorloSdk::Exit() { QUORLO_FORWARD(Exit()); }
bool QuorloSdk::IsSupportExitRetention() { QUORLO_ANSWER(IsSupportExitRetention(), false); }
void QuorloSdk::PopUpExitRetention() { QUORLO_FORWARD(PopUpExitRetention()); }
ChannelName QuorloSdk::GetChannelName() { QUORLO_ANSWER(GetChannelName(), ChannelName::Unknown); }
bool QuorloSdk::HasGameCounsel() { QUORLO_ANSWER(HasGameCounsel(), false); }
void QuorloSdk::OpenReview() { QUORLO_FORWARD(OpenReview()); }
void QuorloSdk::OpenNativeReview() { QUORLO_FORWARD(OpenNativeReview()); }
void QuorloSdk::OpenStore(const std::string& pkm) { QUORLO_FORWARD(OpenStore(pkm)); }

std::string QuorloSdk::GetNetWorkCountryIso() {
  if (!_sdk) return "";
  // The adapter may have no answer; the caller then gets the same empty text as without an
  // adapter.
  return _sdk->GetNetWorkCountryIso().value_or("");
}

DeviceType QuorloSdk::GetDeviceType() { QUORLO_ANSWER(GetDeviceType(), DeviceType::UnKnown); }
NetworkType QuorloSdk::GetNetworkType() { QUORLO_ANSWER(GetNetworkType(), NetworkType::UnKnown); }

// The adapter's id comes first, and the device's identifier stands in when there is no adapter or
// it gives no id. An empty text from the adapter counts as an id and is returned as it is. The two
// id methods below follow the same steps.
std::string QuorloSdk::GetSDKUserID() {
  if (_sdk)
    if (auto id = _sdk->GetSDKUserID()) return *id;
  return Platform::Device().DeviceUniqueIdentifier();
}
std::string QuorloSdk::GetSdkUID() {
  if (_sdk)
    if (auto id = _sdk->GetSdkUID()) return *id;
  return Platform::Device().DeviceUniqueIdentifier();
}
std::string QuorloSdk::GetDeviceUniqueID() {
  if (_sdk)
    if (auto id = _sdk->GetDeviceUniqueID()) return *id;
  return Platform::Device().DeviceUniqueIdentifier();
}

eng::Vector2 QuorloSdk::GetMiniGameScreenSize() {
  // The fallback is the device's screen width and height, converted from whole numbers.
  QUORLO_ANSWER(GetMiniGameScreenSize(), eng::Vector2(static_cast<float>(Platform::Device().ScreenWidth()),
                                                      static_cast<float>(Platform::Device().ScreenHeight())));
}

bool QuorloSdk::CanRecord() { QUORLO_ANSWER(CanRecord(), false); }
bool QuorloSdk::StartRecord() { QUORLO_ANSWER(StartRecord(), false); }
// Unlike its neighbours this defaults to true: without an adapter there is no recording left to
// stop.
bool QuorloSdk::StopRecord() { QUORLO_ANSWER(StopRecord(), true); }
float QuorloSdk::GetRecordDuration() { QUORLO_ANSWER(GetRecordDuration(), 0.0f); }
bool QuorloSdk::CanShareRecord() { QUORLO_ANSWER(CanShareRecord(), false); }
void QuorloSdk::ShareRecord(Action success, TextAction fail, Action cancel, const std::string& title,
                            const std::vector<std::string>& topics) {
  QUORLO_FORWARD(ShareRecord(std::move(success), std::move(fail), std::move(cancel), title, topics));
}
void QuorloSdk::ClearRecord() { QUORLO_FORWARD(ClearRecord()); }

// Without an adapter the failure action runs, so the caller still gets an answer; a plain forward
// would do nothing.
void QuorloSdk::OpenCustomerService(Action success, Action fail) {
  if (_sdk)
    _sdk->OpenCustomerService(std::move(success), std::move(fail));
  else
    Run(fail);
}

bool QuorloSdk::HasCustomerService() { QUORLO_ANSWER(HasCustomerService(), false); }
bool QuorloSdk::IsSupportShortcut() { QUORLO_ANSWER(IsSupportShortcut(), false); }
void QuorloSdk::CreateShortcut(Action success, Action fail) {
  QUORLO_FORWARD(CreateShortcut(std::move(success), std::move(fail)));
}
bool QuorloSdk::IsSupportCommonUse() { QUORLO_ANSWER(IsSupportCommonUse(), false); }
void QuorloSdk::AddCommonUse(Action success, Action fail) {
  QUORLO_FORWARD(AddCommonUse(std::move(success), std::move(fail)));
}

// Every event operation reaches the adapter's Track.
void QuorloSdk::Track(const std::string& eventName, const KVItems& items, EventLevel level) {
  QUORLO_FORWARD(Track(eventName, items, level));
}

void QuorloSdk::Track(const std::string& eventName, const std::string& field, const KVValue& value, EventLevel level) {
  KVItems items;
  // An event field without a value is sent as the number 1, so tracking the field "button" with no
  // value reports button = 1.
  items.Set(field, std::holds_alternative<std::monostate>(value) ? KVValue(1) : value);
  Track(eventName, items, level);
}

void QuorloSdk::DotEvent(const std::string& eventName, const std::string& field, const std::string& value,
                         EventLevel level) {
  // The explicit KVValue marks the text as a present value, so an empty one is sent as text and
  // not replaced by 1.
  Track(eventName, field, KVValue(value), level);
}
void QuorloSdk::DotEvent(const std::string& eventName, const std::string& field, std::int32_t value, EventLevel level) {
  Track(eventName, field, KVValue(value), level);
}
void QuorloSdk::DotEvent(const std::string& eventName, const std::string& field, float value, EventLevel level) {
  Track(eventName, field, KVValue(value), level);
}
void QuorloSdk::DoEventMultiple(const std::string& eventName, const KVItems& items, EventLevel level) {
  Track(eventName, items, level);
}
void QuorloSdk::DoEventMultiple(const std::string& eventName, const std::vector<KVValue>& keyValues) {
  // This form has no level parameter and reports at Level_0; DoEventMultipleWithLevel takes the
  // level from the caller.
  Track(eventName, ObjectsToKvItems(keyValues), EventLevel::Level_0);
}
void QuorloSdk::DoEventMultipleWithLevel(const std::string& eventName, EventLevel level,
                                         const std::vector<KVValue>& keyValues) {
  Track(eventName, ObjectsToKvItems(keyValues), level);
}

void QuorloSdk::TrackUserProperty(const KVItems& items) {
  // The other user property methods end here too, so this switch stops them all.
  if (!UserPropertyIsEnable) {
    Log("[QuorloSdk] 用户属性开关已关闭，略过上报");
    return;
  }
  QUORLO_FORWARD(TrackUserProperty(items));
}

void QuorloSdk::TrackUserProperty(const std::string& property, const KVValue& value) {
  KVItems items;
  // A missing value is passed on as it is; the replacement by 1 applies to events and not to user
  // properties.
  items.Set(property, value);
  TrackUserProperty(items);
}

void QuorloSdk::SetUserProperty(const KVItems& items) { TrackUserProperty(items); }

void QuorloSdk::SetUserProperty(const std::vector<KVValue>& data) {
  // The switch is tested before the list is converted, so a disabled call costs nothing and leaves
  // no log line.
  if (UserPropertyIsEnable) TrackUserProperty(ObjectsToKvItems(data));
}

void QuorloSdk::UmaTrackEvent(const std::string& eventId) { QUORLO_FORWARD(UmaTrackEvent(eventId)); }
void QuorloSdk::UmaTrackEvent(const std::string& eventId, const KVItems& keyValues) {
  QUORLO_FORWARD(UmaTrackEvent(eventId, keyValues));
}

// The time-out counts real time: a paused game still gets its answer or its time-out.
void QuorloSdk::RequestRemoteConfig(TextAction complete, float timeOut) {
  // Without an adapter the caller is answered at once with an empty text, the same answer as after
  // a time-out.
  if (!_sdk) {
    if (complete) complete("");
    return;
  }
  // The adapter's answer and the time-out share this handler. The one that comes first takes the
  // callback, so the later one finds nothing to run and the caller hears one answer.
  auto handler = std::make_shared<ActionHandler<std::string>>(std::move(complete));
  // The id of the pending delay, or 0 when there is none. It is 0 during an answer from inside the
  // adapter's call and again after the time-out has fired, so neither tries to cancel a delay.
  auto timer = std::make_shared<int>(0);
  _sdk->RequestRemoteConfig([handler, timer](const std::string& text) {
    if (handler->Invoke(text, true) && *timer) Platform::Dispatcher().Cancel(*timer);
  });
  if (!handler->IsSet()) return;  // answered at once
  *timer = Platform::Dispatcher().Delay(timeOut, DelayClock::Unscaled, [handler, timer] {
    *timer = 0;
    // An empty text tells the caller that no configuration arrived in time.
    handler->Invoke("", true);
  });
}

void QuorloSdk::WaitTo(float time, Action callback) {
  // The token expires with the facade, so a delay that outlives it runs no game callback.
  std::weak_ptr<bool> alive = alive_;
  // Counted in game time, so the wait stretches when the time scale is lowered, unlike the
  // time-out in RequestRemoteConfig.
  Platform::Dispatcher().Delay(time, DelayClock::Scaled, [alive, callback = std::move(callback)] {
    if (!alive.expired() && callback) callback();
  });
}

void QuorloSdk::LoadCdnConfig(const std::string& url, std::function<void(const Json&)> complete, float timeOut) {
  HttpRequest request;
  request.url = GetUrl(url);
  // A value of 0 or less leaves timeoutSeconds at 0, which means the backend's own limit.
  if (timeOut > 0) request.timeoutSeconds = timeOut;
  std::weak_ptr<bool> alive = alive_;
  Platform::Http().Send(std::move(request), [alive, complete = std::move(complete)](const HttpResponse& response) {
    if (alive.expired()) return;
    // complete receives a JSON object in each case. An empty one stands for a failed request, a
    // body above the limit or a text that is not an object, so callers can look up keys without
    // testing the type first.
    Json result = Json::object();
    // The request goes directly to the backend and not through QHttpClient, so the size limit has
    // to be applied here as well.
    if (!response.ok || response.body.size() > QHttpClient::kMaxAnswerBytes) {
      Log("load config error");
    } else if (auto parsed = ParseCdnConfig(response.body)) {
      result = std::move(*parsed);
      Log("load config done");
    } else {
      // Just a shortened piece of the body is logged, so a large error page does not fill the log.
      Log("load config error: not a JSON object: " + text::Shorten(response.body, 64));
    }
    if (complete) complete(result);
  });
}

std::optional<Json> QuorloSdk::ParseCdnConfig(std::string_view body) {
  auto parsed = json::Parse(body);
  // Valid JSON is not enough: a list such as [1,2] is refused too, because a configuration is read
  // by key.
  if (!parsed || !parsed->is_object()) return std::nullopt;
  return parsed;
}

// The current second makes the address differ from one load to the next, so a cache on the way
// does not serve an old copy. "config.json" at second 1700 becomes "config.json?=1700".
std::string QuorloSdk::GetUrl(const std::string& url) { return eng::Format("{0}?={1}", url, TimeStampNow()); }

std::int64_t QuorloSdk::TimeStampNow() {
  const std::int64_t ms = Platform::Device().UtcNowMs();
  // Rounds down for negative times as well, where plain division would round toward zero: -1 ms
  // gives -1 and -1001 ms gives -2.
  return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}

void QuorloSdk::Share(const Json& dictionary, Action success, ShareFail fail) {
  QUORLO_FORWARD(Share(dictionary, std::move(success), std::move(fail)));
}
void QuorloSdk::Share(Action success, ShareFail fail) { Share(Json(), std::move(success), std::move(fail)); }
void QuorloSdk::ShareApp(const std::string& title, const std::string& imageUrl, const std::string& imageUrlId,
                         ShareResultAction result) {
  QUORLO_FORWARD(ShareApp(title, imageUrl, imageUrlId, std::move(result)));
}
void QuorloSdk::ShareApp(const std::string& title, const std::string& imageUrl, ShareResultAction success) {
  ShareApp(title, imageUrl, "", std::move(success));
}
void QuorloSdk::SetShareStyle(const std::string& title, const std::string& imageUrl, const std::string& imageUrlId) {
  QUORLO_FORWARD(SetShareStyle(title, imageUrl, imageUrlId));
}
void QuorloSdk::ShareAppWithQuery(const std::string& title, const std::string& imageUrl, const std::string& imageUrlId,
                                  const std::string& query, ShareResultAction success) {
  QUORLO_FORWARD(ShareAppWithQuery(title, imageUrl, imageUrlId, query, std::move(success)));
}
void QuorloSdk::ShareAppWithTask(const std::string& title, const std::string& imageUrl, const std::string& imageUrlId,
                                 const std::string& taskId, const std::string& ext, ShareResultAction success) {
  QUORLO_FORWARD(ShareAppWithTask(title, imageUrl, imageUrlId, taskId, ext, std::move(success)));
}

// The result is not null: when there is no adapter, or it has no button to give, a
// SimpleWeChatClubButton takes its place and the caller needs no test.
std::shared_ptr<IWeChatClubButton> QuorloSdk::CreateWeChatClubButton(float left, float top, float width, float height,
                                                                     const std::string& imageUrl) {
  if (_sdk)
    if (auto button = _sdk->CreateWeChatClubButton(left, top, width, height, imageUrl)) return button;
  return std::make_shared<SimpleWeChatClubButton>();
}

void QuorloSdk::GetWeChatClubData(const std::vector<GameClubDataRequest>& dataTypeList,
                                  std::function<void(const std::optional<std::vector<GameClubDataByType>>&)> success,
                                  TextAction fail) {
  if (_sdk)
    _sdk->GetWeChatClubData(dataTypeList, std::move(success), std::move(fail));
  else if (fail)
    fail("no support");
}

// Asks for a single data type and picks its value out of the answer. fail is copied into the
// callback and also passed on, because either the request or the search in its result can fail.
void QuorloSdk::ClubValue(std::int64_t dataType, std::function<void(std::int64_t)> success, TextAction fail) {
  GetWeChatClubData(
      {GameClubDataRequest{dataType, ""}},
      [dataType, success, fail](const std::optional<std::vector<GameClubDataByType>>& list) {
        // An absent list and a list without the wanted type are both failures, each with its own
        // text.
        if (!list) {
          if (fail) fail("返回数据为null");
          return;
        }
        // The first entry of the wanted type wins; later ones are not looked at.
        for (const auto& entry : *list)
          if (entry.dataType == dataType) {
            if (success) success(entry.value);
            return;
          }
        if (fail) fail("找不到匹配数据");
      },
      fail);
}

// This getter and the two below differ just in the data type they ask ClubValue for.
void QuorloSdk::GetWeChatClubJoinTime(std::function<void(std::int64_t)> success, TextAction fail) {
  ClubValue(1, std::move(success), std::move(fail));
}
void QuorloSdk::GetWeChatClubPostLikeNumber(std::function<void(std::int64_t)> success, TextAction fail) {
  ClubValue(4, std::move(success), std::move(fail));
}
void QuorloSdk::GetWeChatClubPostPublishNumber(std::function<void(std::int64_t)> success, TextAction fail) {
  ClubValue(6, std::move(success), std::move(fail));
}

void QuorloSdk::UploadShareTask(const std::string& taskId, const std::string& fromUid, const std::string& ext,
                                Action success, TextAction fail) {
  if (_sdk)
    _sdk->UploadShareTask(taskId, fromUid, ext, std::move(success), std::move(fail));
  else if (fail)
    fail("not support");
}

void QuorloSdk::GetShareTaskDetail(const std::string& taskId,
                                   std::function<void(const std::vector<ShareTaskDetailInfo>&)> success,
                                   TextAction fail) {
  if (_sdk)
    _sdk->GetShareTaskDetail(taskId, std::move(success), std::move(fail));
  else if (fail)
    fail("not support");
}

void QuorloSdk::GetRankData(const RankData& rankData, std::function<void(const std::vector<RankResponseInfo>&)> success,
                            TextAction fail) {
  QUORLO_FORWARD(GetRankData(rankData, std::move(success), std::move(fail)));
}
void QuorloSdk::UploadUserRankData(const UpScore& upScore, Action success, TextAction fail) {
  QUORLO_FORWARD(UploadUserRankData(upScore, std::move(success), std::move(fail)));
}

std::vector<RankResponseInfo> QuorloSdk::ConvertToRankData(const std::vector<RankResponseInfo>& list) {
  std::vector<RankResponseInfo> copy;
  copy.reserve(list.size());
  // The values are given by position, so userId, score, rankId and extra must stay in the order in
  // which RankResponseInfo declares them.
  for (const auto& entry : list) copy.push_back({entry.userId, entry.score, entry.rankId, entry.extra});
  return copy;
}

void QuorloSdk::PlayMiniGameBgm(const std::string& url) { QUORLO_FORWARD(PlayMiniGameBgm(url)); }
void QuorloSdk::StopMiniGameBgm() { QUORLO_FORWARD(StopMiniGameBgm()); }

void QuorloSdk::HttpPost(const std::string& url, const std::string& data, HttpPostSuccess success, TextAction fail,
                         const HeaderMap& header, int timeOut) {
  if (_sdk)
    _sdk->HttpPost(url, data, std::move(success), std::move(fail), header, timeOut);
  else
    HttpClient().IEVantorHttpPost(url, data, std::move(success), std::move(fail), header, timeOut)();
}

void QuorloSdk::HttpGet(const std::string& url, HttpGetSuccess success, TextAction fail, const HeaderMap& header,
                        int timeOut) {
  if (_sdk)
    _sdk->HttpGet(url, std::move(success), std::move(fail), header, timeOut);
  else
    HttpClient().IEVantorHttpGet(url, std::move(success), std::move(fail), header, timeOut)();
}

int QuorloSdk::ShowToast(const std::string& text, bool blocksRaycasts, float duration) {
  if (_sdk) return _sdk->ShowToast(text, blocksRaycasts, duration);
  // The fallback toast takes no blocksRaycasts, so that flag has an effect only with an adapter.
  return ToastGUI::Instance().ShowToast(text, duration);
}

bool QuorloSdk::IsSeaApp() { QUORLO_ANSWER(IsSeaApp(), CommonTool::IsSeaApp()); }

void QuorloSdk::GetNTP(std::function<void(std::int64_t)> success, TextAction fail) {
  if (_sdk)
    _sdk->GetNTP(std::move(success), std::move(fail));
  else
    HttpApi::GetNTP(std::move(success), std::move(fail));
}

void QuorloSdk::GetIp(TextAction success, TextAction fail) {
  if (_sdk) {
    _sdk->GetIp(std::move(success), std::move(fail));
    return;
  }
  HttpApi::GetIp(
      [success = std::move(success)](const std::string& address) {
        // An answer without an address still counts as success and is replaced by the loopback
        // address, so the caller gets a usable text. An adapter's answer is passed on unchanged.
        if (success) success(address.empty() ? "127.0.0.1" : address);
      },
      std::move(fail));
}

void QuorloSdk::GetArea(std::function<void(const AreaData&)> success, TextAction fail) {
  if (_sdk) {
    _sdk->GetArea(std::move(success), std::move(fail));
    return;
  }
  // HttpApi gets the facade's own GetIp and HttpGet as hooks, so its lookups follow the same
  // routes as the game's calls. Both hooks capture this, so the facade must live until the lookup
  // has ended.
  HttpApi::GetArea(
      IsSeaApp(), [this](TextAction s, TextAction f) { GetIp(std::move(s), std::move(f)); },
      [this](const std::string& url, HttpGetSuccess s, TextAction f, const HeaderMap& h, int t) {
        HttpGet(url, std::move(s), std::move(f), h, t);
      },
      std::move(success), std::move(fail));
}

// A channel without a binding, or whose binding does not support the cloud archive, uses the local
// server. Init starts that server under the same test, so the archive methods below find it when
// they choose it.
bool QuorloSdk::UseLocalHostCloudArchiveServer() const {
  const AppChannel channel = Channel();
  const SDKBindingItem* binding = IsKnownChannel(channel) ? FindBinding(channel) : nullptr;
  return !binding || !binding->IsSupportCloudArchive;
}

void QuorloSdk::CloudArchive_Initialize(Action success, TextAction fail) {
  // The local server was already started by Init, so there is nothing to wait for and success runs
  // at once.
  if (UseLocalHostCloudArchiveServer())
    Run(success);
  else
    QUORLO_FORWARD(CloudArchive_Initialize(std::move(success), std::move(fail)));
}

void QuorloSdk::CloudArchive_GetKeys(std::function<void(const CloudArchiveGetKeysResult&)> success, TextAction fail) {
  // The do-while inside QUORLO_FORWARD makes it a single statement and keeps its inner if from
  // taking the else that follows here.
  if (!UseLocalHostCloudArchiveServer())
    QUORLO_FORWARD(CloudArchive_GetKeys(std::move(success), std::move(fail)));
  else if (_localHostCloudArchiveServer)
    _localHostCloudArchiveServer->GetKeys(std::move(success), std::move(fail));
}

void QuorloSdk::CloudArchive_GetData(const std::string& key,
                                     std::function<void(const CloudArchiveGetDateResult&)> success, TextAction fail) {
  if (!UseLocalHostCloudArchiveServer())
    QUORLO_FORWARD(CloudArchive_GetData(key, std::move(success), std::move(fail)));
  else if (_localHostCloudArchiveServer)
    _localHostCloudArchiveServer->GetData(key, std::move(success), std::move(fail));
}

void QuorloSdk::CloudArchive_SetData(const std::string& key, std::int64_t version, const std::string& content,
                                     TextAction fail) {
  // The adapter's operation takes no failure action, so fail is handed over just on the local
  // route.
  if (!UseLocalHostCloudArchiveServer())
    QUORLO_FORWARD(CloudArchive_SetData(key, version, content));
  else if (_localHostCloudArchiveServer)
    _localHostCloudArchiveServer->SetData(key, version, content, std::move(fail));
}

void QuorloSdk::CloudArchive_UploadSync() {
  if (!UseLocalHostCloudArchiveServer())
    QUORLO_FORWARD(CloudArchive_UploadSync());
  else if (_localHostCloudArchiveServer)
    _localHostCloudArchiveServer->UploadSync();
}

bool QuorloSdk::HasMoreGame() { QUORLO_ANSWER(HasMoreGame(), false); }
void QuorloSdk::OpenMoreGame() { QUORLO_FORWARD(OpenMoreGame()); }
void QuorloSdk::MPush_ReqItems(const std::string& planId, int count,
                               std::function<void(const MPushReqItemsData&)> success, TextAction fail) {
  QUORLO_FORWARD(MPush_ReqItems(planId, count, std::move(success), std::move(fail)));
}
void QuorloSdk::MPush_ClickItem(const MPushContent& content, Action success, TextAction fail) {
  QUORLO_FORWARD(MPush_ClickItem(content, std::move(success), std::move(fail)));
}
void QuorloSdk::QlinkApi_User(const std::string& route, const std::string& body,
                              std::function<void(const QlinkApiResponse&)> response, TextAction fail) {
  QUORLO_FORWARD(QlinkApi_User(route, body, std::move(response), std::move(fail)));
}
bool QuorloSdk::GetSpecialGameSwitch() { QUORLO_ANSWER(GetSpecialGameSwitch(), false); }
bool QuorloSdk::IsEnterFromSidebar() { QUORLO_ANSWER(IsEnterFromSidebar(), false); }
bool QuorloSdk::IsSupportSidebar() { QUORLO_ANSWER(IsSupportSidebar(), false); }
void QuorloSdk::NavigateToSidebar(Action success, TextAction fail) {
  QUORLO_FORWARD(NavigateToSidebar(std::move(success), std::move(fail)));
}
bool QuorloSdk::CanShareVideoToRank() { QUORLO_ANSWER(CanShareVideoToRank(), false); }
void QuorloSdk::ShareVideoToRank(const std::string& title, const std::string& desc, const std::string& tag,
                                 const std::vector<std::string>& topics, ShareResultAction success, TextAction fail,
                                 Action cancel) {
  QUORLO_FORWARD(ShareVideoToRank(title, desc, tag, topics, std::move(success), std::move(fail), std::move(cancel)));
}
void QuorloSdk::RequestVideoLikeRank(const std::string& tag, std::function<void(const VideoRankRsp&)> success,
                                     TextAction fail, int numOfTop, RankType rankType, bool showToast) {
  QUORLO_FORWARD(RequestVideoLikeRank(tag, std::move(success), std::move(fail), numOfTop, rankType, showToast));
}
void QuorloSdk::RequestVideoTimeRank(const std::string& tag, std::function<void(const VideoRankRsp&)> success,
                                     TextAction fail, int numOfTop, bool showToast) {
  QUORLO_FORWARD(RequestVideoTimeRank(tag, std::move(success), std::move(fail), numOfTop, showToast));
}
void QuorloSdk::NavigateToVideoView(const std::string& videoId, Action success, Action fail, Action complete) {
  QUORLO_FORWARD(NavigateToVideoView(videoId, std::move(success), std::move(fail), std::move(complete)));
}
std::vector<std::string> QuorloSdk::GetAAAndroidBundleFiles() {
  // The fallback calls this class's own GetAndroidAssetsFiles, which gives an empty list without
  // an adapter, so BundleNames has no entries to work on.
  QUORLO_ANSWER(GetAAAndroidBundleFiles(), BaseSdk::BundleNames(GetAndroidAssetsFiles("aa/Android")));
}
// Without an adapter, as the adapter base: packaged asset folders exist only inside an Android package.
std::vector<std::string> QuorloSdk::GetAndroidAssetsFiles(const std::string& dir) {
  QUORLO_ANSWER(GetAndroidAssetsFiles(dir), std::vector<std::string>{});
}
void QuorloSdk::ShowPrivacy() { QUORLO_FORWARD(ShowPrivacy()); }
bool QuorloSdk::IsEURegion() { QUORLO_ANSWER(IsEURegion(), false); }
bool QuorloSdk::IsSupportPrivacyBtn() { QUORLO_ANSWER(IsSupportPrivacyBtn(), false); }
void QuorloSdk::OpenWifiSettings() { QUORLO_FORWARD(OpenWifiSettings()); }
void QuorloSdk::OpenPhoneSettings() { QUORLO_FORWARD(OpenPhoneSettings()); }
void QuorloSdk::GetGameJson(const std::string& matchVersion, TextAction onDataReceived) {
  QUORLO_FORWARD(GetGameJson(matchVersion, std::move(onDataReceived)));
}
void QuorloSdk::GetFeatureWhitelist(std::function<void(const std::vector<std::string>&)> success, Action fail) {
  QUORLO_FORWARD(GetFeatureWhitelist(std::move(success), std::move(fail)));
}
void QuorloSdk::SetImRankData(const ImRankData& imRankData, FlagTextAction action) {
  QUORLO_FORWARD(SetImRankData(imRankData, std::move(action)));
}
void QuorloSdk::ShowImRankList(const ImRankListInfo& imRankListInfo, FlagTextAction action) {
  QUORLO_FORWARD(ShowImRankList(imRankListInfo, std::move(action)));
}
void QuorloSdk::RequestAssetDelivery(const std::string& packName, TextTextAction action) {
  QUORLO_FORWARD(RequestAssetDelivery(packName, std::move(action)));
}
std::string QuorloSdk::GetAssetPath(const std::string& packName) { QUORLO_ANSWER(GetAssetPath(packName), ""); }
void QuorloSdk::RemovePack(const std::string& packName) { QUORLO_FORWARD(RemovePack(packName)); }
void QuorloSdk::CancelPack(const std::string& packName) { QUORLO_FORWARD(CancelPack(packName)); }

DeviceInfo QuorloSdk::GetDeviceInfo() {
  // The fallback fills just the first member, with the device's identifier; the others keep their
  // defaults.
  QUORLO_ANSWER(GetDeviceInfo(), DeviceInfo{Platform::Device().DeviceUniqueIdentifier()});
}

std::string QuorloSdk::GetVersionCode() {
  const AppChannel channel = Channel();
  const SDKBindingItem* binding = IsKnownChannel(channel) ? FindBinding(channel) : nullptr;
  const std::string abbreviation = binding ? binding->Abbreviation : "unknown";
  const std::string code = AppConfig::VERSION() + "." + AppConfig::BUILD_DATE_TIME() + "_" + abbreviation + "_" +
                           text::ToLower(ToString(AppConfig::BUILD_TYPE()));
  Log("[SDK调用成功] GetVersionCode result：" + code);
  return code;
}

#undef QUORLO_FORWARD
#undef QUORLO_ANSWER

// The build's channel decides. Most cases are fixed at build time, but two channels need the name
// that the running adapter reports, and a channel not listed here answers false.
bool CommonTool::IsSeaApp() {
  bool flag = false;
  switch (AppConfig::CHANNEL()) {
    case AppChannel::Pell:
    case AppChannel::Android_Light:
      // Instance() creates the facade if there is none yet. An adapter that reports Unknown, as
      // PellSdk does without its bridge, makes the answer false.
      flag = QuorloSdk::Instance().GetChannelName() == ChannelName::HuaWei_Sea;
      break;
    case AppChannel::Google:
    case AppChannel::IOSOverseas:
    case AppChannel::VellGoogle:
    case AppChannel::IOS_Brindle_Sea:
      flag = true;
      break;
    default:
      break;
  }
  QuorloSdk::Log(eng::Format("[CommonTool] IsSeaApp flag = {0}", flag));
  return flag;
}

}  // namespace quorlo
