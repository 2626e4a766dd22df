/*
 * Checks the facade, QuorloSdk, and the configuration around it: which adapter a channel gets, how
 * calls are reshaped before they reach the adapter, and how often callbacks run. Most tests choose
 * a channel, create the facade through Instance and look at the log, at counters or at a ProbeSdk
 * that records what it was handed. The facade, its flags and the configuration are static, so a
 * test that loops over channels calls ResetSdkStatics before choosing the next one. Time passes
 * only through the frames a test runs.
 */
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "ProbeSdk.h"
#include "SdkFixture.h"
#include "sdk/DemoSdk.h"
#include "sdk/PellSdk.h"
#include "sdk/QuorloTestSdk.h"

namespace quorlo::testing {
namespace {

namespace fs = std::filesystem;

using FacadeTest = SdkTest;

TEST_F(FacadeTest, TwoFirstAccessesCreateOneFacadeAndRunInitOnce) {
  UseChannel(AppChannel::Test);
  EXPECT_FALSE(QuorloSdk::HasInstance());
  QuorloSdk* first = &QuorloSdk::Instance();
  QuorloSdk* second = &QuorloSdk::Instance();
  EXPECT_EQ(first, second);
  EXPECT_TRUE(QuorloSdk::HasInstance());
  // The counts matter as much as the equal pointers: a second creation would write these lines
  // again.
  EXPECT_EQ(log.Count("[QuorloSdk] Channel:Test"), 1);
  EXPECT_EQ(log.Count("[QuorloTestSdk] OnCreate..."), 1);
  EXPECT_NE(dynamic_cast<QuorloTestSdk*>(first->Sdk()), nullptr);
}

// Without an adapter the preload would wait forever for InitSdk's answer.
TEST_F(FacadeTest, UnboundChannelsAndAdaptersThatCanNotBeBuiltRunOnTheDemoAdapter) {
  struct Case {
    const char* what;
    AppChannel channel;
    const char* errorLine;
    const char* abbreviation;
  };
  // Four ways to end up without the wanted adapter: no binding for the value, a class that is not
  // built in, a factory that returns nothing and one that throws. The error line is matched as a
  // part of the logged text.
  const Case cases[] = {
      {"outside the enumeration", static_cast<AppChannel>(99), "未绑定SDK Class Channel:99 采用默认实现：DemoSdk",
       "_unknown_"},
      {"class not in this build", AppChannel::Google, "Quorlo.TarnGoogleSdk", "_g_"},
      {"factory builds nothing", kNoAdapterChannel, "SDK Class Quorlo.LightSdk 无法创建", "_a2_"},
      {"factory throws", kThrowingChannel, "SDK Class Quorlo.VivoLyrSdk 无法创建", "_v2_"},
  };
  for (const Case& c : cases) {
    // Without the reset, Instance would hand back the facade of the previous case and the new
    // channel would have no effect.
    ResetSdkStatics();
    log.lines.clear();
    UseChannel(c.channel);
    QuorloSdk& sdk = QuorloSdk::Instance();
    EXPECT_EQ(log.Count(SdkLogLevel::Error, c.errorLine), 1) << c.what;
    EXPECT_NE(dynamic_cast<DemoSdk*>(sdk.Sdk()), nullptr) << c.what;
    int success = 0, fail = 0;
    sdk.InitSdk([&] { ++success; }, [&] { ++fail; });
    sdk.Login([&] { ++success; }, [&] { ++fail; });
    EXPECT_EQ(success, 2) << c.what;
    EXPECT_EQ(fail, 0) << c.what;
    // The version code still carries the abbreviation of the configured channel, not one for the
    // demo adapter that stands in.
    EXPECT_NE(sdk.GetVersionCode().find(c.abbreviation), std::string::npos) << c.what;
  }
}

TEST_F(FacadeTest, OnTheDemoAdapterEveryOperationAnswersHarmlessly) {
  UseChannel(kNoAdapterChannel);
  device.uniqueId = "device-1234";
  QuorloSdk& sdk = QuorloSdk::Instance();
  ASSERT_NE(dynamic_cast<DemoSdk*>(sdk.Sdk()), nullptr);

  // The cases below capture text and runs by reference and share them, so a case that depends on a
  // starting value sets it itself.
  std::string text = "unset";
  int runs = 0;
  struct Case {
    const char* what;
    std::function<bool()> holds;
  };
  const Case cases[] = {
      {"GetVideoFlag", [&] { return !sdk.GetVideoFlag(); }},
      {"HasVideo", [&] { return !sdk.HasVideo() && log.Has("[SDK调用成功] HasVideo 已过时 请改用 GetVideoFlag"); }},
      {"GetChannelName", [&] { return sdk.GetChannelName() == ChannelName::Unknown; }},
      {"GetNetWorkCountryIso", [&] { return sdk.GetNetWorkCountryIso() == "unknown"; }},
      {"GetNetworkType", [&] { return sdk.GetNetworkType() == NetworkType::UnKnown; }},
      {"GetSDKUserID", [&] { return sdk.GetSDKUserID() == "device-1234"; }},
      {"GetDeviceUniqueID", [&] { return sdk.GetDeviceUniqueID() == "device-1234"; }},
      {"GetMiniGameScreenSize", [&] { return sdk.GetMiniGameScreenSize() == eng::Vector2(1080, 1920); }},
      {"StopRecord", [&] { return !sdk.StopRecord(); }},
      {"GetRecordDuration", [&] { return sdk.GetRecordDuration() == 0; }},
      {"OpenCustomerService",
       [&] {
         runs = 0;
         // The weights tell the callbacks apart: 10 for the first and 1 for the second, so a total
         // of 1 means the second ran once and the first did not.
         sdk.OpenCustomerService([&] { runs += 10; }, [&] { ++runs; });
         return runs == 1;
       }},
      {"CreateWeChatClubButton", [&] { return sdk.CreateWeChatClubButton(0, 0, 1, 1, "") != nullptr; }},
      {"GetWeChatClubData",
       [&] {
         sdk.GetWeChatClubData({}, nullptr, [&](const std::string& e) { text = e; });
         return text == "no support";
       }},
      {"UploadShareTask",
       [&] {
         sdk.UploadShareTask("t", "u", "e", nullptr, [&](const std::string& e) { text = e; });
         return text == "not support";
       }},
      {"ShowToast", [&] { return sdk.ShowToast("a", false, 1) + 1 == sdk.ShowToast("b", false, 1); }},
      {"IsSeaApp", [&] { return !sdk.IsSeaApp(); }},
      {"GetDeviceInfo", [&] { return sdk.GetDeviceInfo().GAID == "device-1234"; }},
      {"RequestRemoteConfig",
       [&] {
         // Set to something other than empty first, so that an empty text can only come from the
         // callback having run.
         text = "unset";
         sdk.RequestRemoteConfig([&](const std::string& t) { text = t; }, 8);
         return text.empty();
       }},
      {"GetAssetPath", [&] { return sdk.GetAssetPath("pack").empty(); }},
      {"GetAAAndroidBundleFiles", [&] { return sdk.GetAAAndroidBundleFiles().empty(); }},
      {"CloudArchive_Initialize",
       [&] {
         runs = 0;
         sdk.CloudArchive_Initialize([&] { ++runs; }, nullptr);
         return runs == 1;
       }},
      {"InitSdk and Login succeed, a video fails",
       [&] {
         // Initialisation and login add 1 each and the failed video adds 10, which makes 12. A
         // callback on the wrong side adds 100 and cannot be mistaken for that total.
         runs = 0;
         sdk.InitSdk([&] { ++runs; }, [&] { runs += 100; });
         sdk.Login([&] { ++runs; }, [&] { runs += 100; });
         sdk.Track("e", {}, EventLevel::Level_0);
         sdk.ShowVideo(
             "scene", [&] { runs += 100; }, [&] { runs += 10; });
         return runs == 12;
       }},
  };
  // The lambdas run here, in table order, not where they are written.
  for (const Case& c : cases) EXPECT_TRUE(c.holds()) << c.what;
}

TEST_F(FacadeTest, PivotTypesBecomeColumnAndRowFractions) {
  UseChannel(kProbeChannel);
  auto* probe = dynamic_cast<ProbeSdk*>(QuorloSdk::Instance().Sdk());
  ASSERT_NE(probe, nullptr);
  // Entry p is the column p % 3 and the row p / 3, each halved. Pivot 5, for example, is column 2
  // and row 1, which gives {1, 0.5}.
  const std::array<float, 2> expected[] = {{0, 0},    {0.5f, 0}, {1, 0},    {0, 0.5f}, {0.5f, 0.5f},
                                           {1, 0.5f}, {0, 1},    {0.5f, 1}, {1, 1}};
  for (int p = 0; p < 9; ++p) QuorloSdk::Instance().ShowCustomAdPos(7, static_cast<PivotType>(p), 10, 20);
  ASSERT_EQ(probe->pivots.size(), 9u);
  for (int p = 0; p < 9; ++p) EXPECT_EQ(probe->pivots[p], expected[p]) << "pivot " << p;

  // Nine is one past the last pivot: the adapter receives nothing and the facade logs an error
  // with the number.
  QuorloSdk::Instance().ShowCustomAdPos(7, static_cast<PivotType>(9), 10, 20);
  EXPECT_EQ(probe->pivots.size(), 9u);
  EXPECT_EQ(log.Count(SdkLogLevel::Error, "未处理的类型:9"), 1);
}

TEST_F(FacadeTest, RememberedInterstitialAndVideoCallbacks) {
  UseChannel(kProbeChannel);
  QuorloSdk& sdk = QuorloSdk::Instance();
  std::vector<std::string> ran;
  sdk.ShowInterstitial(
      "a", [&] { ran.push_back("show"); }, [&] { ran.push_back("close-a"); });
  // This second request replaces the close callback remembered from "a", so the close code further
  // down runs close-b alone.
  sdk.ShowInters("b", [&] { ran.push_back("close-b"); });
  // A code other than the close code must leave the remembered callback in place.
  sdk.OnExtraCallBack(1, "");
  EXPECT_TRUE(ran.empty());
  sdk.OnExtraCallBack(static_cast<int>(CallBackCode::IntersOnClose), "");
  EXPECT_EQ(ran, (std::vector<std::string>{"close-b"}));
}

// A video pays once: its first outcome, through the adapter or the facade, runs one callback.
TEST_F(FacadeTest, AVideosSuccessAndFailureAreOneShot) {
  UseChannel(kProbeChannel);
  QuorloSdk& sdk = QuorloSdk::Instance();
  auto* probe = dynamic_cast<ProbeSdk*>(sdk.Sdk());
  ASSERT_NE(probe, nullptr);
  std::vector<std::string> ran;
  int events = 0;
  QuorloSdk::OnVideoRewardSuccessEvent().Add([&] { ++events; });
  // The name is captured as a pointer, which is fine for the string literals passed here because
  // they outlive the callbacks.
  auto show = [&](const char* name) {
    sdk.ShowVideo(
        name, [&ran, name] { ran.push_back(std::string(name) + ":reward"); },
        [&ran, name] { ran.push_back(std::string(name) + ":fail"); });
  };

  show("a");
  // The first call settles the video. The four after it, successes and failures by both routes,
  // find nothing left to run, and the reward event is raised once.
  sdk.OnRewardVideoCallBack(true);
  sdk.OnRewardVideoCallBack(true);
  sdk.InvokeVideoSuccess();
  sdk.OnRewardVideoCallBack(false);
  sdk.InvokeVideoFail();
  EXPECT_EQ(ran, (std::vector<std::string>{"a:reward"}));
  EXPECT_EQ(events, 1);

  show("b");
  // Here the failure comes first, so the success that follows neither pays nor raises the event.
  sdk.InvokeVideoFail();
  sdk.InvokeVideoSuccess();
  EXPECT_EQ(ran, (std::vector<std::string>{"a:reward", "b:fail"}));
  EXPECT_EQ(events, 1);

  // The adapter answering with the callbacks it was given counts as the outcome too.
  show("c");
  // Checked first because calling an empty std::function throws.
  ASSERT_TRUE(probe->videoSuccess);
  probe->videoSuccess();
  probe->videoSuccess();
  sdk.OnRewardVideoCallBack(true);
  probe->videoFail();
  EXPECT_EQ(ran, (std::vector<std::string>{"a:reward", "b:fail", "c:reward"}));
  // Still 1 after the third video: a success delivered through the adapter's own callback pays
  // without raising the reward event, and the late OnRewardVideoCallBack does not raise it either.
  EXPECT_EQ(events, 1);
}

TEST_F(FacadeTest, EventOperationsReachTheAdaptersTrackInTheirShapes) {
  UseChannel(kProbeChannel);
  QuorloSdk& sdk = QuorloSdk::Instance();
  auto* probe = dynamic_cast<ProbeSdk*>(sdk.Sdk());
  ASSERT_NE(probe, nullptr);

  // An empty value is sent as 1, as tracks[0] shows below.
  sdk.Track("level", "field", KVValue{}, EventLevel::Level_0);
  sdk.DotEvent("dot", "n", 7, EventLevel::Level_2);
  sdk.DotEvent("dot", "f", 0.25f, EventLevel::Level_0);
  // The flat list is read as key and value in turn. The last key, "b", has no value and is left
  // out, so one pair reaches the adapter.
  sdk.DoEventMultiple("multi", {KV("a"), KVValue(1), KV("b")});
  sdk.DoEventMultipleWithLevel("multi", EventLevel::Level_3, {KV("a"), KVValue(true)});
  ASSERT_EQ(probe->tracks.size(), 5u);
  EXPECT_EQ(probe->tracks[0].items, (KVItems{{KV("field"), KVValue(1)}}));
  EXPECT_EQ(probe->tracks[1].items, (KVItems{{KV("n"), KVValue(7)}}));
  EXPECT_EQ(probe->tracks[1].level, EventLevel::Level_2);
  EXPECT_EQ(probe->tracks[2].items, (KVItems{{KV("f"), KVValue(0.25f)}}));
  EXPECT_EQ(probe->tracks[3].items, (KVItems{{KV("a"), KVValue(1)}}));
  // The form without a level argument is sent as Level_0.
  EXPECT_EQ(probe->tracks[3].level, EventLevel::Level_0);
  EXPECT_EQ(probe->tracks[4].level, EventLevel::Level_3);

  QuorloSdk::LOG_MODE = true;
  // Both user-property calls below are dropped while this is false, and between them they log the
  // notice once.
  QuorloSdk::UserPropertyIsEnable = false;
  sdk.TrackUserProperty("p", KVValue(1));
  sdk.SetUserProperty(std::vector<KVValue>{KV("p"), KVValue(2)});
  EXPECT_TRUE(probe->userProperties.empty());
  EXPECT_EQ(log.Count("[QUORLO_VANTOR] [QuorloSdk] 用户属性开关已关闭，略过上报"), 1);
  // Switched back on, the same flat list now arrives as a single key and value pair.
  QuorloSdk::UserPropertyIsEnable = true;
  sdk.SetUserProperty(std::vector<KVValue>{KV("p"), KVValue(2)});
  ASSERT_EQ(probe->userProperties.size(), 1u);
  EXPECT_EQ(probe->userProperties[0], (KVItems{{KV("p"), KVValue(2)}}));
}

TEST_F(FacadeTest, ClubValuesPickTheEntryOfTheirType) {
  UseChannel(kProbeChannel);
  QuorloSdk& sdk = QuorloSdk::Instance();
  auto* probe = dynamic_cast<ProbeSdk*>(sdk.Sdk());
  ASSERT_NE(probe, nullptr);
  using List = std::optional<std::vector<GameClubDataByType>>;
  struct Case {
    const char* what;
    // Two layers of optional: an empty outer one makes the probe answer with an error, while an
    // empty inner one is a successful answer that carries no list.
    std::optional<List> answer;
    std::string value;  // "=<n>" for a success
  };
  const Case cases[] = {
      {"no entry of type 1", List{{{4, 9}}}, "找不到匹配数据"},
      {"no list", List{}, "返回数据为null"},
      {"an error", std::nullopt, "club failed"},
      {"a match", List{{{4, 9}, {1, 1700}, {1, 5}}}, "=1700"},
  };
  for (const Case& c : cases) {
    probe->clubAnswer = c.answer;
    std::string got;
    sdk.GetWeChatClubJoinTime([&](std::int64_t v) { got = "=" + std::to_string(v); },
                              [&](const std::string& e) { got = e; });
    EXPECT_EQ(got, c.value) << c.what;
  }
  ASSERT_FALSE(probe->clubRequests.empty());
  ASSERT_EQ(probe->clubRequests[0].size(), 1u);
  // The request asks for type 1 alone, the same type the answer is searched for.
  EXPECT_EQ(probe->clubRequests[0][0].dataType, 1);
  EXPECT_EQ(probe->clubRequests[0][0].key, "");
}

TEST_F(FacadeTest, RemoteConfigurationReachesCompleteExactlyOnce) {
  struct Case {
    const char* what;
    int answerAtFrame;  // 0: inside the request; -1: never
    std::string expected;
  };
  // Frames of 0.1 s real time while the game is paused: the time-out must still come.
  const Case cases[] = {
      {"answered at once", 0, "cfg"},
      {"answered late", 30, "cfg"},
      {"answered after the time-out", 120, ""},
      {"never answered", -1, ""},
  };
  for (const Case& c : cases) {
    ResetSdkStatics();
    // Drops the delays that the previous case left in the dispatcher, which would otherwise count
    // in PendingCount.
    dispatcher.Clear();
    UseChannel(kProbeChannel);
    auto* probe = dynamic_cast<ProbeSdk*>(QuorloSdk::Instance().Sdk());
    ASSERT_NE(probe, nullptr);
    probe->answerRemoteAtOnce = c.answerAtFrame == 0;
    probe->remoteText = "cfg";
    std::vector<std::string> got;
    // The time-out of 8 s falls at about frame 80. An answer at frame 30 (3 s) comes in time, one
    // at frame 120 (12 s) is too late, and the loop of 150 frames covers 15 s.
    QuorloSdk::Instance().RequestRemoteConfig([&](const std::string& t) { got.push_back(t); }, 8);
    for (int frame = 1; frame <= 150; ++frame) {
      // At frame 120 complete has already run with an empty text, so this call must not add a
      // second entry to got.
      if (frame == c.answerAtFrame && probe->pendingRemote) probe->pendingRemote("cfg");
      Frame(0, 0.1);
    }
    ASSERT_EQ(got.size(), 1u) << c.what;
    EXPECT_EQ(got[0], c.expected) << c.what;
    // An answer or a time-out must leave no delay behind in the dispatcher.
    EXPECT_EQ(dispatcher.PendingCount(), 0u) << c.what;
  }
}

TEST_F(FacadeTest, WaitToCountsGameTime) {
  UseChannel(kProbeChannel);
  int runs = 0;
  QuorloSdk::Instance().WaitTo(1, [&] { ++runs; });
  // Ten seconds of real time with no game time: the wait of 1 s must not move.
  Frames(100, 0, 0.1);  // paused
  EXPECT_EQ(runs, 0);
  Frames(9, 0.1, 0.1);
  EXPECT_EQ(runs, 0);
  // Two frames rather than one, because ten additions of 0.1 in floating point can stop just short
  // of 1.
  Frames(2, 0.1, 0.1);
  EXPECT_EQ(runs, 1);

  QuorloSdk::Instance().WaitTo(0.5f, [&] { ++runs; });
  // The wait of 0.5 s is still open when the facade goes, and the full second of game time that
  // follows must not run it.
  QuorloSdk::SetInstanceNull();
  Frames(10, 0.1, 0.1);
  EXPECT_EQ(runs, 1);  // the facade is gone, and its routines with it
}

TEST_F(FacadeTest, VersionCodeTable) {
  struct Case {
    AppChannel channel;
    BuildType type;
    const char* expected;
  };
  // The code is the version, the channel's abbreviation and the build type in lower case, joined
  // by underscores. The channel value 0 is not in the enumeration and gets "unknown".
  const Case cases[] = {
      {AppChannel::Pell, BuildType::Release, "1.0.0.230830_a_release"},
      {AppChannel::Pell, BuildType::RC, "1.0.0.230830_a_rc"},
      {AppChannel::Test, BuildType::Base, "1.0.0.230830_t_base"},
      {AppChannel::Douyin_QSDK_IOS, BuildType::Beta, "1.0.0.230830_di2_beta"},
      {static_cast<AppChannel>(0), BuildType::Alpha, "1.0.0.230830_unknown_alpha"},
  };
  for (const Case& c : cases) {
    ResetSdkStatics();
    UseChannel(c.channel, c.type);
    EXPECT_EQ(QuorloSdk::Instance().GetVersionCode(), c.expected);
  }
  // The statics still hold the last case of the loop, which is why the expected line has unknown
  // and alpha in it.
  QuorloSdk::LOG_MODE = true;
  QuorloSdk::Instance().GetVersionCode();
  EXPECT_TRUE(log.Has("[QUORLO_VANTOR] [SDK调用成功] GetVersionCode result：1.0.0.230830_unknown_alpha"));
}

TEST_F(FacadeTest, OverseasByChannelAndTheHostsSubChannel) {
  struct Case {
    AppChannel channel;
    std::int32_t subChannel;
    bool overseas;
  };
  // Pell is listed with two sub-channels because its result follows the host's value.
  // IOS_Brindle_Sea, IOSOverseas and VellGoogle are overseas even with 0, while WeChat and
  // Android_Light are not, even with 1182.
  const Case cases[] = {
      {AppChannel::Pell, 1182, true},     {AppChannel::Pell, 1007, false},
      {AppChannel::Google, 1182, true},   {AppChannel::IOS_Brindle_Sea, 0, true},
      {AppChannel::WeChat, 1182, false},  {AppChannel::Android_Light, 1182, false},
      {AppChannel::IOSOverseas, 0, true}, {AppChannel::VellGoogle, 0, true},
  };
  for (const Case& c : cases) {
    ResetSdkStatics();
    UseChannel(c.channel);
    host.channelValue = c.subChannel;
    EXPECT_EQ(CommonTool::IsSeaApp(), c.overseas) << ToString(c.channel) << " " << c.subChannel;
  }
}

TEST_F(FacadeTest, PlatformChannelIdsOnlyForTheMiniGameChannels) {
  QlinkChannels ids;
  ids.WechatChannelID = 11;
  ids.VivoQSDKChannelID = 22;
  UseChannel(AppChannel::WeChat);
  EXPECT_EQ(QlinkChannels::GetChannelID(), -1);  // no asset
  QlinkChannels::SetAsset(ids);
  EXPECT_EQ(QlinkChannels::GetChannelID(), 11);
  // The channel changes without a reset and the asset stays set, so the id must be looked up for
  // the current channel at the time of the call.
  UseChannel(AppChannel::Vivo_QSDK);
  EXPECT_EQ(QlinkChannels::GetChannelID(), 22);
  UseChannel(AppChannel::Pell);
  EXPECT_EQ(QlinkChannels::GetChannelID(), -1);
}

TEST_F(FacadeTest, TheDebugMarkerSwitchesLoggingOnOnlyInsideTheDataFolderOfANonReleaseBuild) {
  std::string pattern = (fs::temp_directory_path() / "quorlo-marker-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path root = pattern;
  // Four levels below root, which makes root the fourth parent of the data folder. The
  // FourthParent case puts its marker there to show that it has no effect.
  const fs::path data = root / "a" / "b" / "c" / "d";
  enum class Where { None, DataFolder, FourthParent };
  struct Case {
    BuildType type;
    Where where;
    bool on;
  };
  const Case cases[] = {
      {BuildType::Beta, Where::None, false},          {BuildType::Beta, Where::DataFolder, true},
      {BuildType::Release, Where::DataFolder, false}, {BuildType::Beta, Where::FourthParent, false},
      {BuildType::Base, Where::DataFolder, true},
  };
  for (const Case& c : cases) {
    ResetSdkStatics();
    // Removes a marker left by the previous case. create_directories then makes root again
    // together with the levels below it.
    fs::remove_all(root);
    fs::create_directories(data);
    if (c.where == Where::DataFolder) std::ofstream(data / "quorlosdk_debug.bin") << "x";
    if (c.where == Where::FourthParent) std::ofstream(root / "quorlosdk_debug.bin") << "x";
    device.dataPath = data;
    UseChannel(AppChannel::Pell, c.type);
    // Creating the facade is enough to apply the marker, so the data path and the build type have
    // to be set before this line.
    QuorloSdk::Instance();
    EXPECT_EQ(QuorloSdk::LOG_MODE, c.on) << static_cast<int>(c.type) << " " << static_cast<int>(c.where);
  }
  fs::remove_all(root);
}

TEST_F(FacadeTest, BuildConfigurationKeepsUnknownChannelsAndNeverLogsSecrets) {
  // Channel 77 is not in the enumeration but keeps its number, and the build type is given by
  // name. Both secret values contain the word "secret", so one search covers them at the end.
  auto asset = AppConfigAsset::FromJson(
      R"({"CHANNEL": 77, "BUILD_TYPE": "RC", "VERSION": "2.1.0", "BYTE_DANCE_GE_ACCESS_TOKEN": "tok-secret",
          "BYTE_DANCE_GE_AES_KEY": "key-secret", "KUAISHOU_GE_VERSION": 99999999999})");
  ASSERT_TRUE(asset);
  EXPECT_EQ(static_cast<int>(asset->CHANNEL), 77);
  EXPECT_EQ(asset->BUILD_TYPE, BuildType::RC);
  EXPECT_EQ(asset->VERSION, "2.1.0");
  EXPECT_EQ(asset->KUAISHOU_GE_VERSION, 1);  // out of range: default kept, with a line
  EXPECT_TRUE(log.Has("KUAISHOU_GE_VERSION"));
  // The text is valid JSON but not an object, so no asset comes back.
  EXPECT_FALSE(AppConfigAsset::FromJson("[1,2]"));
  EXPECT_EQ(AppConfigAsset{}.BYTE_DANCE_GE_ACCESS_TOKEN, "");

  AppConfig::SetAsset(asset);
  // Logging is switched on so that the search below covers the lines this mode adds.
  QuorloSdk::LOG_MODE = true;
  QuorloSdk::Instance().GetVersionCode();
  EXPECT_TRUE(QuorloSdk::Instance().UseLocalHostCloudArchiveServer());  // unbound channel
  EXPECT_TRUE(log.Has("未绑定SDK Class Channel:77"));
  for (const auto& line : log.lines) {
    EXPECT_EQ(line.text.find("secret"), std::string::npos) << line.text;
  }
}

// The values 1 to 24 must be known and bound; 25 is the first past the end. A value added to the
// enumeration needs a binding, and the bounds here must move with it.
TEST_F(FacadeTest, EveryChannelOfTheEnumerationIsBound) {
  for (int v = 1; v <= 24; ++v) {
    const auto channel = static_cast<AppChannel>(v);
    ASSERT_TRUE(IsKnownChannel(channel)) << v;
    EXPECT_NE(FindBinding(channel), nullptr) << v;
  }
  EXPECT_EQ(FindBinding(static_cast<AppChannel>(25)), nullptr);
  EXPECT_EQ(FindBinding(AppChannel::Pell)->ClassFullName, PellSdk::kClassName);
}

}  // namespace
}  // namespace quorlo::testing
