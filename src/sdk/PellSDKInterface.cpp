/*
 * Carries out the bridge operations that need more than one line, for both variants. On the
 * Android side everything goes through Ask, which guards the host call and supplies a fallback;
 * operations without an answer are first packed as a code and a text by SendMessageToAndroid. The
 * no-ad side calls no host: it updates the shared login flag, runs the callbacks itself or logs
 * that an operation is missing.
 */
#include "sdk/PellSDKInterface.h"

#include <exception>

#include "engine/Format.h"
#include "sdk/HostActivity.h"
#include "sdk/Platform.h"

namespace quorlo {

GameSetting& GameSetting::Instance() {
  static GameSetting setting;
  return setting;
}

// The host is outside code: whatever it throws is logged here and goes no further.
template <class T, class F>
T PellSDKInterfaceAndroid::Ask(const char* method, T fallback, F call) {
  // T is deduced from the fallback, so the type of the fallback decides the type of the answer.
  // Without a host the call is never made, and the caller cannot tell the fallback from a real
  // answer except by the log.
  if (!jo) {
    Platform::Error(std::string("[PellSDKInterfaceAndroid] no host activity for ") + method);
    return fallback;
  }
  try {
    return call(*jo);
  } catch (const std::exception& e) {
    Platform::Error(std::string("[PellSDKInterfaceAndroid] host call ") + method + " failed: " + e.what());
  } catch (...) {
    // Catches what does not derive from std::exception and so has no message to log.
    Platform::Error(std::string("[PellSDKInterfaceAndroid] host call ") + method + " failed");
  }
  return fallback;
}

void PellSDKInterfaceAndroid::SendMessageToAndroid(ToAndroid code, const std::string& text) {
  // Ask has to return something, so the lambda answers a 0 that nobody reads. The name given here
  // serves the log lines only.
  Ask("ReciveMessageFromVantor", 0, [&](HostActivity& host) {
    host.ReciveMessageFromVantor(static_cast<int>(code), text);
    return 0;
  });
}

void PellSDKInterfaceAndroid::submitExtraData(const PELLUserExtraData& userExtraData) {
  SendMessageToAndroid(ToAndroid::submitExtraData, json::Dump(userExtraData.ToJson()));
}

bool PellSDKInterfaceAndroid::getIntersFlag() {
  // For this and the other flags a missing or failing host reads as false, so an ad is taken as
  // not ready.
  return Ask("getIntersFlag", false, [](HostActivity& h) { return h.getIntersFlag(); });
}
bool PellSDKInterfaceAndroid::getVideoFlag() {
  return Ask("getVideoFlag", false, [](HostActivity& h) { return h.getVideoFlag(); });
}
bool PellSDKInterfaceAndroid::getHiddenVideoFlag() {
  return Ask("getHiddenVideoFlag", false, [](HostActivity& h) { return h.getHiddenVideoFlag(); });
}
bool PellSDKInterfaceAndroid::getBigNativeFlag() {
  return Ask("getBigNativeFlag", false, [](HostActivity& h) { return h.getBigNativeFlag(); });
}
bool PellSDKInterfaceAndroid::getFloatIconFlag() {
  return Ask("getFloatIconFlag", false, [](HostActivity& h) { return h.getFloatIconFlag(); });
}
bool PellSDKInterfaceAndroid::getNativeLucencyFlag() {
  return Ask("getNativeLucencyFlag", false, [](HostActivity& h) { return h.getNativeLucencyFlag(); });
}
bool PellSDKInterfaceAndroid::isSingleGame() {
  return Ask("isSingleGame", false, [](HostActivity& h) { return h.isSingleGame(); });
}
bool PellSDKInterfaceAndroid::getCustomSwitch() {
  return Ask("getCustomSwitch", false, [](HostActivity& h) { return h.getCustomSwitch(); });
}
bool PellSDKInterfaceAndroid::isSupportExit() {
  return Ask("isSupportExit", false, [](HostActivity& h) { return h.isSupportExit(); });
}
std::int32_t PellSDKInterfaceAndroid::requestChannelValue() {
  // The fallback is -1, which differs from the 0 that the no-ad variant answers.
  return Ask("requestChannelValue", std::int32_t{-1}, [](HostActivity& h) { return h.requestChannelValue(); });
}
std::int64_t PellSDKInterfaceAndroid::getNewTime() {
  // The fallback is spelled as 64-bit because a plain 0 would make T an int and narrow the host's
  // time.
  return Ask("getNewTime", std::int64_t{0}, [](HostActivity& h) { return h.getNewTime(); });
}

void PellSDKInterfaceAndroid::ShowFloatIcon(float posx, float posy) {
  SendMessageToAndroid(ToAndroid::ShowFloatIcon,
                       json::Dump(Json{{"PosX", json::FloatValue(posx)}, {"PosY", json::FloatValue(posy)}}));
}

void PellSDKInterfaceAndroid::ShowNativeLucency(float posx, float posy) {
  SendMessageToAndroid(ToAndroid::ShowNativeLucency,
                       json::Dump(Json{{"PosX", json::FloatValue(posx)}, {"PosY", json::FloatValue(posy)}}));
}

void PellSDKInterfaceAndroid::CentermutualPush(int valueType) {
  SendMessageToAndroid(ToAndroid::SelectmutualPush, std::to_string(valueType));
}

void PellSDKInterfaceAndroid::CrossPushAction(int type) {
  SendMessageToAndroid(ToAndroid::SelectCrossPush, std::to_string(type));
}

void PellSDKInterfaceAndroid::setGameArchive(int gameArchiveVersion, const std::string& data) {
  // The version comes first and contains no underscore, so the first "_" ends it even when the
  // data has more of them: version 3 with "a_b" is sent as "3_a_b".
  SendMessageToAndroid(ToAndroid::setGameArchive, std::to_string(gameArchiveVersion) + "_" + data);
}

void PellSDKInterfaceAndroid::getGameArchive(int gameArchiveVersion) {
  SendMessageToAndroid(ToAndroid::getGameArchive, std::to_string(gameArchiveVersion));
}

void PellSDKInterfaceAndroid::ClearGameArchive(int gameArchiveVersion) {
  SendMessageToAndroid(ToAndroid::ClearGameArchive, std::to_string(gameArchiveVersion));
}

void PellSDKInterfaceAndroid::UmCustomEvent(const std::string& eventId, const std::string& eventData) {
  Json message = Json::object();
  message["eventId"] = eventId;
  // Empty data leaves the "data" field out altogether instead of sending an empty text.
  if (!eventData.empty()) {
    if (auto data = json::Parse(eventData)) {
      // Data that parses is nested as a JSON value, not as a quoted text: {"level":3} arrives as
      // an object under "data".
      message["data"] = std::move(*data);
    } else {
      // Sent as text rather than lost.
      Platform::Warning("[PellSDKInterfaceAndroid] UmCustomEvent data is not JSON: " + text::Shorten(eventData, 64));
      message["data"] = eventData;
    }
  }
  SendMessageToAndroid(ToAndroid::UmCustomEvent, json::Dump(message));
}

void PellSDKInterfaceAndroid::UmRegisterEvent(const std::string& eventdata) {
  // Passed on as it is, without the JSON check that UmCustomEvent makes.
  SendMessageToAndroid(ToAndroid::UmRegisterEvent, eventdata);
}

void PellSDKInterfaceAndroid::setVibrator(std::int64_t vibratorTime) {
  SendMessageToAndroid(ToAndroid::setVibrator, std::to_string(vibratorTime));
}

void PellSDKInterfaceNoAd::Login() {
  Platform::Info("登录");
  // The flag changes before the callback runs, so a handler that reads it already sees the player
  // logged in. Logout keeps the same order.
  isLogin_ = true;
  if (OnLoginSuccess) OnLoginSuccess("");
}

void PellSDKInterfaceNoAd::Logout() {
  Platform::Info("登出");
  isLogin_ = false;
  if (OnLoginOut) OnLoginOut();
}

void PellSDKInterfaceNoAd::ShowReward() {
  // The reward is given inside this call, so the caller must have set OnRewardVideo and its own
  // state before asking for the video.
  if (OnRewardVideo) OnRewardVideo("1");
}

void PellSDKInterfaceNoAd::submitExtraData(const PELLUserExtraData& userExtraData) {
  // The mask is put on a copy; the caller's data keeps the full identifier.
  PELLUserExtraData shown = userExtraData;
  shown.roleID = text::MaskId(shown.roleID);  // the device's identifier
  Platform::Info("提交游戏中角色数据：" + json::Dump(shown.ToJson()));
}

void PellSDKInterfaceNoAd::CrossPushAction(int) { Platform::Error("[PellSDKInterfaceNoAd] CrossPushAction 未实现"); }

std::int64_t PellSDKInterfaceNoAd::getNewTime() {
  Platform::Error("[PellSDKInterfaceNoAd] getNewTime 未实现");
  return 0;
}

}  // namespace quorlo
