/*
 * Runs the Pell adapter against a DesktopHost and checks what the game sees of it: initialisation,
 * login, simulated advertisements, analytics lines and settings. The fixture makes a temporary
 * data folder, and Start builds the host, wires it into Platform with the fixture's backends and
 * then creates the facade on top. The host answers from the dispatcher, so the tests run one or
 * more frames before they check such an answer. Tear-down goes in reverse: facade, host, base
 * fixture, folder.
 */
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "SdkFixture.h"
#include "sdk/DesktopHost.h"
#include "sdk/PellSdk.h"

namespace quorlo::testing {
namespace {

namespace fs = std::filesystem;

class DesktopHostTest : public SdkTest {
 protected:
  void SetUp() override {
    SdkTest::SetUp();
    std::string pattern = (fs::temp_directory_path() / "quorlo-desktop-XXXXXX").string();
    // mkdtemp replaces the X's inside pattern itself, so it needs the writable buffer, and dir_
    // can be taken from pattern only afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    UseChannel(AppChannel::Pell);
  }
  void TearDown() override {
    ResetSdkStatics();  // the bridge lets go of the host first
    desktop_.reset();
    SdkTest::TearDown();
    // The error_code overload keeps a failed clean-up from throwing out of TearDown.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  void Start(std::optional<DesktopHostSettings> settings = DesktopHostSettings{}) {
    // Given settings are used as they are. With nullopt the other constructor reads kSettingsFile
    // from dir_, so a test must write that file before it calls Start.
    desktop_ = settings ? std::make_unique<DesktopHost>(*settings, dir_, dispatcher)
                        : std::make_unique<DesktopHost>(dir_, dispatcher);
    Backends b;
    b.log = &log;
    b.http = &http;
    b.preferences = &prefs;
    b.dispatcher = &dispatcher;
    b.device = &device;
    b.toastGui = &gui;
    b.host = desktop_.get();
    Platform::Set(b);
    sdk = &QuorloSdk::Instance();
    // The cast relies on SetUp having chosen the Pell channel, and the facade needs the backends
    // installed just above.
    manager = dynamic_cast<PellSdk*>(sdk->Sdk())->Manager();
  }

  // Frames of 0.1 s of real time at the current game speed, until `done` or `limit` frames.
  template <class F>
  int RunUntil(F done, int limit = 200) {
    int frames = 0;
    while (!done() && frames < limit) {
      // The first argument is game time, the second real time. While a video holds timeScale at 0
      // this passes (0, 0.1), so the advertisement's clock still advances.
      Frame(0.1 * device.timeScale, 0.1);
      ++frames;
    }
    return frames;
  }

  std::vector<Json> AnalyticsLines() {
    std::ifstream in(dir_ / DesktopHost::kAnalyticsFile);
    std::vector<Json> lines;
    // A line that does not parse becomes a null value instead of being dropped, so the size still
    // equals the number of lines in the file.
    for (std::string line; std::getline(in, line);) lines.push_back(json::Parse(line).value_or(Json()));
    return lines;
  }

  fs::path dir_;
  std::unique_ptr<DesktopHost> desktop_;
  QuorloSdk* sdk = nullptr;
  PellSDKManager* manager = nullptr;
};

TEST_F(DesktopHostTest, InitialisationAndLoginSucceedThroughTheFrameLoop) {
  Start();
  EXPECT_FALSE(log.Has("初始化成功，登录游戏"));
  Frame(0, 0.016);
  EXPECT_TRUE(log.Has("初始化成功，登录游戏"));

  int success = 0, fail = 0;
  sdk->InitSdk([&] { ++success; }, [&] { ++fail; });
  sdk->Login([&] { ++success; }, [&] { ++fail; });
  // Both success callbacks have run before a frame passes, although the manager's IsLogin changes
  // only with the host's answer.
  EXPECT_EQ(success, 2);
  EXPECT_FALSE(manager->IsLogin);  // the host answers in a later frame
  Frame(0, 0.016);
  EXPECT_TRUE(manager->IsLogin);
  EXPECT_EQ(success, 2);
  EXPECT_EQ(fail, 0);
}

TEST_F(DesktopHostTest, TheBackKeyClosesTheGame) {
  Start();
  Frame(0, 0.016);
  device.quits = 0;
  device.backKeyDown = true;
  Frame(0, 0.016);
  EXPECT_EQ(device.quits, 1);
  EXPECT_TRUE(log.Has("[DesktopHost] exit asked: the game closes"));
}

TEST_F(DesktopHostTest, ARewardedVideoPlaysForItsSecondsOfRealTimeThenPays) {
  Start();
  std::vector<std::string> got;
  QuorloADListener::VideoHandler().OnAdClosed().Add([&] { got.push_back("closed"); });
  ASSERT_TRUE(sdk->GetVideoFlag());
  sdk->ShowVideo(
      "revive", [&] { got.push_back("reward"); }, [&] { got.push_back("fail"); });
  EXPECT_EQ(device.timeScale, 0);
  EXPECT_TRUE(desktop_->AdvertisementPlaying());
  EXPECT_TRUE(log.Has("SIMULATED ADVERTISEMENT"));
  const int frames = RunUntil([&] { return !got.empty(); });
  // The default length is 3 s, which is 30 frames of 0.1 s. The upper bound leaves three frames
  // for rounding and for handing the answer over.
  EXPECT_GE(frames, 30);
  EXPECT_LE(frames, 33);
  // RunUntil stops at the first entry in got, so one more frame lets the close arrive before the
  // order is compared.
  Frame(0, 0.1);
  EXPECT_EQ(got, (std::vector<std::string>{"reward", "closed"}));
  EXPECT_EQ(device.timeScale, 1);
}

TEST_F(DesktopHostTest, SkippingPaysNothingAndFinishingPaysAtOnce) {
  Start();
  std::vector<std::string> got;
  sdk->ShowVideo(
      "revive", [&] { got.push_back("reward"); }, [&] { got.push_back("fail"); });
  // Three frames are 0.3 s of the 3 s, so the video is still playing when it is skipped.
  Frames(3, 0, 0.1);
  desktop_->SkipAdvertisement();
  Frame(0, 0.1);
  EXPECT_EQ(got, (std::vector<std::string>{"fail"}));
  EXPECT_EQ(device.timeScale, 1);

  sdk->ShowVideo(
      "revive", [&] { got.push_back("reward"); }, [&] { got.push_back("fail"); });
  desktop_->FinishAdvertisement();
  Frame(0, 0.1);
  EXPECT_EQ(got, (std::vector<std::string>{"fail", "reward"}));
  // 5 s on both clocks, well past the 3 s the video would have lasted.
  Frames(50, 0.1, 0.1);  // the cancelled timer of the finished video sends nothing more
  EXPECT_EQ(got.size(), 2u);
}

TEST_F(DesktopHostTest, AnInterstitialClosesAfterItsSeconds) {
  DesktopHostSettings settings;
  settings.adSeconds = 1;
  Start(settings);
  int closed = 0;
  sdk->ShowInters("menu", [&] { ++closed; });
  EXPECT_EQ(device.timeScale, 1);  // game time goes on behind an interstitial
  const int frames = RunUntil([&] { return closed > 0; });
  // One second is 10 frames of 0.1 s, again with three frames to spare.
  EXPECT_GE(frames, 10);
  EXPECT_LE(frames, 13);
  EXPECT_EQ(closed, 1);
}

TEST_F(DesktopHostTest, AnalyticsGoToJsonLinesInTheDataFolder) {
  Start();
  sdk->Track("level", KVItems{{KV("id"), KVValue(10001)}}, EventLevel::Level_0);
  sdk->TrackUserProperty("coins", KVValue(250));
  // The file is read without running a frame, so the lines must reach the disk within the two
  // calls.
  const auto lines = AnalyticsLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["kind"], "event");
  EXPECT_EQ(lines[0]["payload"], (Json{{"eventName", "level"}, {"data", {{"id", 10001}}}, {"level", 0}}));
  EXPECT_EQ(lines[1]["kind"], "userProperty");
  EXPECT_EQ(lines[1]["payload"], (Json{{"coins", 250}}));
}

TEST_F(DesktopHostTest, QueriesComeFromTheSettingsFile) {
  // The temporary stream closes at the end of the statement, so the file is complete when Start
  // reads it. The text in adSeconds has the wrong type and falls back to 3, while the readable
  // members beside it are kept.
  std::ofstream(dir_ / DesktopHost::kSettingsFile) << R"({"videoFlag": false, "channelValue": 1007, "adSeconds": "x"})";
  Start(std::nullopt);
  EXPECT_FALSE(sdk->GetVideoFlag());
  EXPECT_TRUE(sdk->GetIntersFlag());
  EXPECT_TRUE(sdk->HasMoreGame());
  EXPECT_EQ(desktop_->Settings().adSeconds, 3);

  std::ofstream(dir_ / DesktopHost::kSettingsFile) << "{broken";
  DesktopHost broken(dir_, dispatcher);
  EXPECT_TRUE(broken.getVideoFlag());
  EXPECT_TRUE(log.Has("[DesktopHost] the host settings are not a JSON object"));

  // The padding alone is kMaxSettingsBytes long, so the whole file is past the cap. It asks for
  // videoFlag false; the true read below shows that the defaults were used.
  std::ofstream(dir_ / DesktopHost::kSettingsFile)
      << R"({"videoFlag": false, "pad": ")" << std::string(DesktopHost::kMaxSettingsBytes, ' ') << "\"}";
  DesktopHost large(dir_, dispatcher);
  EXPECT_TRUE(large.getVideoFlag());
  EXPECT_TRUE(log.Has("[DesktopHost] the host settings file is too large"));
}

}  // namespace
}  // namespace quorlo::testing
