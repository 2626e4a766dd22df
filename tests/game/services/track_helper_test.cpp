#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/services/TrackHelper.h"
#include "game/shell/GameEntry.h"
#include "sdk/Dispatcher.h"
#include "sdk/Platform.h"
#include "sdk/QuorloSdk.h"
#include "sdk/ScriptedHost.h"

namespace ashgrave {
namespace {

// Analytics reach the host of the publisher channel as "ReportEvent" JSON.
class TrackHelperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    quorlo::Backends backends;
    backends.host = &host;
    backends.dispatcher = &dispatcher;
    quorlo::Platform::Set(backends);
    quorlo::QuorloSdk::SetInstanceNull();
    TrackHelper::ResetRun();
    quorlo::QuorloSdk::Instance();  // made now, so its own start-up calls are not counted
    host.ClearCalls();
  }
  void TearDown() override {
    quorlo::QuorloSdk::SetInstanceNull();
    quorlo::Platform::Set({});
    GameEntry::OpenSdk = true;
  }
  std::vector<std::string> Reported() {
    dispatcher.Tick(0, 0);
    std::vector<std::string> out;
    for (const auto& call : host.Calls())
      if (call.method == "ReportEvent") out.push_back(call.text);
    return out;
  }

  quorlo::ScriptedHost host;
  quorlo::Dispatcher dispatcher;
};

TEST_F(TrackHelperTest, LoadEndIsSentOncePerRun) {
  TrackHelper::loadBegin();
  TrackHelper::loadEnd();
  TrackHelper::loadEnd();
  const auto reported = Reported();
  ASSERT_EQ(reported.size(), 2u);
  EXPECT_NE(reported[0].find("load_begin"), std::string::npos);
  EXPECT_NE(reported[1].find("load_end"), std::string::npos);
  EXPECT_NE(reported[1].find("load_time"), std::string::npos);
}

TEST_F(TrackHelperTest, CurrencyEventsOnlyForGemAndMoney) {
  struct Case {
    CurrencyTypes currency;
    bool gain;
    std::string key;  // empty: nothing is sent
  };
  const Case cases[] = {{CurrencyTypes::Gem, true, "diamond_get"},
                        {CurrencyTypes::Money, true, "dollar_get"},
                        {CurrencyTypes::Gem, false, "diamond_spend"},
                        {CurrencyTypes::Money, false, "dollar_spend"},
                        {CurrencyTypes::Energy, true, ""},
                        {CurrencyTypes::Fragment, false, ""}};
  for (const Case& c : cases) {
    host.ClearCalls();
    c.gain ? TrackHelper::resGainCurrency(c.currency, 7) : TrackHelper::resConsumeCurrency(c.currency, 7);
    const auto reported = Reported();
    if (c.key.empty()) {
      EXPECT_TRUE(reported.empty()) << static_cast<int>(c.currency);
    } else {
      ASSERT_EQ(reported.size(), 1u) << c.key;
      EXPECT_NE(reported[0].find("\"" + c.key + "\":7"), std::string::npos) << reported[0];
    }
  }
}

TEST_F(TrackHelperTest, NothingIsSentWhileSdkCallsAreOff) {
  GameEntry::OpenSdk = false;
  TrackHelper::loadBegin();
  TrackHelper::equipActionApply("Axe");
  TrackHelper::resGainCurrency(CurrencyTypes::Gem, 3);
  EXPECT_TRUE(Reported().empty());
}

}  // namespace
}  // namespace ashgrave
