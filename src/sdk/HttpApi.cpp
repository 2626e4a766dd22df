/*
 * Asks servers for the time and the client's address, and looks up the area of that address.
 * GetServerInfo fills an Attempt with endpoints, TryGetServerInfo sends one request at a time, and
 * OnAnswer either finishes through Answer or moves on through TryNext. The pending request's
 * callbacks share ownership of the Attempt, which keeps it alive between frames. GetNTP and GetIp
 * are built on that chain. Addresses found on the way are kept in HttpApi::ip until ResetCache,
 * and endpoints have to be set before a lookup can succeed.
 */
#include "sdk/HttpApi.h"

#include <cmath>
#include <memory>

#include "engine/Format.h"
#include "engine/Numbers.h"
#include "sdk/Platform.h"
#include "sdk/QuorloSdk.h"
#include "sdk/SdkText.h"

namespace quorlo {
namespace {

// Selects how OnAnswer reads the reply: the "Date" header, one of two JSON shapes, or
// "address|seconds" text.
enum class EndpointKind { Overseas, MiniGame, PlatformUser, PlatformInfo };

struct Endpoint {
  EndpointKind kind;
  std::string url;  // empty when not configured
};

// The state of one lookup. `next` is the index of the endpoint to try next and only moves forward;
// lastError holds just the latest failure, the one `fail` receives.
struct Attempt {
  std::vector<Endpoint> queue;
  std::size_t next = 0;
  std::string lastError;
  std::function<void(const ServerInfo&)> success;
  TextAction fail;
};

// A function-local static is built on first use, so start-up code in other files may call this in
// any order.
HttpApiEndpoints& StoredEndpoints() {
  static HttpApiEndpoints endpoints;
  return endpoints;
}

// An empty base stays empty rather than becoming a bare path, which is how TryGetServerInfo knows
// to skip it. Trailing slashes are dropped because the paths begin with one.
std::string Join(const std::string& base, std::string_view path) {
  if (base.empty()) return "";
  std::string url = base;
  while (!url.empty() && url.back() == '/') url.pop_back();
  return url + std::string(path);
}

// Absent unless `key` holds an object. Inside that object missing fields keep their defaults, so
// an empty object still gives a ServerInfo, with times of 0.
std::optional<ServerInfo> ReadServerInfo(const Json& object, std::string_view key) {
  if (!object.is_object()) return std::nullopt;
  auto it = object.find(key);
  if (it == object.end() || !it->is_object()) return std::nullopt;
  ServerInfo info;
  if (auto s = json::GetString(*it, "clientIp")) info.clientIp = *s;
  if (auto n = json::GetInt64(*it, "serverTimeMillis")) info.serverTimeMillis = *n;
  if (auto n = json::GetInt64(*it, "serverTimeSeconds")) info.serverTimeSeconds = *n;
  return info;
}

// An empty address leaves the cache as it was, so it neither replaces a known address nor makes
// GetIp stop asking.
void Cache(const std::string& address) {
  if (address.empty()) return;
  HttpApi::hasCacheIp = true;
  HttpApi::ip = address;
}

// HTTP header names are case-insensitive, so "date" must match "Date" too.
std::optional<std::string> HeaderValue(const HeaderMap& header, std::string_view name) {
  for (const auto& [key, value] : header)
    if (text::EqualsIgnoreCase(key, name)) return value;
  return std::nullopt;
}

// Declared ahead because TryNext and TryGetServerInfo call each other.
void TryGetServerInfo(std::shared_ptr<Attempt> attempt);

void TryNext(const std::shared_ptr<Attempt>& attempt, std::string error) {
  attempt->lastError = std::move(error);
  TryGetServerInfo(attempt);
}

void Answer(const std::shared_ptr<Attempt>& attempt, const ServerInfo& info) {
  if (attempt->success) attempt->success(info);
}

// Reads the reply according to the endpoint's kind. A `break` on an empty body leads to the
// TryNext after the switch, so each path either answers or goes on to the next endpoint.
void OnAnswer(const std::shared_ptr<Attempt>& attempt, const Endpoint& endpoint, const HttpGetSuccessResult& r) {
  QuorloSdk::Log(eng::Format("TryGetServerInfo code={0}, data={1}", r.StatusCode, text::Shorten(r.Data, 64)));
  switch (endpoint.kind) {
    case EndpointKind::Overseas: {
      auto date = HeaderValue(r.Header, "Date");
      if (!date) return TryNext(attempt, "header no  key:Date");
      auto seconds = HttpApi::ParseHttpDate(*date);
      if (!seconds) return TryNext(attempt, "header Date unreadable: " + text::Shorten(*date, 48));
      // The header has whole seconds only, so 784111777 becomes 784111777000 ms. It carries no
      // client address, so nothing is cached.
      return Answer(attempt, ServerInfo{"", *seconds * 1000, *seconds});
    }
    case EndpointKind::MiniGame:
      if (r.Data.empty()) break;
      // The presence of `data` alone decides here; without it the next endpoint is tried.
      if (auto data = MiniServerInfoResult::FromJson(r.Data).data) {
        Cache(data->clientIp);
        return Answer(attempt, *data);
      }
      return TryNext(attempt, "MiniServerInfoResult.data为空");
    case EndpointKind::PlatformUser:
      if (r.Data.empty()) break;
      if (auto data = AppServerInfoResult::FromJson(r.Data).data) {
        Cache(data->clientIp);
        return Answer(attempt, *data);
      }
      return TryNext(attempt, "AppServerInfoResult.data为空");
    case EndpointKind::PlatformInfo:
      if (r.Data.empty()) break;
      if (auto info = HttpApi::ParsePlatformInfo(r.Data)) {
        Cache(info->clientIp);
        return Answer(attempt, *info);
      }
      return TryNext(attempt, endpoint.url + " 域名出错了");
  }
  TryNext(attempt, endpoint.url + " 域名出错了");
}

void TryGetServerInfo(std::shared_ptr<Attempt> attempt) {
  // Unconfigured endpoints are skipped in this loop; each request answers from a later frame.
  while (attempt->next < attempt->queue.size()) {
    // `next` advances before the request goes out, so a failure that comes back through TryNext
    // finds the following endpoint. The copy is captured by the callback.
    const Endpoint endpoint = attempt->queue[attempt->next++];
    if (endpoint.url.empty()) {
      attempt->lastError = "server-info address is not configured";
      continue;
    }
    QuorloSdk::Instance().HttpGet(
        endpoint.url, [attempt, endpoint](const HttpGetSuccessResult& r) { OnAnswer(attempt, endpoint, r); },
        [attempt](const std::string& error) { TryNext(attempt, error); }, {}, 60);
    return;
  }
  // Reached only when the queue is used up. With nothing configured, this runs before
  // GetServerInfo returns.
  if (attempt->fail) attempt->fail(attempt->lastError);
}

bool IsDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// Expects text that IsDigits accepted. The callers pass at most four digits, so the int can not
// overflow.
int Digits(std::string_view s) {
  int n = 0;
  for (char c : s) n = n * 10 + (c - '0');
  return n;
}

// Days from 1970-01-01 to a Gregorian date. Years are counted from March, which puts the leap day
// last, and grouped into eras of 400 years, or 146097 days. For 1970-01-01: y is 1969, era 4, yoe
// 369, doy 306 and doe 135080; 584388 + 135080 - 719468 is 0.
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
  y -= m <= 2;
  // Division truncates toward zero; subtracting 399 first makes it round down for negative years,
  // so -1 falls in era -1.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  // Months count from March as 0. April 1 gives (153 + 2) / 5 = 31, the length of March.
  const std::int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// `month` must be 1 to 12, as it indexes the table. 2000 is a leap year, 1900 is not.
int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

// The words are views into `s` and valid only as long as its text. Runs of blanks produce no empty
// words.
std::vector<std::string_view> Words(std::string_view s) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    const std::size_t start = i;
    while (i < s.size() && s[i] != ' ' && s[i] != '\t') ++i;
    if (i > start) words.push_back(s.substr(start, i - start));
  }
  return words;
}

}  // namespace

// Text that is not a JSON object gives the defaults with no `data`, which OnAnswer takes as a
// reason to try the next endpoint.
MiniServerInfoResult MiniServerInfoResult::FromJson(std::string_view text) {
  MiniServerInfoResult r;
  auto parsed = json::Parse(text);
  if (!parsed || !parsed->is_object()) return r;
  if (auto b = json::GetBool(*parsed, "succeed")) r.succeed = *b;
  if (auto n = json::GetInt64(*parsed, "code")) r.code = static_cast<std::int32_t>(*n);
  if (auto s = json::GetString(*parsed, "codeMsg")) r.codeMsg = *s;
  r.data = ReadServerInfo(*parsed, "data");
  return r;
}

AppServerInfoResult AppServerInfoResult::FromJson(std::string_view text) {
  AppServerInfoResult r;
  auto parsed = json::Parse(text);
  if (!parsed || !parsed->is_object()) return r;
  if (auto n = json::GetInt64(*parsed, "code")) r.code = static_cast<std::int32_t>(*n);
  if (auto s = json::GetString(*parsed, "msg")) r.msg = *s;
  if (auto s = json::GetString(*parsed, "detail")) r.detail = *s;
  r.data = ReadServerInfo(*parsed, "data");
  return r;
}

std::optional<HttpApiEndpoints> HttpApiEndpoints::FromJson(std::string_view text) {
  auto parsed = json::Parse(text);
  if (!parsed) return std::nullopt;
  return FromObject(*parsed);
}

// An object without the known keys is still accepted and gives empty addresses; only a non-object
// is absent. Entries of "overseasSites" that are not strings are skipped, and the order of the
// rest is the order of trying.
std::optional<HttpApiEndpoints> HttpApiEndpoints::FromObject(const Json& o) {
  if (!o.is_object()) return std::nullopt;
  HttpApiEndpoints e;
  if (auto it = o.find("overseasSites"); it != o.end() && it->is_array())
    for (const auto& site : *it)
      if (site.is_string()) e.overseasSites.push_back(site.get<std::string>());
  if (auto s = json::GetString(o, "miniGameBase")) e.miniGameBase = *s;
  if (auto s = json::GetString(o, "platformUserBase")) e.platformUserBase = *s;
  if (auto s = json::GetString(o, "platformInfoBase")) e.platformInfoBase = *s;
  if (auto s = json::GetString(o, "ipLookupBase")) e.ipLookupBase = *s;
  return e;
}

// Replaces the whole set. A lookup under way keeps the addresses already copied into its queue.
void HttpApi::SetEndpoints(HttpApiEndpoints endpoints) { StoredEndpoints() = std::move(endpoints); }
const HttpApiEndpoints& HttpApi::Endpoints() { return StoredEndpoints(); }

void HttpApi::ResetCache() {
  hasCacheIp = false;
  ip.clear();
}

void HttpApi::GetServerInfo(std::function<void(const ServerInfo&)> success, TextAction fail) {
  QuorloSdk::Log("[HttpApi] GetServerInfo..");
  auto attempt = std::make_shared<Attempt>();
  attempt->success = std::move(success);
  attempt->fail = std::move(fail);
  const HttpApiEndpoints& e = Endpoints();
  if (CommonTool::IsSeaApp()) {
    for (const auto& site : e.overseasSites) attempt->queue.push_back({EndpointKind::Overseas, site});
  } else {
    attempt->queue.push_back({EndpointKind::MiniGame, Join(e.miniGameBase, kMiniGamePath)});
    attempt->queue.push_back({EndpointKind::PlatformUser, Join(e.platformUserBase, kPlatformUserPath)});
    attempt->queue.push_back({EndpointKind::PlatformInfo, Join(e.platformInfoBase, kPlatformInfoPath)});
  }
  // Without overseas sites the loop never runs and would leave no error text for `fail`.
  if (attempt->queue.empty()) attempt->lastError = "server-info address is not configured";
  TryGetServerInfo(std::move(attempt));
}

void HttpApi::GetNTP(std::function<void(std::int64_t)> success, TextAction fail) {
  GetServerInfo(
      [success = std::move(success)](const ServerInfo& info) {
        if (success) success(info.serverTimeSeconds);
      },
      std::move(fail));
}

// A cached address, or the empty one of an overseas build, is given to `success` before this
// returns; otherwise the answer comes through GetServerInfo.
void HttpApi::GetIp(TextAction success, TextAction fail) {
  if (hasCacheIp) {
    if (success) success(ip);
    return;
  }
  if (CommonTool::IsSeaApp()) {
    if (success) success("");
    return;
  }
  GetServerInfo(
      [success = std::move(success)](const ServerInfo& info) {
        // May be empty when the server named no address. That is not cached, so the next call asks
        // again.
        if (success) success(info.clientIp);
      },
      std::move(fail));
}

// Chains getIp, httpGet and AreaData::FromJson, with a failure at any step ending in `fail`.
// Overseas builds get a fixed answer at once, without a request.
void HttpApi::GetArea(bool isSeaApp, const GetIpFn& getIp, const HttpGetFn& httpGet,
                      std::function<void(const AreaData&)> success, TextAction fail) {
  if (isSeaApp) {
    AreaData a;
    a.country = "海外";
    a.ip = "127.0.0.1";
    a.code = 200;
    a.desc = "success";
    if (success) success(a);
    return;
  }
  // The functions are captured by copy, because the caller's references may be gone when the
  // address arrives.
  getIp(
      [httpGet, success, fail](const std::string& address) {
        // Read when the address arrives, so the endpoints in force at that moment are used.
        const std::string base = Join(Endpoints().ipLookupBase, kIpLookupPath);
        if (base.empty()) {
          if (fail) fail("area look-up address is not configured");
          return;
        }
        // The address came from a server answer: encoded, it can only ever be a query value.
        httpGet(
            base + "?ip=" + text::UrlEncode(address),
            [success, fail](const HttpGetSuccessResult& r) {
              auto area = AreaData::FromJson(r.Data);
              if (!area) {
                Platform::Warning("[HttpApi] the area answer is not a JSON object: " + text::Shorten(r.Data, 64));
                if (fail) fail("area answer is not a JSON object");
                return;
              }
              if (success) success(*area);
            },
            fail, {}, 60);
      },
      fail);
}

std::optional<std::int64_t> HttpApi::ParseHttpDate(std::string_view text) {
  std::vector<std::string_view> w = Words(text);
  if (!w.empty() && w[0].ends_with(',')) w.erase(w.begin());  // the weekday
  // Four words are day, month, year and time, taken as UTC; a fifth is the zone.
  if (w.size() < 4 || w.size() > 5) return std::nullopt;
  static constexpr std::string_view kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  if (!IsDigits(w[0]) || w[0].size() > 2 || !IsDigits(w[2]) || w[2].size() != 4) return std::nullopt;
  const int day = Digits(w[0]);
  const int year = Digits(w[2]);
  int month = 0;
  for (int i = 0; i < 12; ++i)
    if (text::EqualsIgnoreCase(w[1], kMonths[i])) month = i + 1;
  // The month is tested first: with 0, DaysInMonth would read before its table.
  if (month == 0 || day < 1 || day > DaysInMonth(year, month)) return std::nullopt;
  const std::string_view t = w[3];
  if (t.size() != 8 || t[2] != ':' || t[5] != ':' || !IsDigits(t.substr(0, 2)) || !IsDigits(t.substr(3, 2)) ||
      !IsDigits(t.substr(6, 2)))
    return std::nullopt;
  const int hour = Digits(t.substr(0, 2)), minute = Digits(t.substr(3, 2)), second = Digits(t.substr(6, 2));
  // Second 60 allows for a leap second and counts as the next minute's first, so 23:59:60 equals
  // the following midnight.
  if (hour > 23 || minute > 59 || second > 60) return std::nullopt;
  std::int64_t offsetSeconds = 0;
  if (w.size() == 5) {
    const std::string_view zone = w[4];
    if (zone == "GMT" || zone == "UTC" || zone == "UT" || zone == "Z") {
      offsetSeconds = 0;
    } else if (zone.size() == 5 && (zone[0] == '+' || zone[0] == '-') && IsDigits(zone.substr(1))) {
      const int hh = Digits(zone.substr(1, 2)), mm = Digits(zone.substr(3, 2));
      if (hh > 23 || mm > 59) return std::nullopt;
      // Positive east of UTC: "+0130" gives 5400, which is subtracted at the end to get back to
      // UTC.
      offsetSeconds = (zone[0] == '+' ? 1 : -1) * (hh * 3600 + mm * 60);
    } else {
      return std::nullopt;
    }
  }
  // For 1994-11-06 08:49:37 GMT: 9075 days * 86400 + 31777 = 784111777.
  return DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second - offsetSeconds;
}

// Anything after a second bar is ignored: "a|1700000000.5|x" gives address "a", 1700000000 seconds
// and 1700000000500 ms.
std::optional<ServerInfo> HttpApi::ParsePlatformInfo(std::string_view body) {
  const auto bar = body.find('|');
  if (bar == std::string_view::npos) return std::nullopt;
  const std::string_view address = body.substr(0, bar);
  std::string_view rest = body.substr(bar + 1);
  if (const auto more = rest.find('|'); more != std::string_view::npos) rest = rest.substr(0, more);
  // The limit of 9.0e15 seconds used below is 9.0e18 ms, just under the 64-bit maximum of about
  // 9.22e18.
  const auto seconds = eng::num::ParseDouble(rest);
  // Milliseconds must fit a 64-bit integer.
  if (!seconds || !std::isfinite(*seconds) || std::fabs(*seconds) > 9.0e15) return std::nullopt;
  ServerInfo info;
  info.clientIp = std::string(eng::num::Trim(address));
  info.serverTimeSeconds = eng::num::TruncToInt64(*seconds);
  // Multiplied before truncating, so the fraction of a second survives in the milliseconds.
  info.serverTimeMillis = eng::num::TruncToInt64(*seconds * 1000);
  return info;
}

}  // namespace quorlo
