/*
 * Forwards the game's requests to the channel interface and turns the host's JSON answers back
 * into game callbacks. A request such as an ad or an archive call first stores its handler in a
 * slot of the interface and then makes the call; the answer later arrives through the receiver, is
 * parsed, and Dowork picks the slot by message type. A slot holds one handler, so a newer request
 * of the same kind replaces the older one's callbacks. The login flag is set and cleared by host
 * messages and guards the account calls. Videos add a session object, shared by their handlers and
 * the timeout, that records what has already been decided.
 */
#include "sdk/PellSDKManager.h"

#include <limits>
#include <utility>

#include "engine/Format.h"
#include "engine/Numbers.h"
#include "sdk/HostActivity.h"
#include "sdk/Platform.h"
#include "sdk/QuorloSdk.h"
#include "sdk/SdkText.h"
#include "sdk/ToastGUI.h"

namespace quorlo {
namespace {

// Game callbacks are optional, and calling an empty std::function throws, so callbacks without
// arguments go through this check.
void Run(const Action& action) {
  if (action) action();
}

// Show callbacks by status. Splash and banner also report a failed load as a failed show.
AdResultAction StatusMapping(bool loadFailureIsShowFailure, Action onAdShowSuccess, Action onAdShowFailed,
                             Action onAdClicked, Action onAdClosed) {
  // The handler captures the callbacks by value because it stays in an interface slot long after
  // the Show call has returned. A status without a case of its own runs nothing.
  return [=](const AdParams& p) {
    switch (p.adStatus) {
      case AdParams::AD_LOAD_FAILED:
        // With the flag off, as for interstitials, native ads and icons, a failed load is ignored
        // here and just a failed show reaches the game.
        if (loadFailureIsShowFailure) Run(onAdShowFailed);
        break;
      case AdParams::AD_SHOW_SUCCESS:
        Run(onAdShowSuccess);
        break;
      case AdParams::AD_SHOW_FAILED:
        Run(onAdShowFailed);
        break;
      case AdParams::AD_CLICK:
        Run(onAdClicked);
        break;
      case AdParams::AD_CLOSE:
        Run(onAdClosed);
        break;
      default:
        break;
    }
  };
}

// Host texts carry account tokens and ids: the log gets their length only, unless SDK logging is
// on; then a JSON text is shown with its token- and id-like fields masked, and other text as it is
// where `plainShown` allows.
std::string TextForLog(std::string_view text, bool plainShown) {
  const std::string length = "(" + std::to_string(text.size()) + " bytes)";
  // Empty text leaves here too, so it is logged as "(0 bytes)" in either mode.
  if (!QuorloSdk::LOG_MODE || text.empty()) return length;
  // Depth is measured on the raw text before parsing, so too deeply nested input never reaches the
  // parser. Such text, invalid JSON and bare JSON values such as a number all fall through to the
  // last line, where nothing is masked and plainShown decides.
  if (json::NestingDepth(text) <= json::kMaxDepth)
    if (auto parsed = json::Parse(text); parsed && parsed->is_structured())
      return length + " " + text::Shorten(json::Dump(json::MaskSecrets(*parsed)), 96);
  // Reached by text that could not be masked by field name. With plainShown false it gives the
  // length alone, even when SDK logging is on.
  return plainShown ? length + " " + text::Shorten(text, 96) : length;
}

std::string MessageForLog(int type, const std::string& msg) {
  // A login answer may be the account's token itself.
  return TextForLog(msg, type != static_cast<int>(FromAndroid::LoginSuccess));
}

// The archive text of a host answer {"gameArchive": text}; other answers are dropped.
TextAction ArchiveMapping(TextAction callback) {
  // The callback moves into the returned handler, which outlives this call in the interface's
  // archive slot.
  return [callback = std::move(callback)](const std::string& msg) {
    auto parsed = json::Parse(msg);
    auto archive = parsed ? json::GetString(*parsed, "gameArchive") : std::nullopt;
    // Unparsable text and a missing field end alike: a warning is logged and the game's callback
    // does not run, so a caller must not count on an answer to every request.
    if (!archive) {
      Platform::Warning("[PellSDKManager] dropped an archive answer without \"gameArchive\": " +
                        TextForLog(msg, false));
      return;
    }
    if (callback) callback(*archive);
  };
}

}  // namespace

ToastMgr& ToastMgr::Instance() {
  // A function-local static is built on first use, and C++ makes that initialisation thread-safe,
  // which Show relies on when it is called off the main thread.
  static ToastMgr toast;
  return toast;
}

void ToastMgr::Show(const std::string& text) {
  // The text is copied into the task because the caller's string may be gone when it runs. Both
  // fields are written inside the posted task and not here, which keeps them on the dispatcher's
  // thread without a lock.
  Platform::Dispatcher().Post([text] {
    ToastMgr& toast = Instance();
    toast.panelActive = true;
    toast.toastText = text;
    ToastGUI::Instance().ShowToast(text, 2.0f);
  });
}

// Rejects a message in two steps, first anything but a JSON object, then a type that is no number
// in range. The reason is written just on failure, and why may be null.
std::optional<PellSDKCallback::HostMessage> PellSDKCallback::ParseMessage(std::string_view message, std::string* why) {
  auto parsed = json::Parse(message);
  if (!parsed || !parsed->is_object()) {
    if (why) *why = "not a JSON object";
    return std::nullopt;
  }
  const auto type = json::GetIntOrText(*parsed, "type");
  // The type is read as a wider integer and must fit an int before the cast below. Without the
  // check, 4294967297 would be cut to 1 on a 32-bit int and run the handler of another message.
  if (!type || *type < std::numeric_limits<int>::min() || *type > std::numeric_limits<int>::max()) {
    if (why) *why = "without a numeric type";
    return std::nullopt;
  }
  // The text starts empty and a missing or null "msg" leaves it so; such a message is still
  // accepted, since several types need no text.
  HostMessage result{static_cast<int>(*type), ""};
  if (auto it = parsed->find("msg"); it != parsed->end()) {
    if (it->is_string())
      result.msg = it->get<std::string>();
    else if (!it->is_null())
      result.msg = json::Dump(*it);  // a host that sends the status object itself rather than its text
  }
  return result;
}

void PellSDKCallback::recieveMessageFromAndroid(const std::string& message) {
  std::string why;
  auto parsed = ParseMessage(message, &why);
  if (!parsed) {
    // The content of a rejected message is unknown and may hold account data, so plain text is not
    // allowed into the log here.
    Platform::Warning("[PellReceive] dropped a message " + why + " " + TextForLog(message, false));
    return;
  }
  Dowork(parsed->type, parsed->msg);
}

// Runs the matching handler inside this call, on the caller's thread. Empty slots are skipped, and
// the text is handed on as received except for blocked-words and ad answers, which are parsed
// first.
void PellSDKCallback::Dowork(int type, const std::string& msg) {
  Platform::Info(eng::Format("[PellReceive] type:{0} msg:{1}", type, MessageForLog(type, msg)));
  // The first host message may be what creates the interface. The reference stays valid through
  // the switch because the manager never replaces an interface once it is made.
  PellSDKInterface& api = manager_.Interface();
  // The number comes from the host and may match no enumerator; it then ends in the default case
  // without a handler.
  switch (static_cast<FromAndroid>(type)) {
    case FromAndroid::InitSDKSuccessful:
      Run(api.OnInitSDKSuccessful);
      break;
    case FromAndroid::InitSDKFail:
      Run(api.OnInitSDKFail);
      break;
    case FromAndroid::LoginSuccess:
      // Set before the callback, so a game that calls SwitchAccount or LogOut from inside it
      // already counts as logged in.
      manager_.IsLogin = true;
      if (api.OnLoginSuccess) api.OnLoginSuccess(msg);
      break;
    case FromAndroid::LoginFail:
      Run(api.OnLoginFail);
      break;
    case FromAndroid::Exit:
      break;
    case FromAndroid::onResult:
      // For a video this is the handler StartVideo installed, which reads the text as a result
      // code.
      if (api.OnRewardVideo) api.OnRewardVideo(msg);
      break;
    case FromAndroid::onResourceResult:
      if (api.OnResourceResult) api.OnResourceResult(msg);
      break;
    case FromAndroid::LogOut:
      // Cleared before the callback, so a Login made from inside it is not turned away as already
      // logged in.
      manager_.IsLogin = false;
      Run(api.OnLoginOut);
      break;
    case FromAndroid::onSwitchAccount:
      Run(api.OnSwitchAccount);
      break;
    case FromAndroid::getGameArchive:
      Platform::Info("msg::::::::::存档" + MessageForLog(type, msg));
      if (api.OnGameArchiveResult) api.OnGameArchiveResult(msg);
      break;
    case FromAndroid::OnSelectResult: {
      // The answer is two flags joined by an underscore, and anything after a second underscore is
      // ignored. For "true_false_x" the first piece is "true", the rest is "false_x", and the
      // second piece is "false". With no second underscore, find returns npos and substr takes the
      // whole rest.
      const auto bar = msg.find('_');
      std::optional<bool> first, second;
      if (bar != std::string::npos) {
        first = eng::num::ParseBool(std::string_view(msg).substr(0, bar));
        std::string_view rest = std::string_view(msg).substr(bar + 1);
        second = eng::num::ParseBool(rest.substr(0, rest.find('_')));
      }
      // Both flags must be readable. One alone drops the answer, and the game's callback does not
      // run.
      if (!first || !second) {
        Platform::Warning("[PellReceive] dropped a blocked-words answer without two flags " + MessageForLog(type, msg));
        break;
      }
      if (api.OnBlockedWordsResult) api.OnBlockedWordsResult(*first, *second);
      break;
    }
    case FromAndroid::onAdResult: {
      auto params = AdParams::FromMessage(msg);
      if (!params) {
        Platform::Warning("[PellReceive] dropped an ad status that is not a JSON object " + TextForLog(msg, false));
        break;
      }
      // Points at the slot in the interface rather than at a copy, so one check below covers both
      // an ad type without a slot and a slot nobody has filled.
      AdResultAction* target = nullptr;
      switch (params->adType) {
        case AdParams::AD_TYPE_SPLASH:
          target = &api.OnSplashResult;
          break;
        case AdParams::AD_TYPE_BANNER:
          target = &api.OnBannerResult;
          break;
        case AdParams::AD_TYPE_INTERSTITIAL:
          target = &api.OnIntersResult;
          break;
        case AdParams::AD_TYPE_VIDEO:
          target = &api.OnVideoResult;
          break;
        case AdParams::AD_TYPE_NATIVEBIG:
          target = &api.OnNativeResult;
          break;
        case AdParams::AD_TYPE_FLOAT_ICON:
          target = &api.OnFloatIconResult;
          break;
        default:
          break;
      }
      if (target && *target) {
        AdResultAction handler = *target;  // the handler may replace itself
        handler(*params);
      }
      break;
    }
    case FromAndroid::ThirdResult:
      if (api.OnThirdPartyResult) api.OnThirdPartyResult(msg);
      break;
    default:
      break;
  }
}

// One rewarded (or hidden) video from its show call to its close.
struct PellSDKManager::VideoSession {
  bool touchesTimeScale = false;
  bool holdsTimeScale = false;  // set to 0 by this video and not given back yet
  // The scale to give back; it has meaning while holdsTimeScale is set.
  float timeScaleBefore = 1;
  // Set once success or fail has been chosen, or when a newer video takes over. The result handler
  // and the timeout both check it, so at most one of them calls the game.
  bool outcomeDone = false;
  // Kept apart from outcomeDone because the close status and the result are separate messages and
  // may come in either order.
  bool closed = false;
  // Dispatcher id of the pending timeout; 0 means none is pending.
  int timeoutTimer = 0;

  void CancelTimeout() {
    // The exchange zeroes the id as it reads it, so a second call does nothing and cannot cancel
    // the same id twice.
    if (timeoutTimer) Platform::Dispatcher().Cancel(std::exchange(timeoutTimer, 0));
  }

  void Restore() {
    // Several paths call this for one video, and the flag lets just the first one act. If the
    // scale was 0.5, the result sets it back to 0.5; should the game then pause at 0, the later
    // close status leaves that 0 alone.
    if (!holdsTimeScale) return;
    holdsTimeScale = false;
    Platform::Device().SetTimeScale(timeScaleBefore);
  }
};

PellSDKManager::PellSDKManager(HostActivity* host) : host_(host) {
  // The lambda holds a raw pointer to this manager, so the destructor has to clear the receiver.
  // The manager itself can be neither copied nor moved, which keeps the pointer right.
  if (host_) host_->SetReceiver([this](const std::string& message) { receiver_.recieveMessageFromAndroid(message); });
  WatchBackKey();
}

void PellSDKManager::WatchBackKey() {
  // A delay of zero fires once, and its task arms the next one, so one watch is pending at a time.
  // Unscaled time keeps the back key working while a rewarded video holds the time scale at 0.
  backKeyWatch_ = Platform::Dispatcher().Delay(0, DelayClock::Unscaled, [this] {
    // This timer has just fired, so its id is spent. It is cleared before Exit runs, and arming
    // again stores the new id.
    backKeyWatch_ = 0;
    if (Platform::Device().BackKeyDown()) Exit();
    WatchBackKey();
  });
}

PellSDKManager::~PellSDKManager() {
  // The pending task captures this manager and would run on a destroyed object if it stayed
  // queued. The same holds for the receiver cleared next.
  if (backKeyWatch_) Platform::Dispatcher().Cancel(backKeyWatch_);
  if (host_) host_->SetReceiver(nullptr);
  // A video still playing must not leave the game frozen.
  if (video_) {
    video_->CancelTimeout();
    video_->Restore();
  }
  // The bridge lives as long as the game: once it goes, so does the application.
  Platform::Device().Quit();
}

PellSDKInterface& PellSDKManager::Interface() {
  // The channel type is read once, when the interface is made; changing the setting later has no
  // effect on this manager.
  if (!_interface) {
    switch (GameSetting::Instance().appChannelType) {
      case ChannelType::NoAd:
        _interface = std::make_unique<PellSDKInterfaceNoAd>(IsLogin);
        break;
      case ChannelType::TiKTok:
        Platform::Warning("[PellSDKManager] the mini-game bridge is not part of this build; the host bridge is used");
        _interface = std::make_unique<PellSDKInterfaceAndroid>(host_);
        break;
      default:
        _interface = std::make_unique<PellSDKInterfaceAndroid>(host_);
        break;
    }
  }
  // Logged on every call, not just at creation, so one request that asks for the interface several
  // times writes several lines.
  Platform::Info(std::string("PellSDKInterface:") + _interface->TypeName());
  return *_interface;
}

void PellSDKManager::Login() {
  Platform::Info(eng::Format("PellSDKManager version:{0}", kVersion));
  // The flag turns true when the host's LoginSuccess message arrives, not here, so a second call
  // before that answer reaches the interface again.
  if (IsLogin) {
    Platform::Info("玩家已经登录");
    return;
  }
  Interface().Login();
}

void PellSDKManager::LogOut() {
  // The flag stays true until the host reports LogOut, so the game should wait for OnLoginOut
  // rather than take this return as the end of the login.
  if (IsLogin) Interface().Logout();
}

void PellSDKManager::SwitchAccount() {
  if (IsLogin)
    Interface().switchAccount();
  else
    Platform::Info("玩家未登录，请直接登录账号，无需切换账号");
}

void PellSDKManager::submitExtraData(const PELLUserExtraData& data) { Interface().submitExtraData(data); }
void PellSDKManager::Exit() { Interface().Exit(); }

void PellSDKManager::ShowSplash(Action onAdShowSuccess, Action onAdShowFailed, Action onAdClicked, Action OnAdClosed) {
  PellSDKInterface& api = Interface();
  // The slot is filled before the call, so a host that answers inside ShowSplash already finds
  // this request's callbacks. The banner keeps the same order.
  api.OnSplashResult = StatusMapping(true, onAdShowSuccess, onAdShowFailed, onAdClicked, OnAdClosed);
  api.ShowSplash();
}

void PellSDKManager::ShowBanner(const std::string& msg, Action onAdShowSuccess, Action onAdShowFailed,
                                Action onAdClicked, Action OnAdClosed) {
  PellSDKInterface& api = Interface();
  api.OnBannerResult = StatusMapping(true, onAdShowSuccess, onAdShowFailed, onAdClicked, OnAdClosed);
  api.ShowBanner(msg);
}

void PellSDKManager::HidenBanner() { Interface().HideBanner(); }
bool PellSDKManager::IsInterFlag() { return Interface().getIntersFlag(); }
bool PellSDKManager::IsVideoFlag() { return Interface().getVideoFlag(); }
bool PellSDKManager::IsHiddenVideoFlag() { return Interface().getHiddenVideoFlag(); }
bool PellSDKManager::IsBigNativeFlag() { return Interface().getBigNativeFlag(); }
bool PellSDKManager::getFloatIconFlag() { return Interface().getFloatIconFlag(); }
bool PellSDKManager::getNativeLucencyFlag() { return Interface().getNativeLucencyFlag(); }

void PellSDKManager::ShowInters(Action onAdShowSuccess, Action onAdShowFailed, Action onAdClicked, Action OnAdClosed) {
  Interface().OnIntersResult = StatusMapping(false, onAdShowSuccess, onAdShowFailed, onAdClicked, OnAdClosed);
  // When no ad is ready the host is not asked, and onAdShowFailed runs before this method returns.
  // Callers must expect that callback during the call itself. The native and icon methods work the
  // same way.
  if (IsInterFlag())
    Interface().ShowInters();
  else
    Run(onAdShowFailed);
}

void PellSDKManager::ShowBigNative(Action onAdShowSuccess, Action onAdShowFailed, Action onAdClicked,
                                   Action OnAdClosed) {
  Interface().OnNativeResult = StatusMapping(false, onAdShowSuccess, onAdShowFailed, onAdClicked, OnAdClosed);
  if (IsBigNativeFlag())
    Interface().showBigNative();
  else
    Run(onAdShowFailed);
}

void PellSDKManager::HidenBigNative() { Interface().hideBigNative(); }

void PellSDKManager::ShowFloatIcon(float x, float y, Action onAdShowSuccess, Action onAdShowFailed, Action onAdClicked,
                                   Action OnAdClosed) {
  Interface().OnFloatIconResult = StatusMapping(false, onAdShowSuccess, onAdShowFailed, onAdClicked, OnAdClosed);
  if (getFloatIconFlag())
    Interface().ShowFloatIcon(x, y);
  else
    Run(onAdShowFailed);
}

void PellSDKManager::HidenFloatIcon() { Interface().HideFloatIcon(); }

void PellSDKManager::ShowNativeLucency(float x, float y, Action onAdShowSuccess, Action onAdShowFailed,
                                       Action onAdClicked, Action OnAdClosed) {
  Interface().OnNativeLucencyResult = StatusMapping(false, onAdShowSuccess, onAdShowFailed, onAdClicked, OnAdClosed);
  if (getNativeLucencyFlag())
    Interface().ShowNativeLucency(x, y);
  else
    Run(onAdShowFailed);
}

void PellSDKManager::HideNativeLucency() { Interface().HideNativeLucency(); }

void PellSDKManager::ShowReward(Action success, Action fail, Action onAdShowSuccess, Action onAdShowFailed,
                                Action onAdClicked, Action OnAdClosed) {
  StartVideo(true, std::move(success), std::move(fail), std::move(onAdShowSuccess), std::move(onAdShowFailed),
             std::move(onAdClicked), std::move(OnAdClosed));
}

// Unlike ShowReward, a hidden video does not stop the time scale and starts no timeout.
void PellSDKManager::ShowHidenVideo(Action success, Action fail, Action onAdShowSuccess, Action onAdShowFailed,
                                    Action onAdClicked, Action OnAdClosed) {
  StartVideo(false, std::move(success), std::move(fail), std::move(onAdShowSuccess), std::move(onAdShowFailed),
             std::move(onAdClicked), std::move(OnAdClosed));
}

// Common path of both video kinds. It retires the previous session, installs handlers bound to the
// new one, checks that an ad is ready and then asks the host. Each handler holds its own session,
// so a late call affects the video it was made for and not the current one.
void PellSDKManager::StartVideo(bool rewarded, Action success, Action fail, Action onAdShowSuccess,
                                Action onAdShowFailed, Action onAdClicked, Action OnAdClosed) {
  auto session = std::make_shared<VideoSession>();
  session->touchesTimeScale = rewarded;
  session->timeScaleBefore = Platform::Device().GetTimeScale();
  if (video_) {
    // A video that never answered still holds the scale at 0: the value before it is the one to give back.
    if (video_->holdsTimeScale) {
      session->timeScaleBefore = video_->timeScaleBefore;
      video_->holdsTimeScale = false;
    }
    // Marks the replaced video as finished. A handler of it that is still running or kept
    // somewhere finds both flags set and calls neither its result callbacks nor its close
    // callback.
    video_->outcomeDone = video_->closed = true;
    video_->CancelTimeout();
  }
  video_ = session;

  PellSDKInterface& api = Interface();
  // The scale comes back before the game's callback runs, so a pause the callback asks for stays.
  api.OnVideoResult = [session, onAdShowSuccess, onAdShowFailed, onAdClicked, OnAdClosed](const AdParams& p) {
    switch (p.adStatus) {
      case AdParams::AD_SHOW_SUCCESS:
        Run(onAdShowSuccess);
        break;
      case AdParams::AD_SHOW_FAILED:
        // A failed show gives the scale back but decides no outcome. The fail callback still waits
        // for a result message or, for a rewarded video, the timeout.
        session->Restore();
        Run(onAdShowFailed);
        break;
      case AdParams::AD_CLICK:
        Run(onAdClicked);
        break;
      case AdParams::AD_CLOSE:
        // A repeated close status stops here, so OnAdClosed runs once per video.
        if (session->closed) break;
        session->closed = true;
        session->Restore();
        Run(OnAdClosed);
        break;
      default:
        break;
    }
  };
  api.OnRewardVideo = [session, success, fail](const std::string& code) {
    // Comes before the code is checked, so any result message lets the game run again. An unknown
    // code such as "2" then leaves the outcome open and the timeout running.
    session->Restore();
    if (code != "1" && code != "0") return;
    if (session->outcomeDone) {
      Platform::Warning("[PellSDKManager] a second video result was ignored");
      return;
    }
    // Recorded before the callback runs, so nothing that happens inside it can decide this video
    // again. If "1" arrives twice, the first runs success and the second ends in the warning
    // above.
    session->outcomeDone = true;
    session->CancelTimeout();
    Run(code == "1" ? success : fail);
  };

  const bool ready = rewarded ? IsVideoFlag() : IsHiddenVideoFlag();
  // Nothing was stopped or timed yet, so there is nothing to undo for this session. Both failure
  // callbacks run before the method returns, onAdShowFailed first. The flags are set through the
  // local session, so they land on this video even if a callback has started another.
  if (!ready) {
    Run(onAdShowFailed);
    ToastMgr::Instance().Show("暂时没有广告！");
    Run(fail);
    session->outcomeDone = session->closed = true;
    return;
  }
  if (rewarded) {
    // Stopped before the host is asked, so that a host answering inside the call restores it.
    session->holdsTimeScale = true;
    Platform::Device().SetTimeScale(0);
    // The timer holds a weak reference so that a waiting timeout does not keep a finished session
    // alive. If the session is gone by then, the task does nothing.
    std::weak_ptr<VideoSession> weak = session;
    // Real time: game time stands still while the video holds the scale at 0.
    session->timeoutTimer =
        Platform::Dispatcher().Delay(kVideoAnswerTimeoutSeconds, DelayClock::Unscaled, [weak, fail] {
          auto video = weak.lock();
          if (!video) return;
          // The timer has fired, so its id must not be cancelled later by CancelTimeout.
          video->timeoutTimer = 0;
          if (video->outcomeDone) return;
          Platform::Warning("[PellSDKManager] the rewarded video got no result in time; it counts as failed");
          // From here a late result pays nothing: a "1" arriving after 130 seconds, past the
          // 120-second limit, finds the outcome decided and is ignored. The scale is restored
          // before fail runs, so a pause requested there stays.
          video->outcomeDone = true;
          video->Restore();
          Run(fail);
        });
    // Asked last, once the handlers, the stopped scale and the timeout are all in place, because
    // the host may answer inside this call.
    Interface().ShowReward();
  } else {
    Interface().ShowHiddenVideo();
  }
}

bool PellSDKManager::VideoHoldsTimeScale() const { return video_ && video_->holdsTimeScale; }

void PellSDKManager::SetGameArchive(int id, const std::string& data, TextAction callback) {
  PellSDKInterface& api = Interface();
  // Saving, reading and clearing an archive share this one slot. A second request made before the
  // first is answered replaces its callback, so the game should wait for one answer before sending
  // the next request.
  api.OnGameArchiveResult = ArchiveMapping(std::move(callback));
  api.setGameArchive(id, data);
}

void PellSDKManager::GetGameArchive(int id, TextAction callback) {
  PellSDKInterface& api = Interface();
  api.OnGameArchiveResult = ArchiveMapping(std::move(callback));
  api.getGameArchive(id);
}

void PellSDKManager::ClearGameArchive(int id, TextAction callback) {
  PellSDKInterface& api = Interface();
  api.OnGameArchiveResult = ArchiveMapping(std::move(callback));
  api.ClearGameArchive(id);
}

void PellSDKManager::getGameObbRes(const std::string& version, TextAction callback) {
  PellSDKInterface& api = Interface();
  // The callback is stored without a mapping, so it gets the host's text as it came and may be
  // empty.
  api.OnResourceResult = std::move(callback);
  api.getGameObbRes(version);
}

void PellSDKManager::GetBlockedWords(const std::string& str, std::function<void(bool, bool)> callback) {
  PellSDKInterface& api = Interface();
  api.OnBlockedWordsResult = std::move(callback);
  api.getBlockedWords(str.empty() ? "default" : str);
}

void PellSDKManager::UmCustomeEvent(const std::string& eventId) { Interface().UmCustomEvent(eventId, ""); }

void PellSDKManager::UmCustomeEvents(const std::string& eventId, const std::string& label) {
  // Sends the label as a one-field object keyed by the event id: event "level" with label "3"
  // becomes an object whose field "level" holds the text "3".
  Json data = Json::object();
  data[eventId] = label;
  Interface().UmCustomEvent(eventId, json::Dump(data));
}

void PellSDKManager::UmCustomeEventDictionary(const std::string& eventId,
                                              const std::map<std::string, std::string>& map) {
  // Starting from an object matters for an empty map, which is then sent as an empty object and
  // not as null. Values stay text, even when they look like numbers.
  Json data = Json::object();
  for (const auto& [key, value] : map) data[key] = value;
  Interface().UmCustomEvent(eventId, json::Dump(data));
}

// This and the next two methods share one interface call and differ just in the number they pass,
// so the numbers must stay distinct and match what the host expects.
void PellSDKManager::SelectmutualPush() { Interface().CentermutualPush(2); }
void PellSDKManager::CentermutualPush() { Interface().CentermutualPush(1); }
void PellSDKManager::HiddenMutualPush() { Interface().CentermutualPush(3); }
void PellSDKManager::CrossPushAction(int type) { Interface().CrossPushAction(type); }
void PellSDKManager::showProtocol() { Interface().showProtocol(); }
void PellSDKManager::showUserAgreement() { Interface().showUserAgreement(); }
void PellSDKManager::setOpenforum() { Interface().Openforum(); }
std::int32_t PellSDKManager::RequestChannelValue() { return Interface().requestChannelValue(); }
bool PellSDKManager::isSingleGame() { return Interface().isSingleGame(); }
bool PellSDKManager::getCustomSwitch() { return Interface().getCustomSwitch(); }
std::int64_t PellSDKManager::getNewTime() { return Interface().getNewTime(); }
void PellSDKManager::OpenMoreGame() { Interface().OpenMoreGame(); }
bool PellSDKManager::isSupportExit() { return Interface().isSupportExit(); }
void PellSDKManager::setVibrator(std::int64_t milliseconds) { Interface().setVibrator(milliseconds); }
void PellSDKManager::ShowAchievementUI() { Interface().ShowAchievementUI(); }
void PellSDKManager::SetAchievementProgress(const std::string& achievementId, int progress) {
  Interface().SetAchievementProgress(achievementId, progress);
}
void PellSDKManager::HideAchievementUI() { Interface().HideAchievementUI(); }
void PellSDKManager::ShowLeaderboards() { Interface().ShowLeaderboards(); }
void PellSDKManager::SetLeaderboardsProgress(const std::string& rankingId, std::int64_t progress) {
  Interface().SetLeaderboardsProgress(rankingId, progress);
}
void PellSDKManager::HideLeaderboards() { Interface().HideLeaderboards(); }
void PellSDKManager::Rate(const std::string& appId) { Interface().Rate(appId); }
void PellSDKManager::CopyCommentContent() { Interface().CopyCommentContent(); }
void PellSDKManager::GameCenter() { Interface().GameCenter(); }
// The callback is moved on to the interface and the manager keeps no copy, as with the other calls
// here that take callbacks.
void PellSDKManager::CreateShortcut(Action callback) { Interface().CreateShortcut(std::move(callback)); }
void PellSDKManager::FollowUserProfile(Action callback) { Interface().FollowUserProfile(std::move(callback)); }
void PellSDKManager::showGridGame(int type, int sizeType, float top, float left, Action show, Action close,
                                  Action error, Action click) {
  Interface().showGridGame(type, sizeType, top, left, std::move(show), std::move(close), std::move(error),
                           std::move(click));
}
void PellSDKManager::hideGridGame(int type) { Interface().hideGridGame(type); }
// Width and height come straight from the device, so asking for them neither creates the interface
// nor needs a host.
int PellSDKManager::getWidth() const { return Platform::Device().ScreenWidth(); }
int PellSDKManager::getHeight() const { return Platform::Device().ScreenHeight(); }

}  // namespace quorlo
