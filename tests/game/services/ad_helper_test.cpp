/*
 * Drives AdHelper's static functions against the probe adapter and compares what reached the SDK
 * with what should have. Each test gets a fresh bench from the fixture, changes probe flags or
 * GameEntry switches, calls the helper and then reads the probe's records or the helper's counter.
 * The banner flags and the menu counter live in static state, so tests that run several cases in
 * one body call ResetRun() between them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SdkProbe.h"
#include "engine/Log.h"
#include "game/data/RemoteConfigHelper.h"
#include "game/services/AdHelper.h"
#include "game/shell/Constant.h"

namespace ashgrave {
namespace {

using testing_services::SdkProbe;
using testing_services::SdkProbeBench;

// The remote config state is static and not covered by the bench, so it is reset before and after
// each test.
class AdHelperTest : public ::testing::Test {
 protected:
  void SetUp() override { RemoteConfigHelper::CurrentState().Reset(); }
  void TearDown() override { RemoteConfigHelper::CurrentState().Reset(); }

  // The switch numbers (from 1) on which a menu interstitial was shown.
  std::vector<int> SwitchesThatShowed(int switches) {
    // A show is recognized by intersScenes growing during the call. The menu counter is not reset
    // here, so the result depends on where it stood before: the same default interval gives 3 from
    // a counter of 0 but 4 from -1.
    std::vector<int> shown;
    SdkProbe& probe = bench.Probe();
    for (int i = 1; i <= switches; ++i) {
      const std::size_t before = probe.intersScenes.size();
      AdHelper::ShowMenuIntersAd();
      if (probe.intersScenes.size() > before) shown.push_back(i);
    }
    return shown;
  }

  SdkProbeBench bench;
};

TEST_F(AdHelperTest, WithSdkCallsOffVideosSucceedAtOnceAndNothingReachesTheSdk) {
  // bench.Probe() must not be called in this test, since it would create the facade and make the
  // SdkTouched() check at the end fail.
  GameEntry::OpenSdk = false;
  int success = 0, fail = 0;
  AdHelper::ShowVideoAd(
      Constant::Sdk::SceneNameDoubleGain, [&] { ++success; }, [&] { ++fail; });
  EXPECT_EQ(success, 1);
  EXPECT_EQ(fail, 0);
  AdHelper::ShowVideoAd(Constant::Sdk::SceneNameComeback, nullptr, nullptr);  // no callbacks is fine

  EXPECT_FALSE(AdHelper::ShowIntersAd(Constant::Sdk::SceneNameGameEnd));
  EXPECT_FALSE(AdHelper::NeedShowBanner());
  EXPECT_EQ(AdHelper::GetBannerHeight(), 0.0f);
  AdHelper::ShowBanner();
  AdHelper::PauseBanner();
  AdHelper::ResumeBanner();
  AdHelper::HideBanner();
  for (int i = 0; i < 5; ++i) AdHelper::ShowMenuIntersAd();
  // Five menu switches leave the counter at 0, so switches made with SDK calls off do not bring a
  // later interstitial closer.
  EXPECT_EQ(AdHelper::MenuIntersAdCounter, 0);
  EXPECT_FALSE(SdkProbeBench::SdkTouched());
}

TEST_F(AdHelperTest, ReadyVideoGetsThePlacementAndBothCallbacks) {
  SdkProbe& probe = bench.Probe();
  int success = 0, fail = 0;
  AdHelper::ShowVideoAd(
      Constant::Sdk::SceneAdSlot, [&] { ++success; }, [&] { ++fail; });
  ASSERT_EQ(probe.videoScenes, std::vector<std::string>{"AdSlot"});
  EXPECT_EQ(success + fail, 0) << "the SDK decides later";
  ASSERT_TRUE(probe.videoSuccess && probe.videoFail);
  probe.videoSuccess();
  probe.videoFail();  // a video has one outcome: the later one runs nothing
  EXPECT_EQ(success, 1);
  EXPECT_EQ(fail, 0);

  // The one-outcome rule holds per request: here the failure comes first, so fail rises to 1 and
  // the late success leaves the count at the 1 from the first video.
  AdHelper::ShowVideoAd(
      Constant::Sdk::SceneAdSlot, [&] { ++success; }, [&] { ++fail; });
  probe.videoFail();
  probe.videoSuccess();
  EXPECT_EQ(success, 1);
  EXPECT_EQ(fail, 1);
}

TEST_F(AdHelperTest, NoVideoReadyTellsThePlayerAndRunsNoCallback) {
  SdkProbe& probe = bench.Probe();
  probe.videoReady = false;
  // The capture has to exist before the call, because the toast is observed through the log line
  // it writes.
  eng::LogCapture capture;
  int calls = 0;
  AdHelper::ShowVideoAd(
      Constant::Sdk::SceneNameGetEnergy, [&] { ++calls; }, [&] { ++calls; });
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(probe.videoScenes.empty());
  EXPECT_EQ(capture.Count(eng::LogLevel::Info, "Toast (key): Common.AdNotYet"), 1);
}

TEST_F(AdHelperTest, InterstitialIsShownOnlyWhenReadyAndWithoutCloseCallback) {
  SdkProbe& probe = bench.Probe();
  EXPECT_TRUE(AdHelper::ShowIntersAd(Constant::Sdk::SceneNameGameBackpack));
  probe.intersReady = false;
  EXPECT_FALSE(AdHelper::ShowIntersAd(Constant::Sdk::SceneNameGameEnd));
  // Only the first placement is listed, so the refused call returned false without reaching
  // ShowInters.
  EXPECT_EQ(probe.intersScenes, std::vector<std::string>{"GameBackpack"});
  EXPECT_EQ(probe.intersCloseGiven, 0);
}

TEST_F(AdHelperTest, BannerHeightAndNeedDependOnTheirSwitches) {
  struct Case {
    bool openSdk, openBanner, need;
    float height;
  };
  // The height follows openSdk alone: with the banner switch off it is still 200 although no
  // banner is needed. The need requires both switches.
  const Case cases[] = {
      {true, true, true, 200}, {true, false, false, 200}, {false, true, false, 0}, {false, false, false, 0}};
  for (const Case& c : cases) {
    GameEntry::OpenSdk = c.openSdk;
    GameEntry::OpenBanner = c.openBanner;
    EXPECT_EQ(AdHelper::NeedShowBanner(), c.need) << c.openSdk << c.openBanner;
    EXPECT_EQ(AdHelper::GetBannerHeight(), c.height) << c.openSdk << c.openBanner;
  }
}

TEST_F(AdHelperTest, BannerCallsFollowTheShownAndPausedFlags) {
  struct Case {
    std::string name;
    std::vector<void (*)()> steps;
    std::vector<std::string> expected;
  };
  // Pausing sends a hide even when no banner was asked for, but resuming shows one only if it was
  // both asked for and paused. In the last case the pause and the explicit hide each send "hide",
  // and the resume then sends nothing.
  const Case cases[] = {
      {"show twice, hide twice",
       {AdHelper::ShowBanner, AdHelper::ShowBanner, AdHelper::HideBanner, AdHelper::HideBanner},
       {"show bottom", "hide"}},
      {"hide without show", {AdHelper::HideBanner}, {}},
      {"pause and resume a shown banner",
       {AdHelper::ShowBanner, AdHelper::PauseBanner, AdHelper::ResumeBanner},
       {"show bottom", "hide", "show bottom"}},
      {"pause while none was asked for stays hidden", {AdHelper::PauseBanner, AdHelper::ResumeBanner}, {"hide"}},
      {"resume without pause does nothing", {AdHelper::ShowBanner, AdHelper::ResumeBanner}, {"show bottom"}},
      {"hidden while paused is not brought back",
       {AdHelper::ShowBanner, AdHelper::PauseBanner, AdHelper::HideBanner, AdHelper::ResumeBanner},
       {"show bottom", "hide", "hide"}},
  };
  for (const Case& c : cases) {
    // The same adapter serves all cases, so both the helper's flags and the list of recorded
    // banner calls must start empty.
    AdHelper::ResetRun();
    SdkProbe& probe = bench.Probe();
    probe.banner.clear();
    for (auto step : c.steps) step();
    EXPECT_EQ(probe.banner, c.expected) << c.name;
  }
}

TEST_F(AdHelperTest, MenuInterstitialComesOnceMoreSwitchesThanTheIntervalHavePassed) {
  struct Case {
    std::string remoteInterval;  // empty: no remote answer
    std::vector<int> shownOn;
  };
  // An interstitial comes when the count exceeds the interval, and counting then starts again from
  // 0. With "4" the fifth switch makes 5 > 4, so 5 and 10 show; with "0" every switch does. The
  // default behaves as 2, giving 3, 6 and 9.
  const Case cases[] = {
      {"", {3, 6, 9}},
      {"4", {5, 10}},
      {"0", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {"abc", {3, 6, 9}},  // not an integer: the default stays
  };
  for (const Case& c : cases) {
    AdHelper::ResetRun();
    // Without this reset the "abc" row could keep the 0 parsed in the row before it and show on
    // every switch instead of at the default interval.
    RemoteConfigHelper::CurrentState().Reset();
    RemoteConfig config;
    config.rc_is_interstimes = c.remoteInterval;
    RemoteConfigHelper::Parse(config);
    EXPECT_EQ(SwitchesThatShowed(10), c.shownOn) << "interval '" << c.remoteInterval << "'";
  }
}

TEST_F(AdHelperTest, MenuCounterWhileNoneIsReadyAndAfterALevelStart) {
  SdkProbe& probe = bench.Probe();
  probe.intersReady = false;
  for (int i = 0; i < 5; ++i) AdHelper::ShowMenuIntersAd();
  EXPECT_EQ(AdHelper::MenuIntersAdCounter, 5);  // every further switch tries again
  // The first level start takes the counter from 5 to 0, not to 4; the second takes it from 0 to
  // -1.
  AdHelper::MinusMenuIntersAdCount();
  EXPECT_EQ(AdHelper::MenuIntersAdCounter, 0);
  AdHelper::MinusMenuIntersAdCount();
  EXPECT_EQ(AdHelper::MenuIntersAdCounter, -1);

  // From -1 the default interval needs four switches.
  probe.intersReady = true;
  // The four switches count 0, 1, 2, 3, and 3 is the first value above the default interval of 2.
  // Showing puts the counter back to 0, which is why one more level start below ends at -1.
  EXPECT_EQ(SwitchesThatShowed(4), std::vector<int>{4});

  // The level start is counted also with SDK calls off.
  GameEntry::OpenSdk = false;
  AdHelper::MinusMenuIntersAdCount();
  EXPECT_EQ(AdHelper::MenuIntersAdCounter, -1);
}

}  // namespace
}  // namespace ashgrave
