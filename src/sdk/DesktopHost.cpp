/*
 * Plays the phone application's part for the desktop game. Codes from the game enter through
 * ReciveMessageFromVantor, and the answers leave as JSON through Post, which queues them on the
 * dispatcher for the receiver. StartAd and EndAd share ad_, which is set exactly while a simulated
 * advertisement runs, so there is one at a time. Analytics bypass the receiver and go straight to
 * a file. Queued actions hold a weak reference to alive_, because they can outlast the host.
 */
#include "sdk/DesktopHost.h"

#include <chrono>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/Format.h"
#include "sdk/PellSDKInterface.h"
#include "sdk/PellTypes.h"
#include "sdk/SdkText.h"

namespace quorlo {
namespace {

// A missing file gives an empty text, which FromJson turns into the defaults without a warning.
std::string ReadFile(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return "";
  // A file of exactly 65536 bytes is still read; one byte more is refused. A failed size query
  // also ends here.
  if (std::filesystem::file_size(file, ec) > DesktopHost::kMaxSettingsBytes || ec) {
    Platform::Warning("[DesktopHost] the host settings file is too large; defaults are used");
    return "";
  }
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const char* AdName(int adType) { return adType == AdParams::AD_TYPE_VIDEO ? "rewarded video" : "interstitial"; }

}  // namespace

// Defined ahead of the constructors and destructor, since unique_ptr needs the complete type to
// delete it. A timer of 0 means there is nothing to cancel.
struct DesktopHost::Ad {
  int adType = 0;
  int timer = 0;
};

DesktopHostSettings DesktopHostSettings::FromJson(std::string_view text) {
  DesktopHostSettings s;
  auto parsed = json::Parse(text);
  if (!parsed || !parsed->is_object()) {
    if (!text.empty()) Platform::Warning("[DesktopHost] the host settings are not a JSON object; defaults are used");
    return s;
  }
  const Json& o = *parsed;
  auto flag = [&](const char* key, bool& field) {
    if (auto b = json::GetBool(o, key)) field = *b;
  };
  flag("intersFlag", s.intersFlag);
  flag("videoFlag", s.videoFlag);
  flag("hiddenVideoFlag", s.hiddenVideoFlag);
  flag("bigNativeFlag", s.bigNativeFlag);
  flag("floatIconFlag", s.floatIconFlag);
  flag("nativeLucencyFlag", s.nativeLucencyFlag);
  flag("supportExit", s.supportExit);
  flag("singleGame", s.singleGame);
  flag("customSwitch", s.customSwitch);
  // The range is checked on the 64-bit number, before the cast could change it. A value of 100001
  // is ignored and the default 1000 stays.
  if (auto n = json::GetInt64(o, "channelValue"); n && *n >= -1 && *n <= 100000)
    s.channelValue = static_cast<std::int32_t>(*n);
  if (auto it = o.find("adSeconds"); it != o.end() && it->is_number()) {
    const double seconds = it->get<double>();
    // Both ends are allowed; 61 or -1 leaves the default of 3 seconds.
    if (seconds >= 0 && seconds <= 60) s.adSeconds = static_cast<float>(seconds);
  }
  return s;
}

// The folder is copied, not moved, because ReadFile needs it too and the order in which arguments
// are evaluated is not fixed.
DesktopHost::DesktopHost(std::filesystem::path dataFolder, IDispatcher& dispatcher)
    : DesktopHost(DesktopHostSettings::FromJson(ReadFile(dataFolder / kSettingsFile)), dataFolder, dispatcher) {}

DesktopHost::DesktopHost(DesktopHostSettings settings, std::filesystem::path dataFolder, IDispatcher& dispatcher)
    : settings_(settings), folder_(std::move(dataFolder)), dispatcher_(dispatcher) {}

DesktopHost::~DesktopHost() {
  if (ad_) dispatcher_.Cancel(ad_->timer);
}

std::int64_t DesktopHost::getNewTime() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

void DesktopHost::SetReceiver(Receiver receiver) {
  // Worked out before the move below empties the argument. Replacing one receiver with another
  // sends no second ready message; clearing it and setting a new one does.
  const bool connecting = !receiver_ && receiver;
  receiver_ = std::move(receiver);
  // A phone host reports its SDK ready once the game is up.
  if (connecting) Post(json::Dump(Json{{"type", static_cast<int>(FromAndroid::InitSDKSuccessful)}, {"msg", ""}}));
}

// Messages arrive from the frame loop, as a phone host's do.
void DesktopHost::Post(std::string message) {
  std::weak_ptr<bool> alive = alive_;
  dispatcher_.Post([this, alive, message = std::move(message)] {
    // The weak reference expires with the host, so this test must come before any member is
    // touched. A message without a receiver at this moment is dropped.
    if (alive.expired() || !receiver_) return;
    // The copy keeps the function alive if the receiver calls SetReceiver while it runs.
    Receiver receiver = receiver_;
    receiver(message);
  });
}

void DesktopHost::PostAdStatus(int adType, int adStatus, const std::string& error) {
  Json status{{"adType", std::to_string(adType)}, {"adStatus", std::to_string(adStatus)}};
  if (!error.empty()) status["error"] = error;
  // The status is dumped to text and then placed in msg, so the receiver parses twice. The type
  // and status numbers inside it are strings as well.
  Post(json::Dump(Json{{"type", static_cast<int>(FromAndroid::onAdResult)}, {"msg", json::Dump(status)}}));
}

void DesktopHost::StartAd(int adType) {
  if (ad_) {
    Platform::Warning(
        eng::Format("[DesktopHost] a {0} was asked for while another advertisement plays", AdName(adType)));
    // The refused request gets a failure status alone, with no onResult even for a video, and the
    // running advertisement goes on.
    PostAdStatus(adType, AdParams::AD_SHOW_FAILED, "another advertisement is playing");
    return;
  }
  ad_ = std::make_unique<Ad>();
  ad_->adType = adType;
  Platform::Info(eng::Format("[DesktopHost] SIMULATED ADVERTISEMENT: a {0} plays for {1} s (no real advertisement)",
                             AdName(adType), settings_.adSeconds));
  PostAdStatus(adType, AdParams::AD_SHOW_SUCCESS);
  std::weak_ptr<bool> alive = alive_;
  // Real frame time: the rewarded video stops game time while it plays.
  ad_->timer = dispatcher_.Delay(settings_.adSeconds, DelayClock::Unscaled, [this, alive] {
    if (!alive.expired() && ad_) {
      // The delay has already fired, so EndAd must not cancel it.
      ad_->timer = 0;
      EndAd(true);
    }
  });
}

void DesktopHost::EndAd(bool watched) {
  if (!ad_) return;
  // Saved because the reset below destroys the Ad.
  const int adType = ad_->adType;
  if (ad_->timer) dispatcher_.Cancel(ad_->timer);
  ad_.reset();
  Platform::Info(eng::Format("[DesktopHost] SIMULATED ADVERTISEMENT: the {0} {1}", AdName(adType),
                             watched ? "ended" : "was skipped"));
  // Posted before the close status, so the result of a video is queued first. An interstitial
  // sends just the close status, whether finished or skipped.
  if (adType == AdParams::AD_TYPE_VIDEO)
    Post(json::Dump(Json{{"type", static_cast<int>(FromAndroid::onResult)}, {"msg", watched ? "1" : "0"}}));
  PostAdStatus(adType, AdParams::AD_CLOSE);
}

void DesktopHost::FinishAdvertisement() { EndAd(true); }
void DesktopHost::SkipAdvertisement() { EndAd(false); }

void DesktopHost::ReciveMessageFromVantor(int code, const std::string& text) {
  switch (static_cast<ToAndroid>(code)) {
    case ToAndroid::Login:
      Post(json::Dump(Json{{"type", static_cast<int>(FromAndroid::LoginSuccess)}, {"msg", ""}}));
      break;
    case ToAndroid::onLogout:
      Post(json::Dump(Json{{"type", static_cast<int>(FromAndroid::LogOut)}, {"msg", ""}}));
      break;
    case ToAndroid::ShowRewardedVideo:
      StartAd(AdParams::AD_TYPE_VIDEO);
      break;
    case ToAndroid::ShowInterVideo:
      StartAd(AdParams::AD_TYPE_INTERSTITIAL);
      break;
    case ToAndroid::BannerAD:
      Platform::Info("[DesktopHost] SIMULATED ADVERTISEMENT: banner shown at position " + text::Shorten(text, 16));
      // A banner does not touch ad_, so it can be shown while an advertisement plays.
      PostAdStatus(AdParams::AD_TYPE_BANNER, AdParams::AD_SHOW_SUCCESS);
      break;
    case ToAndroid::HideBanner:
      Platform::Info("[DesktopHost] SIMULATED ADVERTISEMENT: banner hidden");
      break;
    case ToAndroid::setUserProperty:
      AppendAnalytics("userProperty", text);
      break;
    case ToAndroid::submitExtraData:
      Platform::Info("[DesktopHost] role record received");
      break;
    case ToAndroid::Exit:
      // The phone's host leaves the game on the back key; the desktop's closes the window.
      Platform::Info("[DesktopHost] exit asked: the game closes");
      Platform::Device().Quit();
      break;
    default:
      Platform::Info(eng::Format("[DesktopHost] message {0} has nothing to do on the desktop", code));
      break;
  }
}

void DesktopHost::ReportEvent(const std::string& json) { AppendAnalytics("event", json); }

void DesktopHost::AppendAnalytics(const char* kind, const std::string& payload) {
  // An empty folder turns analytics off.
  if (folder_.empty()) return;
  Json line = Json::object();
  line["kind"] = kind;
  line["timeMs"] = getNewTime();
  // A payload such as {"a":1} is stored as an object; text that does not parse is kept as a
  // string.
  if (auto parsed = json::Parse(payload))
    line["payload"] = std::move(*parsed);
  else
    line["payload"] = payload;
  std::error_code ec;
  // An error here is not checked, as the failed open below reports it.
  std::filesystem::create_directories(folder_, ec);
  std::ofstream out(folder_ / kAnalyticsFile, std::ios::binary | std::ios::app);
  if (!out) {
    Platform::Error("[DesktopHost] can not write " + std::string(kAnalyticsFile));
    return;
  }
  out << json::Dump(line) << '\n';
}

}  // namespace quorlo
