#pragma once
// The server-info service: the server time and the client's address, found by trying an ordered list
// of endpoints until one answers. Every address is configuration; an endpoint without one fails and
// the next is tried.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/SdkTypes.h"

namespace quorlo {

struct ServerInfo {
  std::string clientIp;
  std::int64_t serverTimeMillis = 0;
  std::int64_t serverTimeSeconds = 0;
};

struct MiniServerInfoResult {
  bool succeed = false;
  std::int32_t code = 0;
  std::string codeMsg;
  std::optional<ServerInfo> data;
  static MiniServerInfoResult FromJson(std::string_view text);
};

struct AppServerInfoResult {
  std::int32_t code = 0;
  std::string msg;
  std::string detail;
  std::optional<ServerInfo> data;
  static AppServerInfoResult FromJson(std::string_view text);
};

// Base addresses (scheme, host and port) of the services; the paths are fixed.
struct HttpApiEndpoints {
  // Public web sites whose "Date" header gives the time in overseas builds, tried in order.
  std::vector<std::string> overseasSites;
  std::string miniGameBase;      // + "/api/game_content/server_info"
  std::string platformUserBase;  // + "/inner/user/server_info"
  std::string platformInfoBase;  // + "/info"
  std::string ipLookupBase;      // + "/json?ip=..."

  // Reads "overseasSites", "miniGameBase", "platformUserBase", "platformInfoBase", "ipLookupBase".
  static std::optional<HttpApiEndpoints> FromJson(std::string_view text);
  static std::optional<HttpApiEndpoints> FromObject(const Json& object);
};

class HttpApi {
 public:
  static constexpr std::string_view kMiniGamePath = "/api/game_content/server_info";
  static constexpr std::string_view kPlatformUserPath = "/inner/user/server_info";
  static constexpr std::string_view kPlatformInfoPath = "/info";
  static constexpr std::string_view kIpLookupPath = "/json";

  static inline bool hasCacheIp = false;
  static inline std::string ip;

  static void SetEndpoints(HttpApiEndpoints endpoints);
  static const HttpApiEndpoints& Endpoints();
  // Forgets the cached address (tests, a new run).
  static void ResetCache();

  static void GetServerInfo(std::function<void(const ServerInfo&)> success, TextAction fail);
  static void GetNTP(std::function<void(std::int64_t)> success, TextAction fail);
  static void GetIp(TextAction success, TextAction fail);

  // The area of the client address. `getIp` and `httpGet` are the asking adapter's own operations.
  using GetIpFn = std::function<void(TextAction, TextAction)>;
  using HttpGetFn = std::function<void(const std::string&, std::function<void(const HttpGetSuccessResult&)>, TextAction,
                                       const HeaderMap&, int)>;
  static void GetArea(bool isSeaApp, const GetIpFn& getIp, const HttpGetFn& httpGet,
                      std::function<void(const AreaData&)> success, TextAction fail);

  // Seconds since 1970-01-01 UTC of an HTTP date ("Sun, 06 Nov 1994 08:49:37 GMT"); absent when
  // the text is not one.
  static std::optional<std::int64_t> ParseHttpDate(std::string_view text);
  // The "address|seconds" form of the platform info endpoint; absent without the separator or with
  // a number that does not parse.
  static std::optional<ServerInfo> ParsePlatformInfo(std::string_view body);
};

}  // namespace quorlo
