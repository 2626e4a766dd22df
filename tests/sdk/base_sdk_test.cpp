/*
 * Checks what an adapter inherits from BaseSdk when it overrides next to nothing: unsupported
 * operations refuse through their callbacks, flags answer false, and a few defaults do real work
 * through the platform backends. The callback cases append to one shared list, so a single
 * comparison covers which callbacks ran, with what text and in what order. Expected log lines are
 * part of the contract, so the fixture switches the SDK log on after the common reset. The last
 * test runs two simple adapters whose calls report success.
 */
#include <functional>
#include <string>
#include <vector>

#include "SdkFixture.h"
#include "sdk/BaseSdk.h"
#include "sdk/DemoSdk.h"
#include "sdk/QuorloTestSdk.h"

namespace quorlo::testing {
namespace {

// The adapter base with nothing overridden but the two operations every adapter must give, and a
// listing of packaged assets to run the bundle filter over.
class BareSdk final : public BaseSdk {
 public:
  void OnCreate() override {}
  void InitSdk(Action, Action) override {}
  // Returns the same listing for whatever directory is asked for and records the directory, so a
  // test can check both the filter's result and the place it looked in.
  std::vector<std::string> GetAndroidAssetsFiles(const std::string& dir) override {
    listed.push_back(dir);
    return assets;
  }
  std::vector<std::string> assets;
  std::vector<std::string> listed;
};

class BaseSdkTest : public SdkTest {
 protected:
  void SetUp() override {
    // Has to come first: it resets the statics, which switches LOG_MODE off, so setting the flag
    // earlier would be undone.
    SdkTest::SetUp();
    QuorloSdk::LOG_MODE = true;
  }
  BareSdk sdk;
};

TEST_F(BaseSdkTest, UnsupportedOperationsAnswerThroughTheirCallbacks) {
  std::vector<std::string> got;
  // The label is captured by value because the parameter is gone once mark returns, while the list
  // is captured by reference so that callbacks write into the test's own one.
  auto mark = [&](const char* what) { return [&got, what] { got.push_back(what); }; };
  auto text = [&](const char* what) {
    return [&got, what](const std::string& t) { got.push_back(std::string(what) + ":" + t); };
  };
  // `line` is searched for as a part of a logged line, so a case may give the full message or just
  // the operation's name.
  struct Case {
    const char* what;
    std::function<void()> call;
    std::vector<std::string> expected;
    const char* line;
  };
  // Callbacks that must stay silent are passed as marks too: if one ran, its label would turn up
  // in the list and break the comparison. Login expects an empty list, so neither of its callbacks
  // may run.
  const Case cases[] = {
      {"ShowVideo",
       [&] { sdk.ShowVideo("scene", mark("success"), mark("fail")); },
       {"fail"},
       "[BaseSdk] ShowVideo 空实现！sceneName：scene 触发失败回调"},
      {"ShowInters", [&] { sdk.ShowInters("scene", mark("close")); }, {"close"}, "[BaseSdk] ShowInters  触发onclose"},
      {"ShowInterstitial",
       [&] { sdk.ShowInterstitial("scene", mark("show"), mark("close")); },
       {"show", "close"},
       "[BaseSdk] ShowInterstitial  onClose"},
      {"OpenCustomerService",
       [&] { sdk.OpenCustomerService(mark("success"), mark("fail")); },
       {"fail"},
       "[BaseSdk] OpenCustomerService 不支持！触发失败回调"},
      {"CreateShortcut",
       [&] { sdk.CreateShortcut(mark("success"), mark("fail")); },
       {"fail"},
       "[BaseSdk] CreateShortcut 不支持！ 触发失败回调"},
      {"AddCommonUse",
       [&] { sdk.AddCommonUse(mark("success"), mark("fail")); },
       {"fail"},
       "[BaseSdk] AddCommonUse 不支持！ 触发失败回调"},
      {"Share",
       [&] {
         // The code and the message are joined with a colon, so -1 and its text appear as one
         // entry; the dictionary is expected in the log as compact JSON.
         sdk.Share(Json{{"k", 1}}, mark("success"),
                   [&](int code, const std::string& m) { got.push_back(std::to_string(code) + ":" + m); });
       },
       {"-1:不支持分享"},
       "[BaseSdk] Share  不支持！ dictionary：{\"k\":1}"},
      {"ShareRecord",
       [&] {
         sdk.ShareRecord(mark("success"), text("fail"), mark("cancel"), "t", {"a", "b"});
       },
       {"fail:no support"},
       "[BaseSdk] ShareRecord 不支持！触发失败回调，title：t  topics：[\"a\",\"b\"]"},
      {"GetWeChatClubData",
       [&] { sdk.GetWeChatClubData({}, nullptr, text("fail")); },
       {"fail:no support"},
       "GetWeChatClubData"},
      {"GetRankData", [&] { sdk.GetRankData({}, nullptr, text("fail")); }, {"fail:no support"}, "GetRankData"},
      {"CloudArchive_GetKeys",
       [&] { sdk.CloudArchive_GetKeys(nullptr, text("fail")); },
       {"fail:no support"},
       "CloudArchive_GetKeys"},
      {"QlinkApi_User",
       [&] { sdk.QlinkApi_User("r", "b", nullptr, text("fail")); },
       {"fail:no support"},
       "QlinkApi_User"},
      {"UploadShareTask",
       [&] { sdk.UploadShareTask("t", "u", "e", mark("success"), text("fail")); },
       {"fail:not support"},
       "UploadShareTask"},
      {"NavigateToSidebar",
       [&] { sdk.NavigateToSidebar(mark("success"), text("fail")); },
       {"fail:not support"},
       "NavigateToSidebar"},
      {"RequestVideoLikeRank",
       [&] { sdk.RequestVideoLikeRank("tag", nullptr, text("fail"), 10, RankType::Week, false); },
       {"fail:not support"},
       "RequestVideoLikeRank"},
      {"NavigateToVideoView",
       [&] { sdk.NavigateToVideoView("v", mark("success"), mark("fail"), mark("complete")); },
       {"fail", "complete"},
       "[BaseSdk] NavigateToVideoView 不支持，返回失败"},
      {"GetFeatureWhitelist",
       [&] { sdk.GetFeatureWhitelist(nullptr, mark("fail")); },
       {"fail"},
       "[BaseSdk] GetFeatureWhitelist 空实现!"},
      {"SetImRankData",
       [&] {
         // The flag becomes a prefix, so a refusal with its message reads "false:" followed by the
         // text.
         sdk.SetImRankData({}, [&](bool ok, const std::string& m) { got.push_back((ok ? "true:" : "false:") + m); });
       },
       {"false:SetImRankData 空实现!"},
       "[BaseSdk] SetImRankData 空实现!"},
      {"RequestAssetDelivery",
       [&] {
         // Two empty strings joined by the bar leave "|", which tells a callback that ran with
         // empty values from one that never ran.
         sdk.RequestAssetDelivery("p", [&](const std::string& a, const std::string& b) { got.push_back(a + "|" + b); });
       },
       {"|"},
       "[BaseSdk] RequestAssetDelivery 空实现!"},
      {"RequestRemoteConfig",
       [&] { sdk.RequestRemoteConfig(text("complete")); },
       {"complete:"},
       "[BaseSdk] RequestRemoteConfig  不支持！ 返回空"},
      {"CloudArchive_Initialize",
       [&] { sdk.CloudArchive_Initialize(mark("success"), text("fail")); },
       {"success"},
       "[BaseSdk] CloudArchive_Initialize  默认初始化成功！"},
      {"Login", [&] { sdk.Login(mark("success"), mark("fail")); }, {}, "[BaseSdk] Login"},
      {"absent callbacks are skipped",
       [&] { sdk.ShowInterstitial("scene", nullptr, nullptr); },
       {},
       "[BaseSdk] ShowInterstitial  onShow"},
  };
  for (const Case& c : cases) {
    // The list and the log are shared by all cases, so both are emptied before each call;
    // otherwise a line from an earlier case could satisfy this one.
    got.clear();
    log.lines.clear();
    c.call();
    EXPECT_EQ(got, c.expected) << c.what;
    EXPECT_TRUE(log.Has(c.line)) << c.what;
  }
}

TEST_F(BaseSdkTest, UnsupportedFlagsAnswerFalseWithOneLineEach) {
  const std::vector<std::pair<const char*, std::function<bool()>>> flags = {
      {"HasVideo", [&] { return sdk.HasVideo(); }},
      {"HasInters", [&] { return sdk.HasInters(); }},
      {"HasBigNative", [&] { return sdk.HasBigNative(); }},
      {"GetPatchAdFlag", [&] { return sdk.GetPatchAdFlag(); }},
      {"HasExit", [&] { return sdk.HasExit(); }},
      {"IsSupportShortcut", [&] { return sdk.IsSupportShortcut(); }},
      {"HasMoreGame", [&] { return sdk.HasMoreGame(); }},
      {"StopRecord", [&] { return sdk.StopRecord(); }},
      {"IsEURegion", [&] { return sdk.IsEURegion(); }},
  };
  for (const auto& [name, flag] : flags) {
    // Emptied for each flag, because the size check below counts the lines of one call.
    log.lines.clear();
    EXPECT_FALSE(flag()) << name;
    // An ASSERT, since the next line indexes the first entry and must not run on an empty list.
    ASSERT_EQ(log.lines.size(), 1u) << name;
    // Searching backwards from position 0 can match just at the start, so a result of 0 means the
    // line begins with the prefix and the flag's name.
    EXPECT_EQ(log.lines[0].text.rfind(std::string("[QUORLO_VANTOR] [BaseSdk] ") + name, 0), 0u) << log.lines[0].text;
  }
  log.lines.clear();
  sdk.HasExit();
  EXPECT_TRUE(log.Has("[BaseSdk] HasExit 默认返回：false"));

  QuorloSdk::LOG_MODE = false;
  log.lines.clear();
  // Switching the log off silences the line but leaves the answer unchanged.
  EXPECT_FALSE(sdk.HasVideo());
  EXPECT_TRUE(log.lines.empty());  // the SDK log is off
}

TEST_F(BaseSdkTest, DefaultsThatDoRealWork) {
  // One device id feeds both the user id and GAID. The callers get all twelve characters, while
  // the log shows the first four and three asterisks.
  device.uniqueId = "abcdef123456";
  EXPECT_EQ(sdk.GetChannelName(), ChannelName::Unknown);
  EXPECT_EQ(sdk.GetNetWorkCountryIso(), "unknown");
  EXPECT_EQ(sdk.GetSDKUserID(), "abcdef123456");
  EXPECT_EQ(sdk.GetDeviceInfo().GAID, "abcdef123456");
  EXPECT_EQ(sdk.GetMiniGameScreenSize(), eng::Vector2(1080, 1920));
  EXPECT_FALSE(log.Mentions("abcdef123456"));  // identifiers are logged shortened
  EXPECT_TRUE(log.Has("[BaseSdk] GetSDKUserID result：abcd***"));

  EXPECT_EQ(sdk.GetDeviceType(), DeviceType::UnKnown);
  device.platform = DevicePlatform::Android;
  EXPECT_EQ(sdk.GetDeviceType(), DeviceType::Android);

  log.lines.clear();
  // Before the reachable flag is cleared, the kind of network is unknown and one line says so;
  // once it is cleared the answer is NO, without a log line.
  EXPECT_EQ(sdk.GetNetworkType(), NetworkType::UnKnown);
  EXPECT_EQ(log.lines.size(), 1u);
  device.reachable = false;
  log.lines.clear();
  EXPECT_EQ(sdk.GetNetworkType(), NetworkType::NO);
  EXPECT_TRUE(log.lines.empty());

  sdk.Exit();
  // The device backend counts the request to quit, so the test process goes on.
  EXPECT_EQ(device.quits, 1);

  // Ids rise by one with each toast, and the second text replaces the first in the single ToastGUI
  // instance.
  const int first = sdk.ShowToast("hello", true, 2);
  EXPECT_EQ(sdk.ShowToast("again", true, 2), first + 1);
  EXPECT_EQ(ToastGUI::Instance().TxtContent, "again");
}

TEST_F(BaseSdkTest, BundleListingKeepsEachBundleNameOnce) {
  // The first two entries both reduce to ui.bundle and so count once, and catalog.json is dropped
  // for its ending. Four entries give two names, in the order of first appearance.
  sdk.assets = {"aa/Android/ui.bundle", "ui.bundle", "fonts.bundle", "catalog.json"};
  EXPECT_EQ(sdk.GetAAAndroidBundleFiles(), (std::vector<std::string>{"ui.bundle", "fonts.bundle"}));
  EXPECT_EQ(sdk.listed, (std::vector<std::string>{"aa/Android"}));
  // The qualified name bypasses the override above and runs the base's own listing.
  EXPECT_TRUE(sdk.BaseSdk::GetAndroidAssetsFiles("aa/Android").empty());  // off Android
}

TEST_F(BaseSdkTest, SimpleAdaptersSucceed) {
  QuorloSdk::LOG_MODE = false;
  int success = 0, fail = 0;
  DemoSdk demo;
  demo.Login([&] { ++success; }, [&] { ++fail; });
  demo.InitSdk([&] { ++success; }, [&] { ++fail; });
  std::string user, token;
  // The comma operator makes both assignments in one statement. Success shows in the two strings,
  // so the success counter does not move here.
  demo.LoginGoogle([&](const std::string& u, const std::string& t) { user = u, token = t; }, [&] { ++fail; });
  EXPECT_EQ(success, 2);
  EXPECT_EQ(fail, 0);
  EXPECT_EQ(user, "68920042a3");
  EXPECT_EQ(token, "qokmrdwe");
  EXPECT_FALSE(demo.HasInters());

  QuorloTestSdk test;
  test.OnCreate();
  test.ShowVideo(
      "s", [&] { ++success; }, [&] { ++fail; });
  EXPECT_TRUE(test.HasVideo());
  EXPECT_FALSE(test.HasInters());
  // The only callback is the close one, counted here as a success; it runs although HasInters has
  // just answered false.
  test.ShowInters("s", [&] { ++success; });  // closes at once
  // Login and InitSdk gave two, then the video's success and the interstitial's close bring the
  // count to four.
  EXPECT_EQ(success, 4);
  EXPECT_EQ(fail, 0);
  // Written whatever the SDK log switch.
  EXPECT_TRUE(log.Has("[QuorloTestSdk] OnCreate Done!"));
  EXPECT_TRUE(log.Has("[QuorloTestSdk] ShowVideo 成功！"));
}

}  // namespace
}  // namespace quorlo::testing
