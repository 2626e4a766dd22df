/*
 * Tests the HTTP side of the SDK with real requests to a server on the loopback address, through
 * the real engine, web request component and settings store. A test stores replies by path, starts
 * a call and runs frames with RunUntil until the callback has come. Answer runs on the server's
 * threads and shares the replies and the list of seen requests with the test thread, so both are
 * guarded by one mutex. The cases cover headers, log masking, the order of fallback endpoints,
 * HTTP dates, the area look-up, the CDN configuration and the engine-backed services.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

// The build passes the packaged server library's own flags (TLS support changes its types' layout).
#include <httplib.h>

#include "SdkFixture.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "framework/EventComponent.h"
#include "framework/ServiceOrder.h"
#include "framework/SettingComponent.h"
#include "framework/WebRequestComponent.h"
#include "sdk/FrameworkBackends.h"
#include "sdk/HttpApi.h"
#include "sdk/QHttpClient.h"

namespace quorlo::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The SDK layer over the real frame loop, web requests and settings store, against a loopback server.
class HttpTest : public ::testing::Test {
 protected:
  struct Canned {
    int status = 200;
    std::string body;
    std::map<std::string, std::string> headers;
  };

  void SetUp() override {
    ResetSdkStatics();
    std::string pattern = (fs::temp_directory_path() / "quorlo-http-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    settings_.Init(dir_);

    // One pattern takes every path, so the reply table alone decides what exists.
    server_.Get(R"(/(.*))", [this](const httplib::Request& req, httplib::Response& res) { Answer(req, res); });
    server_.Post(R"(/(.*))", [this](const httplib::Request& req, httplib::Response& res) { Answer(req, res); });
    // One request per connection: a kept-alive connection would hold the server's stop() for seconds.
    server_.set_keep_alive_max_count(1);
    // Binding comes before the thread starts, so the port chosen by the system is known here and
    // can go into base_.
    const int port = server_.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    base_ = "http://127.0.0.1:" + std::to_string(port);
    serverThread_ = std::thread([this] { server_.listen_after_bind(); });
    // Waits at most 200 times 10 ms, about 2 s, for the listening thread to come up.
    for (int i = 0; i < 200 && !server_.is_running(); ++i) std::this_thread::sleep_for(10ms);
    ASSERT_TRUE(server_.is_running());

    engine_.AddService(eng::FramePhase::Services, fw::ServiceOrder::Event, &events_);
    engine_.AddService(eng::FramePhase::Services, fw::ServiceOrder::WebRequest, &web_);
    // The backends need the engine services and an initialised settings store, and Install must
    // come before the SDK calls that go through Platform.
    backends_ = std::make_unique<FrameworkBackends>(engine_, web_, settings_, dir_);
    backends_->SetHost(&host_);
    backends_->Install();
    AppConfigAsset asset;  // the channel Pell
    AppConfig::SetAsset(asset);
    // With this value the Pell channel counts as a domestic build: the server-info tests go
    // through the mini, user and plat addresses and not the overseas sites.
    host_.channelValue = 1000;

    // Each service gets its own path prefix on the same server, so a test can see which one was
    // asked.
    HttpApiEndpoints endpoints;
    endpoints.miniGameBase = base_ + "/mini";
    endpoints.platformUserBase = base_ + "/user";
    endpoints.platformInfoBase = base_ + "/plat";
    endpoints.ipLookupBase = base_ + "/area";
    HttpApi::SetEndpoints(endpoints);
  }

  // The order matters: the SDK statics go before the backends they use, web requests are shut down
  // before the server stops, and the thread is joined last because destroying a joinable
  // std::thread ends the program.
  void TearDown() override {
    ResetSdkStatics();
    backends_.reset();
    web_.Shutdown();
    if (server_.is_running()) server_.stop();
    if (serverThread_.joinable()) serverThread_.join();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  void Answer(const httplib::Request& req, httplib::Response& res) {
    std::lock_guard lock(mutex_);
    // Recorded before the look-up, so a request that ends in 404 is counted as well.
    seen_[req.path].push_back(req);
    auto it = replies_.find(req.path);
    if (it == replies_.end()) {
      res.status = 404;
      return;
    }
    res.status = it->second.status;
    for (const auto& [name, value] : it->second.headers) res.set_header(name, value);
    res.set_content(it->second.body, "text/plain");
  }

  void Reply(const std::string& path, int status, std::string body, std::map<std::string, std::string> headers = {}) {
    std::lock_guard lock(mutex_);
    // A second reply for the same path replaces the first, which lets a test change the answer
    // between two calls.
    replies_[path] = {status, std::move(body), std::move(headers)};
  }
  void ClearReplies() {
    std::lock_guard lock(mutex_);
    replies_.clear();
    seen_.clear();
  }
  // Returns a copy made under the lock, so the test can read it while the server adds more. Asking
  // for an unseen path adds an empty list, which SeenCount counts as zero.
  std::vector<httplib::Request> Seen(const std::string& path) {
    std::lock_guard lock(mutex_);
    return seen_[path];
  }
  int SeenCount() {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (const auto& [path, list] : seen_) n += static_cast<int>(list.size());
    return n;
  }

  // Runs frames until `done` holds; false when it did not within a few seconds.
  template <class F>
  bool RunUntil(F done) {
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      // Callbacks are delivered from the engine's frames, so waiting without ticking would not
      // bring an answer. The short sleep gives the server and network threads time to work.
      engine_.Tick(0.016f);
      std::this_thread::sleep_for(2ms);
    }
    return true;
  }

  // The server-info answer: "ip|seconds|millis" or "fail:<error>".
  std::string ServerInfoAnswer() {
    std::optional<std::string> answer;
    HttpApi::GetServerInfo(
        [&](const ServerInfo& i) {
          answer = i.clientIp + "|" + std::to_string(i.serverTimeSeconds) + "|" + std::to_string(i.serverTimeMillis);
        },
        [&](const std::string& e) { answer = "fail:" + e; });
    if (!RunUntil([&] { return answer.has_value(); })) return "no answer";
    return *answer;
  }

  fs::path dir_;
  eng::Engine engine_;
  fw::EventComponent events_;
  // Takes events_ by reference, so it must stay declared after it: members are built in the order
  // of their declaration.
  fw::WebRequestComponent web_{events_};
  fw::SettingComponent settings_;
  std::unique_ptr<FrameworkBackends> backends_;
  ScriptedHost host_;
  eng::LogCapture capture_;
  std::string base_;

 private:
  httplib::Server server_;
  std::thread serverThread_;
  std::mutex mutex_;
  std::map<std::string, Canned> replies_;
  std::map<std::string, std::vector<httplib::Request>> seen_;
};

TEST_F(HttpTest, ClientGetAndPostWithHeadersMaskedInTheLog) {
  QuorloSdk::LOG_MODE = true;
  Reply("/hello", 200, "hello body", {{"X-Greeting", "hi"}});
  Reply("/echo", 200, "got it");
  std::optional<HttpGetSuccessResult> got;
  std::optional<HttpPostSuccessResult> posted;
  QuorloSdk& sdk = QuorloSdk::Instance();
  // No error callback is given; a failed request would show as RunUntil giving up after its 5 s.
  sdk.HttpGet(
      base_ + "/hello", [&](const HttpGetSuccessResult& r) { got = r; }, nullptr, {{"X-Token", "get-secret"}}, 5);
  sdk.HttpPost(
      base_ + "/echo", "{\"pw\":\"body-secret\"}", [&](const HttpPostSuccessResult& r) { posted = r; }, nullptr,
      {{"X-Token", "post-secret"}}, 5);
  ASSERT_TRUE(RunUntil([&] { return got && posted; }));
  EXPECT_EQ(got->Data, "hello body");
  EXPECT_EQ(got->StatusCode, 200);
  EXPECT_EQ(got->Header.at("X-Greeting"), "hi");
  EXPECT_EQ(posted->Data, "got it");
  EXPECT_EQ(posted->StateCode, 200);

  const auto requests = Seen("/echo");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].body, "{\"pw\":\"body-secret\"}");
  EXPECT_EQ(requests[0].get_header_value("Content-Type"), "application/json");
  EXPECT_EQ(requests[0].get_header_value("X-Token"), "post-secret");
  EXPECT_EQ(Seen("/hello")[0].get_header_value("X-Token"), "get-secret");
  // The log gives the length of the body in place of its text: {"pw":"body-secret"} is 20 bytes.
  EXPECT_TRUE(capture_.Has(eng::LogLevel::Info, "[BaseSdk] HttpPost url:" + base_ + "/echo data:<20 bytes>"));
  // The server received both tokens and the body unchanged, so the masking applies to the log
  // alone.
  for (const auto& line : capture_.Lines()) EXPECT_EQ(line.text.find("secret"), std::string::npos) << line.text;

  // The caller's own content type is kept; an error status fails with the request's error text.
  std::optional<std::string> error;
  QHttpClient client;
  // The header name is in lower case and still counts as the content type, so the JSON default
  // must not take its place.
  client.Post(base_ + "/echo", "plain", nullptr, nullptr, {{"content-type", "text/plain"}});
  client.Get(
      base_ + "/missing", [&](const HttpGetSuccessResult&) { error = "success"; },
      [&](const std::string& e) { error = e; });
  // The post has no callbacks, so its arrival is seen from the second request recorded for /echo.
  ASSERT_TRUE(RunUntil([&] { return error && Seen("/echo").size() == 2; }));
  EXPECT_NE(error->find("404"), std::string::npos) << *error;
  EXPECT_EQ(Seen("/echo")[1].get_header_value("Content-Type"), "text/plain");
}

TEST_F(HttpTest, ServerInfoTriesEachEndpointUntilOneAnswers) {
  const std::string mini = "/mini/api/game_content/server_info";
  const std::string user = "/user/inner/user/server_info";
  const std::string info = "/plat/info";
  struct Case {
    const char* what;
    std::map<std::string, std::pair<int, std::string>> replies;
    std::string expected;
    std::string cachedIp;
  };
  // The endpoints are asked in the order mini, user, info, and a path missing from the table
  // answers 404. Failure covers an error status, an empty or unreadable body and an answer without
  // data. When the last one fails too, the error names its address.
  const Case cases[] = {
      {"the mini-game endpoint",
       {{mini, {200, R"({"succeed":true,"data":{"clientIp":"10.0.0.1","serverTimeMillis":1700000000123,
                         "serverTimeSeconds":1700000000}})"}}},
       "10.0.0.1|1700000000|1700000000123",
       "10.0.0.1"},
      {"the user endpoint after a failed one",
       {{mini, {500, "oops"}}, {user, {200, R"({"code":0,"data":{"clientIp":"10.0.0.2","serverTimeSeconds":5}})"}}},
       "10.0.0.2|5|0",
       "10.0.0.2"},
      {"the info endpoint after one without data",
       {{mini, {200, ""}}, {user, {200, R"({"code":0,"msg":"no data"})"}}, {info, {200, "|1700000000.5"}}},
       "|1700000000|1700000000500",
       ""},
      {"every endpoint failing",
       {{mini, {503, ""}}, {user, {200, "not json"}}, {info, {200, "1.2.3.4 1700000000"}}},
       "fail:" + base_ + info + " 域名出错了",
       ""},
      {"an unreadable number", {{info, {200, "1.2.3.4|soon"}}}, "fail:" + base_ + info + " 域名出错了", ""},
  };
  for (const Case& c : cases) {
    ClearReplies();
    // The cached address is static, and one left by the previous case would spoil the check of
    // hasCacheIp below.
    HttpApi::ResetCache();
    for (const auto& [path, reply] : c.replies) Reply(path, reply.first, reply.second);
    EXPECT_EQ(ServerInfoAnswer(), c.expected) << c.what;
    // An answer with an empty address succeeds but must not be cached, or later look-ups would get
    // an empty address.
    EXPECT_EQ(HttpApi::hasCacheIp, !c.cachedIp.empty()) << c.what;
    EXPECT_EQ(HttpApi::ip, c.cachedIp) << c.what;
  }

  // With an address cached, the client address needs no request at all.
  ClearReplies();
  HttpApi::hasCacheIp = true;
  HttpApi::ip = "10.0.0.9";
  std::string ip;
  QuorloSdk::Instance().GetIp([&](const std::string& a) { ip = a; }, nullptr);
  // Checked without running a frame: the cached address is handed over inside the call.
  EXPECT_EQ(ip, "10.0.0.9");
  EXPECT_EQ(SeenCount(), 0);
}

TEST_F(HttpTest, UnconfiguredEndpointsAreSkipped) {
  HttpApiEndpoints endpoints;
  // The other bases stay empty, so the request goes straight to /plat/info, and 42 seconds become
  // 42000 milliseconds.
  endpoints.platformInfoBase = base_ + "/plat";
  HttpApi::SetEndpoints(endpoints);
  Reply("/plat/info", 200, "10.1.1.1|42");
  EXPECT_EQ(ServerInfoAnswer(), "10.1.1.1|42|42000");
  // With no address at all the call still has to answer, with an error of its own that names no
  // endpoint.
  HttpApi::SetEndpoints({});
  HttpApi::ResetCache();
  EXPECT_EQ(ServerInfoAnswer(), "fail:server-info address is not configured");
}

TEST_F(HttpTest, OverseasBuildsReadTheDateHeaderOfTheFirstSiteThatSendsOne) {
  AppConfigAsset asset;
  asset.CHANNEL = AppChannel::Google;
  AppConfig::SetAsset(asset);
  HttpApiEndpoints endpoints;
  // The first site sends no date and the second one that cannot be read; both are passed over and
  // the third supplies the time.
  endpoints.overseasSites = {base_ + "/nodate", base_ + "/baddate", base_ + "/dated"};
  HttpApi::SetEndpoints(endpoints);
  Reply("/nodate", 200, "home");
  Reply("/baddate", 200, "home", {{"Date", "yesterday"}});
  Reply("/dated", 200, "home", {{"Date", "Sun, 06 Nov 1994 08:49:37 GMT"}});
  EXPECT_EQ(ServerInfoAnswer(), "|784111777|784111777000");
  // The date header brings a time but no client address, so nothing is cached.
  EXPECT_FALSE(HttpApi::hasCacheIp);

  std::string ip = "unset";
  // On an overseas build the loopback address is given at once, without a frame and without an
  // error callback.
  QuorloSdk::Instance().GetIp([&](const std::string& a) { ip = a; }, nullptr);
  EXPECT_EQ(ip, "127.0.0.1");

  std::optional<AreaData> area;
  // The area is filled in locally as well; the check at the end shows that no look-up reached the
  // server.
  QuorloSdk::Instance().GetArea([&](const AreaData& a) { area = a; }, nullptr);
  ASSERT_TRUE(area);
  EXPECT_EQ(area->country, "海外");
  EXPECT_EQ(area->ip, "127.0.0.1");
  EXPECT_EQ(area->code, 200);
  EXPECT_EQ(area->desc, "success");
  EXPECT_TRUE(Seen("/area/json").empty());
}

TEST(HttpDateTest, HttpDates) {
  struct Case {
    const char* text;
    std::optional<std::int64_t> seconds;
  };
  // The weekday may be missing, and a time without a zone is read as GMT. An offset is taken off:
  // 16:49:37 +0800 is 08:49:37 GMT, the same second as the first case. A day that does not exist,
  // such as 29 February 2029, a two-digit year, a one-digit hour and a zone name like EST are
  // refused.
  const Case cases[] = {
      {"Sun, 06 Nov 1994 08:49:37 GMT", 784111777},
      {"Thu, 01 Jan 1970 00:00:00 GMT", 0},
      {"Tue, 29 Feb 2028 12:00:00 GMT", 1835438400},
      {"Sun, 06 Nov 1994 16:49:37 +0800", 784111777},
      {"06 Nov 1994 08:49:37 UTC", 784111777},
      {"Sun, 06 Nov 1994 08:49:37", 784111777},
      {"Thu, 29 Feb 2029 12:00:00 GMT", std::nullopt},
      {"Sun, 06 Nox 1994 08:49:37 GMT", std::nullopt},
      {"Sun, 06 Nov 94 08:49:37 GMT", std::nullopt},
      {"Sun, 06 Nov 1994 8:49:37 GMT", std::nullopt},
      {"Sun, 06 Nov 1994 08:49:37 EST", std::nullopt},
      {"", std::nullopt},
      {"Sunday", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(HttpApi::ParseHttpDate(c.text), c.seconds) << c.text;
}

TEST_F(HttpTest, AreaLookUpEncodesTheAddressAndChecksTheAnswer) {
  HttpApi::hasCacheIp = true;
  HttpApi::ip = "1.2.3.4&x=y";  // as a server might send it
  // The code arrives as text and is read as the number 200, and the unknown member "extra" does no
  // harm.
  Reply("/area/json", 200, R"({"country":"CN","city":"Hangzhou","code":"200","ip":"1.2.3.4","extra":[1]})");
  std::optional<AreaData> area;
  std::optional<std::string> error;
  QuorloSdk::Instance().GetArea([&](const AreaData& a) { area = a; }, [&](const std::string& e) { error = e; });
  ASSERT_TRUE(RunUntil([&] { return area || error; }));
  ASSERT_TRUE(area) << *error;
  EXPECT_EQ(area->city, "Hangzhou");
  EXPECT_EQ(area->code, 200);
  const auto seen = Seen("/area/json");
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].get_param_value("ip"), "1.2.3.4&x=y");
  EXPECT_FALSE(seen[0].has_param("x"));

  // A status of 200 is not enough: a body that is not JSON has to end in the error callback.
  Reply("/area/json", 200, "<html>");
  area.reset();
  QuorloSdk::Instance().GetArea([&](const AreaData& a) { area = a; }, [&](const std::string& e) { error = e; });
  error.reset();
  ASSERT_TRUE(RunUntil([&] { return area || error; }));
  EXPECT_FALSE(area);
  Reply("/area/json", 500, "");
  error.reset();
  // A null success callback is allowed; the failure must still arrive and carry the status.
  QuorloSdk::Instance().GetArea(nullptr, [&](const std::string& e) { error = e; });
  ASSERT_TRUE(RunUntil([&] { return error.has_value(); }));
  EXPECT_NE(error->find("500"), std::string::npos);
}

TEST_F(HttpTest, CdnConfigurationIsAnObjectOrNothing) {
  QuorloSdk::LOG_MODE = true;
  struct Case {
    const char* what;
    int status;
    std::string body;
    std::string expected;
  };
  // The callback has no error path, so an array, a cut text and a 404 all reach it as an empty
  // object. The caller may read members without checking the type first.
  const Case cases[] = {
      {"an object", 200, R"({"a":1,"b":"x"})", R"({"a":1,"b":"x"})"},
      {"not an object", 200, "[1,2]", "{}"},
      {"not JSON", 200, "{\"a\":", "{}"},
      {"an error", 404, "", "{}"},
  };
  for (const Case& c : cases) {
    ClearReplies();
    Reply("/cdn/config.json", c.status, c.body);
    std::optional<std::string> got;
    QuorloSdk::Instance().LoadCdnConfig(
        base_ + "/cdn/config.json", [&](const Json& j) { got = json::Dump(j); }, 5);
    ASSERT_TRUE(RunUntil([&] { return got.has_value(); })) << c.what;
    EXPECT_EQ(*got, c.expected) << c.what;
    // The added query is not part of req.path, so the reply and the recorded request are still
    // found under the plain path; the query shows in target.
    const auto seen = Seen("/cdn/config.json");
    ASSERT_EQ(seen.size(), 1u) << c.what;
    EXPECT_NE(seen[0].target.find("?="), std::string::npos) << seen[0].target;  // no cached answer
  }
  EXPECT_TRUE(capture_.Has(eng::LogLevel::Info, "load config done"));
  EXPECT_TRUE(capture_.Has(eng::LogLevel::Info, "load config error"));
}

TEST_F(HttpTest, FrameworkBackendsOverTheEngineAndTheSettingsStore) {
  IPreferences& prefs = Platform::Preferences();
  EXPECT_TRUE(prefs.SetString("k", "v"));
  // The byte FF does not occur in UTF-8, so the text is refused and SetString returns false.
  EXPECT_FALSE(prefs.SetString("bad", "\xFF"));  // the store keeps UTF-8 only
  EXPECT_TRUE(prefs.Save());
  // A separate component reads the same folder, which shows that Save wrote to disk and not just
  // to memory.
  fw::SettingComponent reread(dir_);
  ASSERT_TRUE(reread.Load());
  EXPECT_EQ(reread.GetString("k"), "v");

  const std::string id = Platform::Device().DeviceUniqueIdentifier();
  EXPECT_EQ(id.size(), 32u);
  EXPECT_EQ(Platform::Device().DeviceUniqueIdentifier(), id);
  // A second device object over the same preferences and folder must report the same identifier,
  // so it cannot live in the first object alone.
  EngineDevice again(engine_, prefs, dir_);
  EXPECT_EQ(again.DeviceUniqueIdentifier(), id);  // kept across runs

  Platform::Device().SetTimeScale(0.5f);
  EXPECT_EQ(engine_.GetTime().timeScale, 0.5f);
  EXPECT_EQ(Platform::Device().PersistentDataPath(), dir_);

  // Posted actions, delays and the toast run from the engine's frames.
  int ran = 0;
  Platform::Dispatcher().Post([&] { ++ran; });
  // The time scale is still 0.5 from above. On the unscaled clock the delay does not take twice as
  // long.
  Platform::Dispatcher().Delay(0.05, DelayClock::Unscaled, [&] { ++ran; });
  ToastGUI::Instance().ShowToast("saved", 0.1f);
  // Waits for the posted action, the delay and the end of the toast together, as each of them
  // finishes in a frame of its own.
  ASSERT_TRUE(RunUntil([&] { return ran == 2 && !ToastGUI::Instance().IsPlaying; }));
  EXPECT_EQ(capture_.Count(eng::LogLevel::Info, "[Toast] saved"), 1);

  // Quitting sets a request on the engine and returns, so the test can go on and read it.
  Platform::Device().Quit();
  EXPECT_TRUE(engine_.QuitRequested());
}

}  // namespace
}  // namespace quorlo::testing
