/*
 * Connects the game's SDK operations to the publisher bridge held in manager_. OnCreate builds the
 * bridge and installs its login callbacks, and operations that need the bridge test manager_
 * first, so before OnCreate they fall back to a default answer, the base class or just a log line.
 * Ad calls hand the bridge callbacks bound to the named handler for that kind of ad. Login stores
 * the game's two callbacks, and OnLoginResult settles and clears them, whether the result comes
 * from Login itself or from the host.
 */
#include "sdk/PellSdk.h"

#include "engine/ClassRegistry.h"
#include "engine/Format.h"
#include "sdk/ADListener.h"
#include "sdk/HostActivity.h"
#include "sdk/Platform.h"
#include "sdk/QuorloSdk.h"

namespace quorlo {

// BuildSdkInstance in the facade finds an adapter by its text name in this registry, so kClassName
// must equal the ClassFullName of the channel's binding. Without a match the facade runs DemoSdk
// instead.
ENG_REGISTER_CLASS(BaseSdk, PellSdk::kClassName, PellSdk);

namespace {

struct HandlerEvents {
  Action showSuccess, showFail, clicked, closed;
};

// The four callbacks hold the handler by reference, so it must outlive any ad shown with them.
// Copying the struct copies those references, not the handler.
HandlerEvents EventsOf(ADResultHandler& handler) {
  return {[&handler] { handler.InvokeOnShowSuccess(); }, [&handler] { handler.InvokeOnShowFail(); },
          [&handler] { handler.InvokeOnAdClicked(); }, [&handler] { handler.InvokeOnAdClosed(); }};
}

}  // namespace

PellSdk::PellSdk() = default;
PellSdk::~PellSdk() = default;

void PellSdk::OnCreate() {
  Platform::Info("[PellSdk] OnCreate...");
  _vantorPlayerJava = Platform::Host();
  // The host pointer may be null when no host application stands behind the build, yet manager_ is
  // still created. That is why Track tests the pointer itself and not manager_.
  manager_ = std::make_unique<PellSDKManager>(_vantorPlayerJava);
  PellSDKInterface& api = manager_->Interface();
  api.OnInitSDKSuccessful = [] {
    Platform::Info("初始化成功，登录游戏");
    Platform::Info("SDK Initialization succeeded. Login to the game");
  };
  api.OnInitSDKFail = [] {
    Platform::Error("SDK初始化失败！");
    Platform::Error("SDK initialization failed!");
  };
  api.OnLoginSuccess = [this](const std::string&) {
    Platform::Info("登录成功,进入游戏...");
    Platform::Info("Login successful, enter the game...");
    OnLoginResult(true);
  };
  api.OnLoginFail = [this] {
    Platform::Error("登录失败！");
    Platform::Error("Login failed!");
    OnLoginResult(false);
  };
  // An account switch takes the same path as a successful login, so the role record is submitted
  // again.
  api.OnSwitchAccount = [this] {
    Platform::Error("切换账号成功！");
    Platform::Error("Account switching succeeded");
    OnLoginResult(true);
  };
  api.OnLoginOut = [this] {
    Platform::Error("登出账号成功！");
    Platform::Error("Account logout succeeded");
    OnLoginOut();
  };
  Platform::Info("[PellSdk] OnCreate Done!");
}

// The host initialises its SDK by itself; its init messages are only logged.
void PellSdk::InitSdk(Action success, Action) {
  QuorloSdk::Log("[PellSdk] InitSdk 成功");
  if (success) success();
}

void PellSdk::Login(Action success, Action fail) {
  QuorloSdk::Log("[PellSdk] Login...");
  // Both callbacks are stored before the bridge is called, because the host may answer from inside
  // that call and OnLoginResult reads them.
  _loginSuccess.Complete = std::move(success);
  _loginFail.Complete = std::move(fail);
  // A host answering inside the call must not turn the login the game is told about into a failure.
  insideLogin_ = true;
  if (manager_) manager_->Login();
  insideLogin_ = false;
  // If the host already answered success inside the call, both callbacks are cleared by now. This
  // call then runs no game callback a second time and just submits the role record again.
  OnLoginResult(true);
}

// The role id is the device's identifier; the other fields come from the sample's constants and
// the current time.
PELLUserExtraData PellSdk::RoleRecord() const { return SampleRoleRecord(Platform::Device().DeviceUniqueIdentifier()); }

// The common end of Login and the host's login answers. On success the game's callback runs before
// the role record is submitted.
void PellSdk::OnLoginResult(bool success) {
  if (success) {
    _loginSuccess.Invoke(true);
    if (manager_) manager_->submitExtraData(RoleRecord());
  } else {
    if (insideLogin_) {
      QuorloSdk::Log("[PellSdk] a login failure from inside the login call is ignored: the login reports success");
      // Returning before the Clear calls keeps _loginSuccess set, so Login can still report
      // success once the bridge call returns.
      return;
    }
    _loginFail.Invoke(true);
  }
  // Either outcome drops both callbacks, so an opposite answer that comes later cannot reach the
  // game for the same login.
  _loginSuccess.Clear();
  _loginFail.Clear();
}

void PellSdk::OnLoginOut() {
  QuorloSdk::Log("[PellSdk] OnLoginOut");
  const ChannelName channel = GetChannelName();
  if (channel != ChannelName::_4399_AD && channel != ChannelName::_4399) return;
  QuorloSdk::Log("[PellSdk] _4399,_4399_AD 特殊处理，登出时杀掉游戏进程");
  // The bridge's own exit is asked for first where it is supported; Quit follows in either case.
  if (IsSupportExitRetention()) Exit();
  Platform::Device().Quit();
}

void PellSdk::ShowVideo(const std::string& sceneName, Action success, Action fail) {
  QuorloSdk::Log("[PellSdk] ShowVideo sceneName：" + sceneName);
  // The base class receives both callbacks here. A bare return would drop them without an answer.
  if (!manager_) return BaseSdk::ShowVideo(sceneName, std::move(success), std::move(fail));
  // The reward result and the ad events travel separately: success and fail go back to the caller,
  // while show, click and close go to the video handler.
  const HandlerEvents e = EventsOf(QuorloADListener::VideoHandler());
  manager_->ShowReward(
      [success] {
        if (success) success();
      },
      [fail] {
        if (fail) fail();
      },
      e.showSuccess, e.showFail, e.clicked, e.closed);
}

bool PellSdk::HasVideo() {
  const bool flag = manager_ && manager_->IsVideoFlag();
  QuorloSdk::Log(eng::Format("[PellSdk] HasVideo flag：{0}", flag));
  return flag;
}

bool PellSdk::HasInters() {
  const bool flag = manager_ && manager_->IsInterFlag();
  QuorloSdk::Log(eng::Format("[PellSdk] HasInters flag:{0}", flag));
  return flag;
}

void PellSdk::ShowInters(const std::string& scene, Action onClose) {
  QuorloSdk::Log("[PellSdk] ShowInters scene:" + scene);
  if (!manager_) return;
  const HandlerEvents e = EventsOf(QuorloADListener::InterHandler());
  // The handler hears of the close before the caller's onClose runs. The callback is captured by
  // value because e is a local and the close may come after this method has returned.
  manager_->ShowInters(e.showSuccess, e.showFail, e.clicked, [closed = e.closed, onClose] {
    closed();
    if (onClose) onClose();
  });
}

void PellSdk::ShowBanner(BannerType bannerType) {
  QuorloSdk::Log(eng::Format("[PellSdk] ShowBanner arg：{0}", ToString(bannerType)));
  if (!manager_) return;
  const HandlerEvents e = EventsOf(QuorloADListener::BannerHandler());
  // The host gets the banner type as the enum's number in decimal text, so renumbering BannerType
  // would change what it receives.
  manager_->ShowBanner(std::to_string(static_cast<int>(bannerType)), e.showSuccess, e.showFail, e.clicked, e.closed);
}

void PellSdk::HideBanner() {
  QuorloSdk::Log("[PellSdk] HideBanner");
  if (manager_) manager_->HidenBanner();
}

bool PellSdk::HasBigNative() {
  const bool flag = manager_ && manager_->IsBigNativeFlag();
  QuorloSdk::Log(eng::Format("[PellSdk] HasBigNative flag:{0}", flag));
  return flag;
}

void PellSdk::HideBigNative() {
  QuorloSdk::Log("[PellSdk] HideBigNative");
  if (manager_) manager_->HidenBigNative();
}

void PellSdk::ShowBigNative(const std::string& scene) {
  QuorloSdk::Log("[PellSdk] ShowBigNative scene:" + scene);
  if (!manager_) return;
  const HandlerEvents e = EventsOf(QuorloADListener::BigNativeHandler());
  manager_->ShowBigNative(e.showSuccess, e.showFail, e.clicked, e.closed);
}

void PellSdk::ShowFloatIconAd(float posX, float posY) {
  QuorloSdk::Log(eng::Format("[PellSdk] ShowFloatIconAd posX：{0} posY:{1}", posX, posY));
  if (!manager_) return;
  const HandlerEvents e = EventsOf(QuorloADListener::FloatIconHandler());
  manager_->ShowFloatIcon(posX, posY, e.showSuccess, e.showFail, e.clicked, e.closed);
}

void PellSdk::HideFloatIcon() {
  QuorloSdk::Log("[PellSdk] HideFloatIcon");
  if (manager_) manager_->HidenFloatIcon();
}

bool PellSdk::IsSupportExitRetention() {
  const bool flag = manager_ && manager_->isSupportExit();
  QuorloSdk::Log(eng::Format("[PellSdk] isSupportExit flag:{0}", flag));
  return flag;
}

void PellSdk::PopUpExitRetention() {
  QuorloSdk::Log("[PellSdk] PopUpExitRetention");
  // The same bridge call as Exit.
  if (manager_) manager_->Exit();
}

bool PellSdk::HasExit() {
  QuorloSdk::Log("[PellSdk] HasExit 返回true");
  return true;
}

void PellSdk::Exit() {
  QuorloSdk::Log("[PellSdk] Exit");
  if (manager_) manager_->Exit();
}

ChannelName PellSdk::GetChannelName() {
  // The host's number is taken directly as the enum value, so the numbering of ChannelName must
  // agree with the host's.
  const ChannelName name = manager_ ? static_cast<ChannelName>(manager_->RequestChannelValue()) : ChannelName::Unknown;
  QuorloSdk::Log("[PellSdk] GetChannelName result:" + ToString(name));
  return name;
}

bool PellSdk::HasGameCounsel() {
  const ChannelName name = GetChannelName();
  // Channels other than these two answer true, and so does Unknown, the answer without a bridge.
  return name != ChannelName::HuaWei_Sea && name != ChannelName::Honor_Sea;
}

void PellSdk::TrackUserProperty(const KVItems& items) {
  QuorloSdk::Log("[PellSdk] TrackUserProperty items:" + json::Dump(items.ToJson()));
  // The host receives the converted form from ToTrackDictionaryData, while the log line above
  // shows the items as they were given.
  if (manager_) manager_->Interface().setUserProperty(json::Dump(ToTrackDictionaryData(items)));
}

void PellSdk::Track(const std::string& eventName, const KVItems& items, EventLevel level) {
  QuorloSdk::Log(eng::Format("[PellSdk] Track eventName：{0} items:{1} level:{2}", eventName,
                             json::Dump(items.ToJson()), ToString(level)));
  // Events go straight to the host object and not through manager_, as one JSON text with the
  // members eventName, data and level.
  if (!_vantorPlayerJava) return;
  Json event = Json::object();
  event["eventName"] = eventName;
  event["data"] = ToTrackDictionaryData(items);
  event["level"] = static_cast<int>(level);
  // A failed report must not throw into game code. The second handler catches what does not derive
  // from std::exception.
  try {
    _vantorPlayerJava->ReportEvent(json::Dump(event));
  } catch (const std::exception& e) {
    Platform::Error(std::string("[PellSdk] host call ReportEvent failed: ") + e.what());
  } catch (...) {
    Platform::Error("[PellSdk] host call ReportEvent failed");
  }
}

bool PellSdk::HasMoreGame() {
  // Depends on the channel alone: without a bridge the channel is Unknown and the answer is false.
  const bool flag = GetChannelName() == ChannelName::Oppo;
  QuorloSdk::Log(eng::Format("[PellSdk] HasMoreGame flag:{0} ", flag));
  return flag;
}

void PellSdk::OpenMoreGame() {
  QuorloSdk::Log("[PellSdk] OpenMoreGame");
  if (manager_) manager_->OpenMoreGame();
}

bool PellSdk::GetSpecialGameSwitch() {
  const bool flag = manager_ && manager_->getCustomSwitch();
  QuorloSdk::Log(eng::Format("[PellSdk] GetSpecialGameSwitch result：{0}", flag));
  return flag;
}

}  // namespace quorlo
