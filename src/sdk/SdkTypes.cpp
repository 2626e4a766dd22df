/*
 * Turns SDK enums into text and gives the data types their JSON reading and forwarding methods.
 * Reading goes through the json helpers, so malformed text or a member of the wrong type leads to
 * an absent result, a default or an empty string instead of an exception.
 */
#include "sdk/SdkTypes.h"

#include "sdk/QuorloSdk.h"

namespace quorlo {

std::string ToString(BannerType type) {
  switch (type) {
    case BannerType::Bottom:
      return "Bottom";
    case BannerType::Top:
      return "Top";
  }
  // Reached by a value that matches no enumerator, such as one cast from an integer; it is written
  // as its number. Leaving out a default case lets compilers warn when a new enumerator is not
  // handled.
  return std::to_string(static_cast<int>(type));
}

std::string ToString(DeviceType type) {
  switch (type) {
    case DeviceType::UnKnown:
      return "UnKnown";
    case DeviceType::Window:
      return "Window";
    case DeviceType::Android:
      return "Android";
    case DeviceType::Ios:
      return "Ios";
    case DeviceType::Mac:
      return "Mac";
    case DeviceType::Devtools:
      return "Devtools";
  }
  return std::to_string(static_cast<int>(type));
}

std::string ToString(NetworkType type) {
  switch (type) {
    case NetworkType::WIFI:
      return "WIFI";
    case NetworkType::_5G:
      return "_5G";
    case NetworkType::_4G:
      return "_4G";
    case NetworkType::_3G:
      return "_3G";
    case NetworkType::_2G:
      return "_2G";
    case NetworkType::NO:
      return "NO";
    case NetworkType::UnKnown:
      return "UnKnown";
  }
  return std::to_string(static_cast<int>(type));
}

std::optional<AreaData> AreaData::FromJson(std::string_view text) {
  auto parsed = json::Parse(text);
  if (!parsed || !parsed->is_object()) return std::nullopt;
  const Json& o = *parsed;
  AreaData a;
  // Leaves the field at its default when the member is missing or not a string, so a partial
  // object still gives a result.
  auto read = [&](const char* key, std::string& field) {
    if (auto s = json::GetString(o, key)) field = *s;
  };
  read("country", a.country);
  read("short_name", a.short_name);
  read("province", a.province);
  read("city", a.city);
  read("area", a.area);
  read("isp", a.isp);
  read("net", a.net);
  read("ip", a.ip);
  // Accepts both 200 and "200".
  if (auto n = json::GetIntOrText(o, "code")) a.code = *n;
  read("desc", a.desc);
  return a;
}

void VideoRankItem::NavigateToVideoView(Action success, Action fail, Action complete) const {
  QuorloSdk::Instance().NavigateToVideoView(videoId, std::move(success), std::move(fail), std::move(complete));
}

// An empty result covers both a missing and a non-string member, and Data that is not an object.
std::string ShareAppSuccessResult::GetVideoId() const {
  if (auto s = json::GetString(Data, "videoId")) return *s;
  return "";
}

// Absent for a failed response, whose data is not parsed, and equally for a successful one whose
// data is not JSON or is too deep; check IsSuccess to tell them apart.
std::optional<Json> QlinkApiResponse::Body() const {
  if (!IsSuccess()) return std::nullopt;
  return json::Parse(HttpResponse.Data);
}

}  // namespace quorlo
