/*
 * These tests drive the Pell bridge from both sides. Calls on `sdk` and `manager` go out to a
 * scripted host, which records them by message code and text, while `host.SendMessage` and
 * `host.Send` feed host messages back in. Codes are numbered separately per direction: 14 going
 * out hides the banner, 14 coming in carries an ad status. Callbacks append to vectors, so one
 * comparison checks order, count and absence together. Host flags must be set before an ad is
 * asked for, because the bridge consults them at that moment.
 */
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "SdkFixture.h"
#include "sdk/PellSdk.h"

namespace quorlo::testing {
namespace {

class PellBridgeTest : public SdkTest {
 protected:
  void SetUp() override {
    SdkTest::SetUp();
    // Device values are set before Start() so that the bridge is created with the identity and
    // clock that the login test expects in the role record.
    device.uniqueId = "device-0042";
    device.utcMs = 1767225600000;
    device.localOffsetMs = 8 * 3600 * 1000;
    UseChannel(AppChannel::Pell);
    Start();
  }

  // Kept apart from SetUp so that a test can drop the singleton, change the channel and fetch the
  // three pointers again. The cast gives null when the singleton holds some other bridge, so a
  // wrong channel choice stops here and not at a later dereference.
  void Start() {
    sdk = &QuorloSdk::Instance();
    pell = dynamic_cast<PellSdk*>(sdk->Sdk());
    ASSERT_NE(pell, nullptr);
    manager = pell->Manager();
    ASSERT_NE(manager, nullptr);
  }

  // Sets every readiness and support flag to one value, so ads, exit support and the custom switch
  // flip together. A test that needs a mixed state overwrites single entries of `host.flags`.
  void Ready(bool ready = true) {
    for (const char* flag : {"getIntersFlag", "getVideoFlag", "getHiddenVideoFlag", "getBigNativeFlag",
                             "getFloatIconFlag", "getNativeLucencyFlag", "isSupportExit", "getCustomSwitch"})
      host.flags[flag] = ready;
  }

  // Builds an ad status the way the host sends it: JSON text inside the message text, with both
  // numbers as strings. SendAd(4, 507) carries adType "4" and adStatus "507", which the bridge
  // reads as a closed video.
  void SendAd(int adType, int adStatus) {
    host.SendMessage(14, json::Dump(Json{{"adType", std::to_string(adType)}, {"adStatus", std::to_string(adStatus)}}));
  }

  // Records the named handler's four events into `events`.
  void Listen(ADResultHandler& handler, const std::string& name) {
    // `name` is captured by value, since the reference may be bound to a temporary that is gone by
    // the time an event fires.
    handler.OnShowSuccess().Add([this, name] { events.push_back(name + ":show"); });
    handler.OnShowFail().Add([this, name] { events.push_back(name + ":showFail"); });
    handler.OnAdClicked().Add([this, name] { events.push_back(name + ":click"); });
    handler.OnAdClosed().Add([this, name] { events.push_back(name + ":close"); });
  }

  QuorloSdk* sdk = nullptr;
  PellSdk* pell = nullptr;
  PellSDKManager* manager = nullptr;
  std::vector<std::string> events;
};

// Each row runs one call and expects exactly one message with the given code. Other codes sent by
// the same call are not looked at.
TEST_F(PellBridgeTest, EveryOutboundMessageCarriesItsCodeAndText) {
  Ready();
  struct Case {
    const char* what;
    // Held as a function so that the call runs inside the loop, after the recorded calls and the
    // login flag have been reset.
    std::function<void()> call;
    int code;
    std::string text;
  };
  // The texts pin the wire format: Bottom is "0" and Top "1", slot 3 with "data" is joined to
  // "3_data", an empty word list goes out as "default", whole floats keep their decimal (2 becomes
  // 2.0), and booleans travel as the string "true" while integers stay numbers.
  const Case cases[] = {
      {"Login", [&] { manager->Login(); }, 1, ""},
      {"ShowInters", [&] { sdk->ShowInters("menu", nullptr); }, 3, ""},
      {"ShowBanner Bottom", [&] { sdk->ShowBanner(BannerType::Bottom); }, 4, "0"},
      {"ShowBanner Top", [&] { sdk->ShowBanner(BannerType::Top); }, 4, "1"},
      {"ShowVideo", [&] { sdk->ShowVideo("revive", nullptr, nullptr); }, 5, ""},
      {"Exit", [&] { sdk->Exit(); }, 8, ""},
      {"PopUpExitRetention", [&] { sdk->PopUpExitRetention(); }, 8, ""},
      {"ShowSplash", [&] { manager->ShowSplash(nullptr, nullptr, nullptr, nullptr); }, 11, ""},
      {"getGameObbRes", [&] { manager->getGameObbRes("v2", nullptr); }, 12, "v2"},
      {"Openforum", [&] { manager->setOpenforum(); }, 13, ""},
      {"HideBanner", [&] { sdk->HideBanner(); }, 14, ""},
      {"HideBigNative", [&] { sdk->HideBigNative(); }, 16, ""},
      {"OpenMoreGame", [&] { sdk->OpenMoreGame(); }, 18, ""},
      {"ShowBigNative", [&] { sdk->ShowBigNative("shop"); }, 19, ""},
      {"UmCustomeEvent", [&] { manager->UmCustomeEvent("ev"); }, 20, R"({"eventId":"ev"})"},
      {"UmCustomeEvents", [&] { manager->UmCustomeEvents("ev", "lbl"); }, 20,
       R"({"eventId":"ev","data":{"ev":"lbl"}})"},
      {"switchAccount",
       [&] {
         // The loop clears the login flag before each row, so the rows that leave an account first
         // set it again.
         manager->IsLogin = true;
         manager->SwitchAccount();
       },
       22, ""},
      {"Logout",
       [&] {
         manager->IsLogin = true;
         manager->LogOut();
       },
       23, ""},
      {"UmRegisterEvent", [&] { manager->Interface().UmRegisterEvent("reg"); }, 24, "reg"},
      {"setGameArchive", [&] { manager->SetGameArchive(3, "data", nullptr); }, 25, "3_data"},
      {"getGameArchive", [&] { manager->GetGameArchive(3, nullptr); }, 26, "3"},
      {"setVibrator", [&] { manager->setVibrator(150); }, 28, "150"},
      {"getBlockedWords", [&] { manager->GetBlockedWords("", nullptr); }, 30, "default"},
      {"ClearGameArchive", [&] { manager->ClearGameArchive(3, nullptr); }, 31, "3"},
      {"ShowHiddenVideo", [&] { manager->ShowHidenVideo(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr); }, 32,
       ""},
      {"ShowFloatIcon", [&] { sdk->ShowFloatIconAd(1.5f, 2); }, 34, R"({"PosX":1.5,"PosY":2.0})"},
      {"HideFloatIcon", [&] { sdk->HideFloatIcon(); }, 35, ""},
      {"CentermutualPush", [&] { manager->CentermutualPush(); }, 37, "1"},
      {"SelectmutualPush", [&] { manager->SelectmutualPush(); }, 37, "2"},
      {"setUserProperty",
       [&] {
         sdk->TrackUserProperty(KVItems{{KV("a"), KVValue(1)}, {KV("b"), KVValue(true)}});
       },
       38, R"({"a":1,"b":"true"})"},
      {"showProtocol", [&] { manager->showProtocol(); }, 40, ""},
      {"showUserAgreement", [&] { manager->showUserAgreement(); }, 41, ""},
      {"ShowNativeLucency", [&] { manager->ShowNativeLucency(0, 0.25f, nullptr, nullptr, nullptr, nullptr); }, 42,
       R"({"PosX":0.0,"PosY":0.25})"},
      {"HideNativeLucency", [&] { manager->HideNativeLucency(); }, 43, ""},
      {"CrossPushAction", [&] { manager->CrossPushAction(2); }, 44, "2"},
  };
  for (const Case& c : cases) {
    host.ClearCalls();
    // Login sends nothing while a player counts as logged in, so a flag left over from an earlier
    // row would suppress the message.
    manager->IsLogin = false;
    c.call();
    const auto sent = host.Messages(c.code);
    // A fatal check, because the next line indexes the first element and an empty result would be
    // read out of bounds.
    ASSERT_EQ(sent.size(), 1u) << c.what;
    EXPECT_EQ(sent[0].text, c.text) << c.what;
  }
}

TEST_F(PellBridgeTest, TrackSendsOneEventTextToTheHost) {
  sdk->Track("level", KVItems{{KV("id"), KVValue(10001)}, {KV("win"), KVValue(true)}}, EventLevel::Level_0);
  // Events use a host method of their own and are counted by its name, not by a message code.
  ASSERT_EQ(host.CountOf("ReportEvent"), 1);
  EXPECT_EQ(host.Calls().back().text, R"({"eventName":"level","data":{"id":10001,"win":"true"},"level":0})");
}

TEST_F(PellBridgeTest, QueriesFollowTheHostsAnswers) {
  // Both values are tried so that a query returning a constant fails in one of the two rounds.
  for (bool ready : {false, true}) {
    Ready(ready);
    EXPECT_EQ(sdk->GetVideoFlag(), ready);
    EXPECT_EQ(sdk->GetIntersFlag(), ready);
    EXPECT_EQ(sdk->GetBigNativeFlag(), ready);
    EXPECT_EQ(sdk->IsSupportExitRetention(), ready);
    EXPECT_EQ(sdk->GetSpecialGameSwitch(), ready);
  }
  EXPECT_TRUE(sdk->HasExit());
  struct Case {
    std::int32_t subChannel;
    bool moreGame, counsel;
  };
  // 1000 has counsel but no more-game entry, which shows that the two answers are decided
  // separately. Changing the channel between rows also requires the bridge to follow the host's
  // current value.
  const Case cases[] = {{1007, true, true}, {1182, false, false}, {2037, false, false}, {1000, false, true}};
  for (const Case& c : cases) {
    host.channelValue = c.subChannel;
    EXPECT_EQ(static_cast<int>(sdk->GetChannelName()), c.subChannel);
    EXPECT_EQ(sdk->HasMoreGame(), c.moreGame) << c.subChannel;
    EXPECT_EQ(sdk->HasGameCounsel(), c.counsel) << c.subChannel;
  }
}

TEST_F(PellBridgeTest, LoginSucceedsAtOnceAndNeverFails) {
  int success = 0, fail = 0;
  sdk->Login([&] { ++success; }, [&] { ++fail; });
  // Success is already counted although the host has sent no answer: the bridge reports it within
  // the Login call.
  EXPECT_EQ(success, 1);
  ASSERT_EQ(host.Messages(1).size(), 1u);
  // Code 39 carries the role record, submitted as part of the same login.
  const auto records = host.Messages(39);
  ASSERT_EQ(records.size(), 1u);
  const auto role = json::Parse(records[0].text);
  ASSERT_TRUE(role);
  EXPECT_EQ((*role)["dataType"], 2);
  EXPECT_EQ((*role)["roleID"], "device-0042");
  EXPECT_EQ((*role)["serverID"], 12345);
  // Both terms are milliseconds: 1767225600000 + 28800000 = 1767254400000.
  EXPECT_EQ((*role)["roleCreateTime"], device.utcMs + device.localOffsetMs);  // local time, not UTC

  host.SendMessage(3);  // the host's own failure comes later
  host.SendMessage(2);  // and a success
  EXPECT_EQ(success, 1);
  EXPECT_EQ(fail, 0);
  // One record came from the Login call and one from the host's success; the failure message adds
  // none.
  EXPECT_EQ(host.Messages(39).size(), 2u);  // the success resubmits the role record
  EXPECT_TRUE(log.Has("登录失败！"));

  // A host that fails inside the login call does not turn the answer into a failure either.
  host.OnCall = [](ScriptedHost& h, const ScriptedHost::Call& call) {
    // The hook runs while the bridge is still inside its outgoing login call, so the failure
    // arrives before Login returns.
    if (call.code == 1) h.SendMessage(3);
  };
  // The host's success above marked the player as logged in. Without this reset no login message
  // would go out and the hook would not fire.
  manager->IsLogin = false;
  sdk->Login([&] { ++success; }, [&] { ++fail; });
  EXPECT_EQ(success, 2);
  EXPECT_EQ(fail, 0);
}

TEST_F(PellBridgeTest, LoginMessagesSetTheLoginState) {
  // Sends the whole envelope by hand, with the type as a string. Numeric types are accepted too,
  // as other tests show.
  host.Send(R"({"type":"2","msg":""})");
  EXPECT_TRUE(manager->IsLogin);
  // The login success has already submitted a role record; clearing it lets the account switch
  // below be checked for exactly one.
  host.ClearCalls();
  manager->Login();
  EXPECT_TRUE(host.Messages(1).empty());
  EXPECT_TRUE(log.Has("玩家已经登录"));

  host.SendMessage(10);  // account switched: the role record again
  EXPECT_EQ(host.Messages(39).size(), 1u);
  EXPECT_TRUE(log.Has("切换账号成功！"));

  // Types 0 and 1 report how initialisation ended; the pair must leave the success line and a
  // single error line.
  host.SendMessage(0);
  host.SendMessage(1);
  EXPECT_TRUE(log.Has("初始化成功，登录游戏"));
  EXPECT_EQ(log.Count(SdkLogLevel::Error, "SDK初始化失败！"), 1);
}

// Message 9 clears the login flag on each sub-channel here, but what follows differs: 1006 quits
// directly, 2019 supports exit and so also sends the exit message (code 8), and 1007 does neither.
TEST_F(PellBridgeTest, LogoutQuitsOnlyOnThe4399SubChannels) {
  struct Case {
    std::int32_t subChannel;
    bool supportExit;
    int quits;
    int exits;
  };
  const Case cases[] = {{1006, false, 1, 0}, {2019, true, 1, 1}, {1007, true, 0, 0}};
  for (const Case& c : cases) {
    host.channelValue = c.subChannel;
    host.flags["isSupportExit"] = c.supportExit;
    // The quit counter adds up across rows, so it starts again from zero for each one.
    device.quits = 0;
    host.ClearCalls();
    manager->IsLogin = true;
    host.SendMessage(9);
    EXPECT_FALSE(manager->IsLogin);
    EXPECT_EQ(device.quits, c.quits) << c.subChannel;
    EXPECT_EQ(static_cast<int>(host.Messages(8).size()), c.exits) << c.subChannel;
  }
}

TEST_F(PellBridgeTest, ResultMessagesReachTheirCallbacks) {
  std::vector<std::string> got;
  manager->GetGameArchive(1, [&](const std::string& t) { got.push_back("archive:" + t); });
  host.SendMessage(12, R"({"gameArchive":"saved"})");
  // The archive callback receives the `gameArchive` field, not the raw text, so text that doesn't
  // parse has nothing to deliver.
  host.SendMessage(12, "not json");  // dropped
  manager->GetBlockedWords("bad", [&](bool ok, bool contains) {
    got.push_back(std::string("words:") + (ok ? "1" : "0") + (contains ? "1" : "0"));
  });
  // The answer is two booleans joined by an underscore. "true_false" gives 1 and 0;
  // "True_TRUE_extra" gives 1 and 1, as case and further parts are ignored. The last three lack
  // two readable booleans and call nothing. The callback stays registered after its first answer,
  // which is why one registration yields two entries.
  for (const char* msg : {"true_false", "True_TRUE_extra", "true", "yes_no", ""}) host.SendMessage(13, msg);
  manager->getGameObbRes("v", [&](const std::string& t) { got.push_back("obb:" + t); });
  host.SendMessage(8, "ready");
  manager->Interface().OnThirdPartyResult = [&](const std::string& t) { got.push_back("third:" + t); };
  host.SendMessage(15, "x");
  host.SendMessage(4);
  // Neither type 4 nor the unknown type 99 may reach any of the callbacks registered above.
  host.SendMessage(99, "anything");
  EXPECT_EQ(got, (std::vector<std::string>{"archive:saved", "words:10", "words:11", "obb:ready", "third:x"}));
}

TEST_F(PellBridgeTest, MalformedMessagesAreLoggedShortAndDropped) {
  int rewards = 0;
  Ready();
  // A pending video makes the test meaningful: a bad message mistaken for a reward would now have
  // something to pay out.
  sdk->ShowVideo(
      "v", [&] { ++rewards; }, nullptr);
  // Twenty thousand opening braces strain both the parser's nesting depth and the length limit on
  // log lines.
  const std::string huge(20000, '{');
  // Several entries are near misses of a real reward, which is type 7 with text "1". Cutting 7.5
  // down to an integer would give 7, while 1e30 and 99999999999 don't fit in 32 bits. The entries
  // of type 14 have a valid envelope but an unusable ad status inside.
  const std::string cases[] = {
      "",
      "not json",
      "[1,2]",
      "{}",
      R"({"type":"abc","msg":"1"})",
      R"({"type":7.5,"msg":"1"})",
      R"({"type":1e30,"msg":"1"})",
      R"({"type":99999999999,"msg":"1"})",
      R"({"type":null,"msg":"1"})",
      R"({"msg":"1"})",
      R"({"type":"7","msg":5})",
      R"({"type":14,"msg":"not json"})",
      R"({"type":14,"msg":"[]"})",
      R"({"type":14,"msg":"{\"adType\":\"x\",\"adStatus\":\"507\"}"})",
      R"({"type":)",
      "\xFF\xFE",
      huge,
  };
  for (const std::string& m : cases) host.Send(m);
  EXPECT_EQ(rewards, 0);
  // The bound holds for every logged line, so the 20000-byte message can't be echoed in full.
  for (const auto& line : log.lines) EXPECT_LT(line.text.size(), 400u);
  EXPECT_GE(log.Count(SdkLogLevel::Warning, "[PellReceive] dropped"), 10);

  // An ad status sent as an object rather than its text still counts.
  Listen(QuorloADListener::VideoHandler(), "video");
  host.Send(R"({"type":14,"msg":{"adType":4,"adStatus":507}})");
  EXPECT_EQ(events, (std::vector<std::string>{"video:close"}));
}

// Host texts carry account tokens and ids; the log shows only their length, unless SDK logging is
// on, and then never the token- or id-like fields.
TEST_F(PellBridgeTest, HostMessagesReachTheLogAsTypeAndLengthOnly) {
  // The quotes are escaped because this text is placed inside another JSON string. Once decoded it
  // is 54 bytes, against 66 as written here, and the log must report the decoded length.
  const std::string secretJson = R"({\"token\":\"tk-SECRET\",\"userId\":\"u-SECRET\",\"adType\":\"2\"})";
  struct Case {
    const char* what;
    std::string message;
    bool logMode;
    std::vector<std::string> shown;  // parts a log line must hold
  };
  // With logging off, just the type or label and the length may appear. With it on, JSON is shown
  // with token and id fields masked, but login text still appears as a length, and so does a
  // message that can't be parsed, since it has no fields to mask.
  const Case cases[] = {
      {"an ad status", R"({"type":14,"msg":")" + secretJson + R"("})", false, {"type:14", "(54 bytes)"}},
      {"a third-party answer", R"({"type":15,"msg":"plain-SECRET"})", false, {"type:15", "(12 bytes)"}},
      {"an archive", R"({"type":12,"msg":"archive-SECRET"})", false, {"存档(14 bytes)"}},
      {"a login", R"({"type":2,"msg":"login-SECRET"})", true, {"type:2", "(12 bytes)"}},
      {"a dropped message", R"({"type":"x","token":"tk-SECRET"})", false, {"dropped"}},
      {"not JSON at all", R"({"type":1,"token":"tk-SECRET")", true, {"dropped", "(29 bytes)"}},
      {"a dropped message while logging",
       R"({"type":"x","token":"tk-SECRET","adType":3})",
       true,
       {R"("token":"***")", R"("adType":3)"}},
      {"an ad status while logging",
       R"({"type":14,"msg":")" + secretJson + R"("})",
       true,
       {R"("token":"***")", R"("userId":"***")", R"("adType":"2")"}},
      {"plain text while logging", R"({"type":15,"msg":"third-party"})", true, {"third-party"}},
  };
  for (const Case& c : cases) {
    // Clearing the log ties each row's checks to its own message.
    log.lines.clear();
    QuorloSdk::LOG_MODE = c.logMode;
    host.Send(c.message);
    // Each confidential value contains this marker, so one search covers tokens, ids and plain
    // texts alike.
    EXPECT_FALSE(log.Mentions("SECRET")) << c.what;
    for (const std::string& part : c.shown) EXPECT_TRUE(log.Has(part)) << c.what << ": " << part;
  }
}

TEST_F(PellBridgeTest, AdStatusesMapToTheShowCallbacksOfTheirType) {
  Ready();
  Listen(QuorloADListener::BannerHandler(), "banner");
  Listen(QuorloADListener::InterHandler(), "inter");
  int closes = 0;
  sdk->ShowBanner(BannerType::Bottom);
  sdk->ShowInters("menu", [&] { ++closes; });
  SendAd(AdParams::AD_TYPE_BANNER, AdParams::AD_LOAD_FAILED);        // banner: a failed show
  SendAd(AdParams::AD_TYPE_INTERSTITIAL, AdParams::AD_LOAD_FAILED);  // interstitial: nothing
  SendAd(AdParams::AD_TYPE_INTERSTITIAL, AdParams::AD_SHOW_SUCCESS);
  SendAd(AdParams::AD_TYPE_INTERSTITIAL, AdParams::AD_CLICK);
  // An unknown status adds no event, as the expected list below shows.
  SendAd(AdParams::AD_TYPE_INTERSTITIAL, 999);
  SendAd(AdParams::AD_TYPE_INTERSTITIAL, AdParams::AD_CLOSE);
  SendAd(AdParams::AD_TYPE_NATIVE_LUCENCY, AdParams::AD_CLOSE);  // no one listens to type 7
  EXPECT_EQ(events, (std::vector<std::string>{"banner:showFail", "inter:show", "inter:click", "inter:close"}));
  // The callback passed to ShowInters runs beside the handler's close event, and just once.
  EXPECT_EQ(closes, 1);

  Ready(false);
  events.clear();
  // The earlier successful ShowInters is still recorded and would break the check that nothing was
  // sent.
  host.ClearCalls();
  sdk->ShowInters("menu", nullptr);
  sdk->ShowBigNative("shop");
  EXPECT_TRUE(host.Messages(3).empty());
  EXPECT_TRUE(host.Messages(19).empty());
  EXPECT_EQ(events, (std::vector<std::string>{"inter:showFail"}));
}

// Adds the per-request outcome, reward or failure, which the bridge reports apart from the handler
// events in `events`. Asking for a video also stops game time, so these tests follow both the
// payout and the saved time scale.
class RewardVideoTest : public PellBridgeTest {
 protected:
  void Show() {
    sdk->ShowVideo(
        "revive", [this] { outcomes.push_back("reward"); }, [this] { outcomes.push_back("fail"); });
  }
  std::vector<std::string> outcomes;
};

TEST_F(RewardVideoTest, RewardRestoresTheTimeScaleItFoundAndPaysOnce) {
  Ready();
  // A value other than 1 tells restoring the scale that was found from merely resetting it to
  // normal speed.
  device.timeScale = 0.5f;
  Listen(QuorloADListener::VideoHandler(), "video");
  Show();
  EXPECT_EQ(device.timeScale, 0);
  EXPECT_TRUE(manager->VideoHoldsTimeScale());
  SendAd(AdParams::AD_TYPE_VIDEO, AdParams::AD_SHOW_SUCCESS);
  host.SendMessage(7, "1");
  // The scale comes back with the reward, before the ad is closed.
  EXPECT_EQ(device.timeScale, 0.5f);
  host.SendMessage(7, "1");  // a duplicate
  host.SendMessage(7, "0");
  // The saved value was 0.5, so if the close restored it a second time the final check would read
  // 0.5 and not 0.25.
  device.timeScale = 0.25f;  // the game changes speed after the reward
  SendAd(AdParams::AD_TYPE_VIDEO, AdParams::AD_CLOSE);
  SendAd(AdParams::AD_TYPE_VIDEO, AdParams::AD_CLOSE);
  EXPECT_EQ(outcomes, (std::vector<std::string>{"reward"}));
  EXPECT_EQ(events, (std::vector<std::string>{"video:show", "video:close"}));
  EXPECT_EQ(device.timeScale, 0.25f);  // given back once, not forced again
}

TEST_F(RewardVideoTest, StrayRewardsPayNothing) {
  Ready();
  host.SendMessage(7, "1");  // no video asked for
  EXPECT_TRUE(outcomes.empty());
  Show();
  host.SendMessage(7, "0");
  // The "0" has already settled the request as failed, so a reward arriving afterwards finds
  // nothing to pay.
  host.SendMessage(7, "1");
  EXPECT_EQ(outcomes, (std::vector<std::string>{"fail"}));
  EXPECT_EQ(device.timeScale, 1);
}

TEST_F(RewardVideoTest, CloseAndShowFailureGiveTheTimeScaleBack) {
  Ready();
  // Either status ends the hold on game time without settling the outcome: neither callback has
  // run by the end of the loop.
  for (int status : {AdParams::AD_CLOSE, AdParams::AD_SHOW_FAILED}) {
    device.timeScale = 2;
    Show();
    EXPECT_EQ(device.timeScale, 0);
    SendAd(AdParams::AD_TYPE_VIDEO, status);
    EXPECT_EQ(device.timeScale, 2) << status;
  }
  EXPECT_TRUE(outcomes.empty());
}

TEST_F(RewardVideoTest, AHostAnsweringInsideTheCallLeavesTheGameRunning) {
  Ready();
  device.timeScale = 0.75f;
  host.OnCall = [this](ScriptedHost& h, const ScriptedHost::Call& call) {
    // Limits the hook to the video request, so that it doesn't answer other calls to the host.
    if (call.code != 5) return;
    SendAd(AdParams::AD_TYPE_VIDEO, AdParams::AD_SHOW_SUCCESS);
    h.SendMessage(7, "1");
    SendAd(AdParams::AD_TYPE_VIDEO, AdParams::AD_CLOSE);
  };
  Show();
  EXPECT_EQ(outcomes, (std::vector<std::string>{"reward"}));
  // The whole exchange is over before the outgoing call returns. A bridge that stopped time after
  // that call would freeze the game with no message left to release it.
  EXPECT_EQ(device.timeScale, 0.75f);
  EXPECT_FALSE(manager->VideoHoldsTimeScale());
}

TEST_F(RewardVideoTest, AVideoThatNeverAnsweredDoesNotLeaveTheNextOneAtZero) {
  Ready();
  device.timeScale = 1.5f;
  Show();  // never answered
  // The second request finds the scale at 0, put there by the first. It must keep the 1.5 saved
  // earlier; saving the 0 would restore a frozen game.
  Show();
  host.SendMessage(7, "1");
  EXPECT_EQ(device.timeScale, 1.5f);
  // One reward message pays one request, even though two were made.
  EXPECT_EQ(outcomes, (std::vector<std::string>{"reward"}));
}

TEST_F(RewardVideoTest, AHostThatNeverAnswersFailsTheVideoAfterATimeOutInRealTime) {
  struct Case {
    const char* what;
    const char* lateCode;  // sent after the time-out; null: nothing
    bool answeredInTime;
  };
  const Case cases[] = {
      {"never answered", nullptr, false},
      {"a reward after the time-out", "1", false},
      {"a failure after the time-out", "0", false},
      {"rewarded in time", nullptr, true},
  };
  // Each simulated frame below lasts 0.1 s of real time, so ten frames make a second; a limit of
  // 30 s, say, would take 300 frames.
  const int framesToTimeOut = static_cast<int>(PellSDKManager::kVideoAnswerTimeoutSeconds * 10);
  // What waits on the dispatcher without a video (the bridge's back-key watch).
  const std::size_t idle = dispatcher.PendingCount();
  for (const Case& c : cases) {
    outcomes.clear();
    Ready();
    device.timeScale = 0.75f;
    Show();
    // Stops one frame short of the limit. Game time gets a delta of 0, as it would while the video
    // holds the scale at zero, so a time-out measured in game time would not expire.
    Frames(framesToTimeOut - 1, 0, 0.1);  // game time stands still; real time runs
    EXPECT_TRUE(outcomes.empty()) << c.what;
    EXPECT_EQ(device.timeScale, 0) << c.what;
    if (c.answeredInTime) host.SendMessage(7, "1");
    // Two frames carry the clock one frame past the limit, which leaves room for rounding when 0.1
    // is added up many times.
    Frames(2, 0, 0.1);
    EXPECT_EQ(outcomes, (std::vector<std::string>{c.answeredInTime ? "reward" : "fail"})) << c.what;
    EXPECT_EQ(device.timeScale, 0.75f) << c.what;
    if (c.lateCode) host.SendMessage(7, c.lateCode);
    SendAd(AdParams::AD_TYPE_VIDEO, AdParams::AD_CLOSE);
    // Runs through a second full period, so that a watch left active after the request was settled
    // would show up as an extra outcome.
    Frames(framesToTimeOut, 0, 0.1);
    EXPECT_EQ(outcomes.size(), 1u) << c.what;
    EXPECT_EQ(device.timeScale, 0.75f) << c.what;
    EXPECT_FALSE(manager->VideoHoldsTimeScale()) << c.what;
    // An equal count shows that the time-out watch was removed, whether the video was answered or
    // expired.
    EXPECT_EQ(dispatcher.PendingCount(), idle) << c.what;
  }
}

TEST_F(RewardVideoTest, AVideoThatIsNotReadyFailsAndShowsTheToast) {
  Ready(false);
  device.timeScale = 0.5f;
  QuorloADListener::VideoHandler().OnShowFail().Add([this] { outcomes.push_back("showFail"); });
  Show();
  // The handler hears of the failed show before the request's own failure callback runs.
  EXPECT_EQ(outcomes, (std::vector<std::string>{"showFail", "fail"}));
  EXPECT_EQ(device.timeScale, 0.5f);
  EXPECT_TRUE(host.Messages(5).empty());
  EXPECT_FALSE(ToastMgr::Instance().panelActive);  // shown from the frame loop
  Frame(0, 0.016);
  EXPECT_TRUE(ToastMgr::Instance().panelActive);
  EXPECT_EQ(ToastMgr::Instance().toastText, "暂时没有广告！");
  // The request has already failed, so a late reward must not add a third outcome.
  host.SendMessage(7, "1");
  EXPECT_EQ(outcomes.size(), 2u);
}

TEST_F(RewardVideoTest, ToastsMayBeAskedForFromAnyThread) {
  std::thread worker([] { ToastMgr::Instance().Show("from a worker"); });
  // Joining first guarantees that the request is in place before the frame that should display it.
  worker.join();
  Frame(0, 0.016);
  EXPECT_EQ(ToastMgr::Instance().toastText, "from a worker");
  EXPECT_EQ(ToastGUI::Instance().TxtContent, "from a worker");
}

TEST_F(RewardVideoTest, TheNoAdBridgeGrantsAtOnce) {
  // The singleton must be dropped before the channel type changes, so that Start() gets a newly
  // built bridge; the pointers from SetUp belong to the previous one.
  QuorloSdk::SetInstanceNull();
  GameSetting::Instance().appChannelType = ChannelType::NoAd;
  Start();
  host.ClearCalls();
  EXPECT_TRUE(sdk->GetVideoFlag());
  EXPECT_TRUE(sdk->GetIntersFlag());
  Show();
  // The reward is recorded before Show() returns, with no host message or frame in between.
  EXPECT_EQ(outcomes, (std::vector<std::string>{"reward"}));
  EXPECT_EQ(device.timeScale, 1);
  int success = 0;
  sdk->Login([&] { ++success; }, nullptr);
  EXPECT_EQ(success, 1);
  EXPECT_TRUE(manager->IsLogin);
  // Both the video and the login were settled inside the bridge, without a single message to the
  // host since the calls were cleared.
  EXPECT_EQ(host.CountOf("ReciveMessageFromVantor"), 0);
  EXPECT_FALSE(log.Mentions("device-0042"));  // the role record is logged with the identifier masked
}

}  // namespace
}  // namespace quorlo::testing
