/*
 * Feeds hostile or broken input to the SDK layer's parsers, its HTTP client and its text checks,
 * and expects a refusal with a result the caller can handle instead of a crash. Nested builds deep
 * JSON, and Entries wraps the parsers in one common shape so that the same texts can go through
 * all of them. The later tests cover deep values built in code, masking of secrets in logs, the
 * cap on answer size and UTF-8 validity.
 */
#include <functional>
#include <string>
#include <vector>

#include "SdkFixture.h"
#include "sdk/DesktopHost.h"
#include "sdk/LocalHostCloudArchive.h"
#include "sdk/PellTypes.h"
#include "sdk/QHttpClient.h"

namespace quorlo::testing {
namespace {

// `depth` nested arrays or objects around `core`.
std::string Nested(int depth, bool objects, const std::string& core = "1") {
  std::string text;
  // Six characters a level is the exact need for objects, five to open and one to close. Arrays
  // take two, so for them it reserves more than is used.
  text.reserve(static_cast<std::size_t>(depth) * 6 + core.size());
  for (int i = 0; i < depth; ++i) text += objects ? "{\"a\":" : "[";
  text += core;
  for (int i = 0; i < depth; ++i) text += objects ? "}" : "]";
  return text;
}

// Every parse of outside JSON in the layer, each called as a fuzz target would: one text in, a
// result or nothing out.
struct Entry {
  const char* name;
  std::function<bool(const std::string&)> accepts;
};

// The readers report failure in different ways, and each lambda turns its own into a bool. The
// server-info readers return a result whose data is empty, and the local archive returns an object
// and sets a flag. A new parser of outside JSON belongs in this list.
std::vector<Entry> Entries() {
  return {
      {"json::Parse", [](const std::string& t) { return json::Parse(t).has_value(); }},
      {"host message", [](const std::string& t) { return PellSDKCallback::ParseMessage(t).has_value(); }},
      {"ad status", [](const std::string& t) { return AdParams::FromMessage(t).has_value(); }},
      {"mini-game server info",
       [](const std::string& t) { return MiniServerInfoResult::FromJson(t).data.has_value(); }},
      {"platform server info", [](const std::string& t) { return AppServerInfoResult::FromJson(t).data.has_value(); }},
      {"area", [](const std::string& t) { return AreaData::FromJson(t).has_value(); }},
      {"configuration fetch", [](const std::string& t) { return QuorloSdk::ParseCdnConfig(t).has_value(); }},
      {"build configuration", [](const std::string& t) { return AppConfigAsset::FromJson(t).has_value(); }},
      {"service addresses", [](const std::string& t) { return HttpApiEndpoints::FromJson(t).has_value(); }},
      {"local archive",
       [](const std::string& t) {
         bool readable = false;
         LocalHostCloudArchive::FromJson(t, &readable);
         return readable;
       }},
  };
}

using HostileInputTest = SdkTest;

TEST_F(HostileInputTest, DeeplyNestedTextsAreRefusedByEveryParseWithALogLine) {
  // About 300 KB, as a hostile server or host could send: it once overflowed the stack.
  const std::string deepArrays = Nested(150000, false);
  const std::string deepObjects = Nested(60000, true);
  // Deep inside a member whose shape each reader wants, so only the depth can refuse it.
  const std::string deepMember = R"({"type":2,"msg":"","data":)" + deepArrays + "}";
  // A host message whose text is an object: the bridge writes it back out as text.
  const std::string deepMsg = R"({"type":14,"msg":)" + deepObjects + "}";
  for (const Entry& e : Entries()) {
    for (const std::string* text : {&deepArrays, &deepObjects, &deepMember, &deepMsg}) {
      // Cleared for each text, so the line found below comes from this parse and not from an
      // earlier one.
      log.lines.clear();
      EXPECT_FALSE(e.accepts(*text)) << e.name;
      EXPECT_TRUE(log.Has("nested deeper than 64 levels")) << e.name;
    }
  }
  // The desktop host's settings file falls back to its defaults.
  EXPECT_TRUE(DesktopHostSettings::FromJson(R"({"videoFlag": false, "x": )" + deepArrays + "}").videoFlag);
}

TEST_F(HostileInputTest, TheDepthLimitCountsBracketsOutsideStringsOnly) {
  struct Case {
    const char* what;
    std::string text;
    bool parses;
  };
  // The depth is counted in brackets outside strings: kMaxDepth levels parse and one more is
  // refused. A counter that ended the string at an escaped quote would take the brackets after it
  // for nesting. The last case has more closing brackets than opening ones and must simply fail.
  const Case cases[] = {
      {"at the limit", Nested(json::kMaxDepth, false), true},
      {"one past it", Nested(json::kMaxDepth + 1, false), false},
      {"objects at the limit", Nested(json::kMaxDepth, true), true},
      {"brackets inside a string", "[\"" + std::string(5000, '[') + "\"]", true},
      {"escaped quotes do not end the string",
       R"(["\"[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["])", true},
      {"closing brackets past the opening ones", "[1]]]]]", false},
  };
  for (const Case& c : cases) EXPECT_EQ(json::Parse(c.text).has_value(), c.parses) << c.what;
}

TEST_F(HostileInputTest, DeepValuesBuiltInCodeAreNeitherDumpedNorCopiedWhole) {
  Json deep = Json::object();
  Json* at = &deep;
  // Each step puts an empty object under "a" and moves into it, so 5000 steps and the root make
  // the 5001 levels counted below.
  for (int i = 0; i < 5000; ++i) at = &((*at)["a"] = Json::object());
  // The second argument is far above the real depth, so the count is not cut short.
  EXPECT_EQ(json::NestingDepth(deep, 1 << 20), 5001);
  // A value past the limit is replaced as a whole by null, both when it is dumped and when it is
  // masked, and is not cut off at some level.
  EXPECT_EQ(json::Dump(deep), "null");
  EXPECT_TRUE(log.Has("nested deeper than 64 levels"));
  EXPECT_TRUE(json::MaskSecrets(deep).is_null());
}

TEST_F(HostileInputTest, SecretKeysAreMaskedAtAnyDepth) {
  // Key names match in whatever case they are written, as Token and OpenID show, and inside
  // objects within arrays. A number is masked with the same text as a string, while adType and
  // name pass through unchanged.
  const Json masked = json::MaskSecrets(*json::Parse(
      R"({"adType":"4","userId":7,"Token":"t","inner":{"OpenID":"o","list":[{"sessionKey":"s","sign":"x"}]},
          "name":"n","apiKey":"k","uid":1})"));
  EXPECT_EQ(
      json::Dump(masked),
      R"({"adType":"4","userId":"***","Token":"***","inner":{"OpenID":"***","list":[{"sessionKey":"***","sign":"***"}]},"name":"n","apiKey":"***","uid":"***"})");
}

// Answers every request at once with the body it is given.
class CannedHttp final : public IHttp {
 public:
  int Send(HttpRequest, Done done) override {
    HttpResponse response;
    response.ok = true;
    response.status = 200;
    response.body = body;
    done(response);
    return 1;
  }
  bool Cancel(int) override { return false; }
  std::string body;
};

TEST_F(HostileInputTest, AnswersPastTheSizeCapFailWhateverBackendCarriedThem) {
  CannedHttp canned;
  Backends b;
  b.log = &log;
  // Takes the place of the fixture's own HTTP backend, which shows that the cap is applied by the
  // client and not by the transport.
  b.http = &canned;
  b.preferences = &prefs;
  b.dispatcher = &dispatcher;
  b.device = &device;
  Platform::Set(b);
  QHttpClient client;
  for (const std::size_t size : {QHttpClient::kMaxAnswerBytes, QHttpClient::kMaxAnswerBytes + 1}) {
    // A valid JSON object of exactly size bytes, two braces and size - 2 spaces, so nothing but
    // its length can cause a failure.
    canned.body = "{" + std::string(size - 2, ' ') + "}";
    const bool fits = size <= QHttpClient::kMaxAnswerBytes;
    std::vector<std::string> got;
    client.Get(
        "http://h/", [&](const HttpGetSuccessResult& r) { got.push_back("get:" + std::to_string(r.Data.size())); },
        [&](const std::string& e) { got.push_back("get:" + e); });
    client.Post(
        "http://h/", "{}",
        [&](const HttpPostSuccessResult& r) { got.push_back("post:" + std::to_string(r.Data.size())); },
        [&](const std::string& e) { got.push_back("post:" + e); });
    const std::string outcome = fits ? std::to_string(size) : QHttpClient::TooLargeError();
    EXPECT_EQ(got, (std::vector<std::string>{"get:" + outcome, "post:" + outcome})) << size;

    QuorloSdk::LOG_MODE = true;
    log.lines.clear();
    bool completed = false;
    // The callback receives an object in both rounds, so the caller cannot tell an oversized
    // answer from an empty configuration; the log lines checked below can.
    QuorloSdk::Instance().LoadCdnConfig(
        "http://h/c", [&](const Json& members) { completed = members.is_object(); }, 0);
    EXPECT_TRUE(completed) << size;
    EXPECT_EQ(log.Has("load config done"), fits) << size;
    EXPECT_EQ(log.Has("load config error"), !fits) << size;
  }
  EXPECT_NE(QHttpClient::TooLargeError().find("too large"), std::string::npos);
}

TEST(Utf8Test, WellFormedUtf8Only) {
  struct Case {
    const char* what;
    std::string text;
    bool valid;
  };
  // C0 AF is a two-byte form of 2F, ED A0 80 would be U+D800 and F4 90 80 80 would be U+110000.
  // They follow the bit pattern of UTF-8 but are not allowed in it, so checking lead and
  // continuation bytes alone is not enough.
  const Case cases[] = {
      {"ASCII", "save 1", true},
      {"two, three and four bytes", "\xC3\xA9 \xE5\xAD\x98 \xF0\x9F\x8E\xAE", true},
      {"a stray continuation byte", "a\x80", false},
      {"a cut sequence", "\xE5\xAD", false},
      {"an overlong slash", "\xC0\xAF", false},
      {"a surrogate", "\xED\xA0\x80", false},
      {"past U+10FFFF", "\xF4\x90\x80\x80", false},
      {"a byte that never starts one", "\xFF\xFE", false},
  };
  for (const Case& c : cases) EXPECT_EQ(text::IsValidUtf8(c.text), c.valid) << c.what;
}

}  // namespace
}  // namespace quorlo::testing
