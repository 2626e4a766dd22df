/*
 * Plain value types that carry requests and answers between game code and the SDK operations; the
 * few methods here only interpret fields already filled in. Answers signal their outcome in
 * different ways: a `success` flag with an error beside it, a `ret` text, or an HTTP status
 * number. Callers therefore have to test the signal of the record they hold before they read its
 * payload. Text parsing and the facade call are only declared here, so this header needs nothing
 * from the facade.
 */
#pragma once
// Enumerations, records and callback shapes that the SDK operations exchange.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "sdk/SdkText.h"

namespace quorlo {

using Action = std::function<void()>;
using TextAction = std::function<void(const std::string&)>;

enum class BannerType : int { Bottom = 0, Top = 1 };
enum class DeviceType : int { UnKnown = 0, Window = 1, Android = 2, Ios = 3, Mac = 4, Devtools = 5 };
// Zero is WIFI here, so a value-initialised NetworkType reads as a real connection; in DeviceType
// zero is UnKnown. The leading underscores are there because an identifier cannot begin with a
// digit.
enum class NetworkType : int { WIFI = 0, _5G = 1, _4G = 2, _3G = 3, _2G = 4, NO = 5, UnKnown = 6 };
enum class PatchAdType : int { Center = 0, Bottom = 1, Custom = 2 };
enum class RankType : int { Month = 0, Week = 1 };
enum class SdkType : int { None = 0, Pell = 1, Google = 2, IOS = 3, ByteDance = 4, WeChat = 5, ByteDanceIOS = 6 };
// The nine values run row by row from the upper left, so value / 3 is the row and value % 3 the
// column: MiddleRight is 1 * 3 + 2 = 5. Reordering them would break that arithmetic.
enum class PivotType : int {
  UpperLeft = 0,
  UpperCenter = 1,
  UpperRight = 2,
  MiddleLeft = 3,
  MiddleCenter = 4,
  MiddleRight = 5,
  BottomLeft = 6,
  BottomCenter = 7,
  BottomRight = 8,
};
enum class CallBackCode : int { IntersOnClose = 0 };

// Scoped enums do not turn into integers by themselves, so overload resolution picks the text by
// enum type, and the number needs an explicit cast.
std::string ToString(BannerType type);
std::string ToString(DeviceType type);
std::string ToString(NetworkType type);

struct DeviceInfo {
  std::string GAID;
};

struct AreaData {
  std::string country, short_name, province, city, area, isp, net, ip;
  std::int64_t code = 0;
  std::string desc;
  // Fields missing or of another type keep their defaults; absent when the text is no JSON object.
  static std::optional<AreaData> FromJson(std::string_view text);
  // Compares each field, so two records of the same place differ as soon as `ip` or `desc` does.
  friend bool operator==(const AreaData&, const AreaData&) = default;
};

struct VideoRankItem {
  std::string videoId, diggCount, coverUrl, source, userName;
  std::int32_t rank = 0;
  std::string videoTag;
  // Opens this video through the facade.
  void NavigateToVideoView(Action success, Action fail, Action complete) const;
};

struct VideoRankRsp {
  std::int32_t code = 0;
  std::string codeMsg;
  // An absent list and an empty one are different states here; GetRankData answers an empty vector
  // for both.
  std::optional<std::vector<VideoRankItem>> data;
  // Answers a copy, so changes to the returned vector do not reach `data`, and a caller that reads
  // it repeatedly should keep the result.
  std::vector<VideoRankItem> GetRankData() const { return data ? *data : std::vector<VideoRankItem>{}; }
};

struct ShareAppSuccessResult {
  // Starts as an empty object rather than a JSON null, so it has the shape of an object before
  // anything is stored.
  Json Data = Json::object();
  std::string GetVideoId() const;
};

struct GameClubDataByType {
  std::int64_t dataType = 0;
  std::int64_t value = 0;
};
// One entry of a club-data request: the data type and its key text.
struct GameClubDataRequest {
  std::int64_t dataType = 0;
  std::string key;
};

// RankingInfo below is an alias of this struct, so the two names are one type and cannot be told
// apart by overloads.
struct RankData {
  std::string rankId;
  std::int32_t rankCategory = 0;
  std::string groupId;
  std::int32_t maxRank = 0;
};
using RankingInfo = RankData;
struct UpScore {
  std::string rankId;
  std::int32_t rankCategory = 0;
  std::string groupId;
  std::int64_t score = 0;
  std::string extra;
};
struct RankResponseInfo {
  std::string userId;
  std::int64_t score = 0;
  std::string rankId;
  std::string extra;
};
struct ImRankData {
  std::int32_t dataType = 0;
  std::int64_t value = 0;
  std::int32_t priority = 0;
  std::string zoneId;
  std::string extra;
};
struct ImRankListInfo {
  std::string rankType;
  std::int32_t dataType = 0;
  std::string relationType;
  std::string suffix;
  std::string rankTitle;
  std::string zoneId;
};
struct ShareTaskDetailInfo {
  std::string uid;
  std::string ext;
};
struct MPushContent {
  std::string name, icon, content_id;
};
struct MPushReqItemsData {
  std::vector<MPushContent> contents;
};
struct MPushReqItemsRsp {
  bool success = false;
  MPushReqItemsData result;
  std::string err;
};
struct MPushClickItemRsp {
  bool success = false;
  std::string err;
};

class IWeChatClubButton {
 public:
  virtual ~IWeChatClubButton() = default;
  virtual void Hide() = 0;
  virtual void Show() = 0;
  // An ordinary call, apart from the C++ destructor: it does not by itself free the object.
  virtual void Destroy() = 0;
};

// The club button of channels without one: every operation does nothing.
class SimpleWeChatClubButton final : public IWeChatClubButton {
 public:
  void Hide() override {}
  void Show() override {}
  void Destroy() override {}
  // Not part of IWeChatClubButton, so it can be called only through the concrete type.
  void SetShareStyle() {}
};

using HeaderMap = std::map<std::string, std::string>;

struct HttpGetSuccessResult {
  std::string Data;
  HeaderMap Header;
  std::int64_t StatusCode = 0;
};
struct HttpPostSuccessResult {
  std::string Data;
  HeaderMap Header;
  std::int64_t StateCode = 0;
};

struct CloudArchiveGetDateResult {
  std::string Key;
  std::int64_t Version = 0;
  std::string Content;
};
struct ArchiveKeyInfo {
  std::string key;
  std::int64_t version = 0;
  // Key and version both count: the same key at version 1 and at version 2 is not equal.
  friend bool operator==(const ArchiveKeyInfo&, const ArchiveKeyInfo&) = default;
};
struct CloudArchiveGetKeysResult {
  std::vector<ArchiveKeyInfo> KeyVersion;
};

// A platform answer: `ret` is "ok" on success.
struct QRsp {
  std::string ret;
  std::string error;
  // An exact, case-sensitive match: "OK" fails, and so does a default-constructed answer whose
  // `ret` was not set.
  bool IsOK() const { return ret == "ok"; }
};
using InitSdkRsp = QRsp;

struct QlinkApiResponse {
  HttpPostSuccessResult HttpResponse;
  // Refers into this response, so the reference must not outlive it.
  const std::string& BodyString() const { return HttpResponse.Data; }
  std::int64_t StateCode() const { return HttpResponse.StateCode; }
  // Only 200 counts: 201 or 204 is no success, nor is the 0 of a response that was not filled in.
  bool IsSuccess() const { return HttpResponse.StateCode == 200; }
  // The body as JSON when the answer succeeded and parses.
  std::optional<Json> Body() const;
};

// Platform user records and addresses of the platform clients.
namespace Qlink::Model {
struct User {
  std::int64_t last_login_time = 0;
  std::int64_t user_id = 0;
  std::string name;
  std::string token;
};
struct Account {};
}  // namespace Qlink::Model

struct QlinkAddress {
  std::string ServiceBaseAddress;
  std::string UserApiBaseAddress;
  std::string ToolsApiBaseAddress;
};
struct QlinkSetting {
  QlinkAddress DevelopmentAddress;
  QlinkAddress ReleaseAddress;
  bool Development = false;
};

// Answer records of web mini-game bridges.
struct HttpGetRspSuccessResult {
  std::string data;
  HeaderMap header;
  std::int64_t statusCode = 0;
};
struct HttpGetRspErrResult {
  std::string errMsg;
  // The underscore is needed because `errno` is a macro of the C library.
  std::int64_t errno_ = 0;  // "errno" on the wire
};
// Both halves exist whatever the outcome, and an unfilled half reads as empty texts and zeros.
// Check `success` first; it starts as false.
struct HttpGetRsp {
  bool success = false;
  HttpGetRspSuccessResult successResult;
  HttpGetRspErrResult errResult;
};
struct HttpPostRspSuccessData {
  std::string data;
  HeaderMap header;
  std::int64_t statusCode = 0;
};
struct HttpPostRspErrData {
  std::string errMsg;
  std::int64_t errno_ = 0;  // "errno" on the wire
};
struct HttpPostRsp {
  bool success = false;
  HttpPostRspSuccessData succesResult;
  HttpPostRspErrData errResult;
};
struct GetCloudArchiveDataRspData {
  std::string key;
  std::int64_t version = 0;
  std::string content;
};
struct GetCloudArchiveDataRsp {
  bool success = false;
  std::string err;
  GetCloudArchiveDataRspData data;
};
struct GetCloudArchiveKeysRsp {
  bool success = false;
  std::string err;
  // The same entry type as in CloudArchiveGetKeysResult, so a list passes from one to the other
  // without converting its entries.
  std::vector<ArchiveKeyInfo> keys;
};

}  // namespace quorlo
