/*
 * Checks which analytics events and user properties TrackHelper produces, at two depths.
 * TrackHelperTest runs the real SDK object over a scripted host and looks at the JSON text, while
 * the other fixtures use a probe that keeps names, items and value types. A table of operations
 * and expected events serves both the exact comparison and the check that nothing is sent with SDK
 * calls off. Tests that touch saved counts or flags use the progress fixture and restart it to see
 * what was stored. TrackHelper keeps state for the run, so the fixtures reset it before the first
 * event.
 */
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "SdkProbe.h"
#include "engine/Log.h"
#include "framework/ProcedureComponent.h"
#include "game/battle/BattleStandIns.h"
#include "game/progress/GameProgressData.h"
#include "game/progress/ProgressFixture.h"
#include "game/services/TrackHelper.h"
#include "game/shell/GameEntry.h"
#include "game/shell/procedures/ProcedureGame.h"
#include "game/shell/procedures/ProcedureMain.h"
#include "game/shell/procedures/Procedures.h"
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
    // Any earlier instance is dropped after the backends are set, so the one made below starts on
    // this test's host and dispatcher.
    quorlo::QuorloSdk::SetInstanceNull();
    // The load-end event goes out once per run, so without this reset an earlier test could use up
    // that one event.
    TrackHelper::ResetRun();
    quorlo::QuorloSdk::Instance();  // made now, so its own start-up calls are not counted
    host.ClearCalls();
  }
  void TearDown() override {
    // The instance goes before the backends are cleared, because host and dispatcher are members
    // of this fixture and end with it.
    quorlo::QuorloSdk::SetInstanceNull();
    quorlo::Platform::Set({});
    // This switch is static and one of the tests turns it off; setting it back keeps later tests
    // sending.
    GameEntry::OpenSdk = true;
  }
  std::vector<std::string> Reported() {
    // Gives the dispatcher a turn before the host's calls are read, so a report waiting there is
    // counted as well.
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
  // The second end must add nothing: three calls give two reports.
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
    // Each row must see its own reports, since the size check below expects exactly one or none.
    host.ClearCalls();
    c.gain ? TrackHelper::resGainCurrency(c.currency, 7) : TrackHelper::resConsumeCurrency(c.currency, 7);
    const auto reported = Reported();
    if (c.key.empty()) {
      EXPECT_TRUE(reported.empty()) << static_cast<int>(c.currency);
    } else {
      ASSERT_EQ(reported.size(), 1u) << c.key;
      // The quotes around the key and the bare 7 after the colon check two things at once: the
      // whole key matches, and the amount is written as a JSON number. For a gem gain the text
      // sought is "diamond_get":7.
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

// What the operations hand to the adapter, with the exact value types.
using quorlo::KV;
using quorlo::KVItems;
using testing_services::SdkProbe;
using testing_services::SdkProbeBench;

// The items of a "level" action outside a battle.
KVItems LevelAction(const std::string& action) {
  // With no battle running the prefix is still sent, with id -1 and the three battle values at
  // their resting state: mode "main", times 0 and wave 0. The int32_t is spelled out because the
  // comparison covers the stored type as well as the number. The action comes last, after the
  // prefix.
  return {{KV("mode"), KV("main")},
          {KV("id"), std::int32_t{-1}},
          {KV("times"), std::int32_t{0}},
          {KV("wave"), std::int32_t{0}},
          {KV("action"), action}};
}

// One operation and what it must send. The call is held as a function so that the test can clear
// the probe first and run it at the right moment. An empty expected list means that the operation
// sends nothing.
struct EventCase {
  std::string name;
  std::function<void()> send;
  std::vector<std::pair<std::string, KVItems>> expected;  // event name and items, in order
};

// Builds the table anew on each call, so the exact comparison and the switched-off test run the
// same operations. A new TrackHelper operation added here is covered by both.
std::vector<EventCase> EventCases() {
  using T = TrackHelper;
  // Wraps a single event as a one-element list; rows whose operation sends two events write their
  // list out in full.
  auto one = [](std::string event, KVItems items) {
    return std::vector<std::pair<std::string, KVItems>>{{event, items}};
  };
  // Puts the out-of-battle prefix in front of the action, so these rows hold only while no battle
  // is running.
  auto level = [&](const std::string& action) { return one("level", LevelAction(action)); };
  auto ue = [&](const std::string& action) { return one("ue", {{KV("action"), action}}); };
  // Some rows pin a conversion. Health goes up to the next quarter: 0.3 gives hp_0.5 and 0.7 gives
  // hp_0.75, while 0.25 stays. Slots -1 and 0 both report bag1. The home button drops its number,
  // but the speed button keeps it. Guide 1003 with step 2 becomes 3_2. A currency without a letter
  // leaves a gap, as in Settle__1. The revive and defeat forms send a second event with the wave,
  // and their order matters.
  return {
      {"wave in", [] { T::levelActionWave(true); }, level("wave_in")},
      {"wave start", [] { T::levelActionWave(false); }, level("wave_start")},
      {"hp 0.3", [] { T::levelActionHp(0.3f); }, level("hp_0.5")},
      {"hp 1", [] { T::levelActionHp(1.0f); }, level("hp_1")},
      {"hp 0", [] { T::levelActionHp(0.0f); }, level("hp_0")},
      {"hp 0.7", [] { T::levelActionHp(0.7f); }, level("hp_0.75")},
      {"hp 0.25", [] { T::levelActionHp(0.25f); }, level("hp_0.25")},
      {"refresh", [] { T::levelActionRefresh(); }, level("refresh_silver")},
      {"slot 0", [] { T::levelActionGainSlot(0); }, level("bag1")},
      {"slot -1", [] { T::levelActionGainSlot(-1); }, level("bag1")},
      {"slot 2", [] { T::levelActionGainSlot(2); }, level("bag2")},
      {"slot 3", [] { T::levelActionGainSlot(3); }, level("bag3")},
      {"upgrade equipment", [] { T::levelActionUpgradeEquipment("Knife", 3); }, level("Knife_3")},
      {"high equipment", [] { T::levelActionGainHighEquipment(2); }, level("equiplevel_2")},
      {"ability", [] { T::levelActionGainAbility(20101); }, level("ability20101")},
      {"level up", [] { T::levelActionLevelUp(); }, level("levelup")},
      {"speed button", [] { T::levelActionButton(T::LevelButtonNameSpeed, 2); }, level("btn_speed2")},
      {"home button", [] { T::levelActionButton(T::LevelButtonNameHome, 2); }, level("btn_home")},
      {"dps button", [] { T::levelActionButton(T::LevelButtonNameNum, 0); }, level("btn_dps")},
      {"pause form", [] { T::levelActionPopForm(T::FormNamePause); }, level("ue_pause")},
      {"win form", [] { T::levelActionPopForm(T::FormNameWin); }, level("ue_win")},
      {"revive form",
       [] { T::levelActionPopForm(T::FormNameRevive); },
       {{"level", LevelAction("ue_revive")}, {"level", LevelAction("rewave_0")}}},
      {"defeat form",
       [] { T::levelActionPopForm(T::FormNameDefeat); },
       {{"level", LevelAction("ue_defeat")}, {"level", LevelAction("failwave_0")}}},
      {"win double", [] { T::levelActionWin(true); }, level("ad_win2_click")},
      {"win next", [] { T::levelActionWin(false); }, level("win_next")},
      {"comeback", [] { T::levelActionComeback(true); }, level("ad_revive_click")},
      {"no comeback", [] { T::levelActionComeback(false); }, level("fail_in")},
      {"fail double", [] { T::levelActionFail(true); }, level("ad_fail2_click")},
      {"fail next", [] { T::levelActionFail(false); }, level("fail_next")},
      {"ad appear slot", [] { T::levelActionAdAppear(true); }, level("ad_bag_appear")},
      {"ad appear item", [] { T::levelActionAdAppear(false); }, level("ad_item_appear")},
      {"ad click slot", [] { T::levelActionAdClick(true); }, level("ad_bag_click")},
      {"ad click item", [] { T::levelActionAdClick(false); }, level("ad_item_click")},
      {"ad get slot", [] { T::levelActionAdGet(true); }, level("ad_bag_get")},
      {"ad get item", [] { T::levelActionAdGet(false); }, level("ad_item_get")},
      {"attack", [] { T::levelActionAttack(3); }, level("atk_18")},
      {"attack first", [] { T::levelActionAttack(0); }, level("atk_0")},
      {"scene shop", [] { T::ueScene(MenuOptionTypes::Shop); }, one("ue", {{KV("scene"), KV("shop")}})},
      {"scene home", [] { T::ueScene(MenuOptionTypes::Battle); }, one("ue", {{KV("scene"), KV("home")}})},
      {"scene equip", [] { T::ueScene(MenuOptionTypes::Backpack); }, one("ue", {{KV("scene"), KV("equip")}})},
      {"scene special", [] { T::ueScene(MenuOptionTypes::Adventure); }, one("ue", {{KV("scene"), KV("special")}})},
      {"scene unknown", [] { T::ueScene(MenuOptionTypes::Unknown); }, one("ue", {{KV("scene"), KV("")}})},
      {"gem button", [] { T::ueActionButton(1); }, ue("btn_diamond")},
      {"money button", [] { T::ueActionButton(2); }, ue("btn_dollar")},
      {"energy button", [] { T::ueActionButton(3); }, ue("btn_energy")},
      {"sweep button", [] { T::ueActionButton(4); }, ue("btn_quick")},
      {"unknown button", [] { T::ueActionButton(5); }, ue("")},
      {"gain chest", [] { T::ueActionGainChest(4, 2); }, ue("chest4_2")},
      {"continue pop", [] { T::ueActionContinue(T::ContinueNamePop); }, ue("continue_pop")},
      {"continue yes", [] { T::ueActionContinue(T::ContinueNameYes); }, ue("continue_yes")},
      {"continue no", [] { T::ueActionContinue(T::ContinueNameNo); }, ue("continue_no")},
      {"equip select", [] { T::equipSelect("Axe"); }, one("equip", {{KV("select"), KV("Axe")}})},
      {"equip upgrade", [] { T::equipActionUpgrade("Axe", 4); }, one("equip", {{KV("action"), KV("upgrade_Axe_4")}})},
      {"equip apply", [] { T::equipActionApply("Axe"); }, one("equip", {{KV("action"), KV("apply_Axe")}})},
      {"equip remove", [] { T::equipActionRemove("Axe"); }, one("equip", {{KV("action"), KV("remove_Axe")}})},
      {"shop puzzle", [] { T::shopActionPuzzle("Bow"); }, one("shop", {{KV("action"), KV("puzzle_Bow")}})},
      {"rare box", [] { T::shopActionBox(true); }, one("shop", {{KV("action"), KV("box_delicate")}})},
      {"normal box", [] { T::shopActionBox(false); }, one("shop", {{KV("action"), KV("box_normal")}})},
      {"box upgrade", [] { T::shopActionBoxUpgrade(3); }, one("shop", {{KV("action"), KV("boxlevel_3")}})},
      {"shop ad", [] { T::shopActionAd(T::ShopAdTypeRefresh); }, one("shop", {{KV("action"), KV("ad_refresh")}})},
      {"guide", [] { T::guide(1003, 2); }, one("guide", {{KV("guide"), KV("3_2")}})},
      {"gem gained", [] { T::resGainCurrency(CurrencyTypes::Gem, 7); },
       one("res", {{KV("diamond_get"), std::int32_t{7}}})},
      {"money spent", [] { T::resConsumeCurrency(CurrencyTypes::Money, 9); },
       one("res", {{KV("dollar_spend"), std::int32_t{9}}})},
      {"energy gained", [] { T::resGainCurrency(CurrencyTypes::Energy, 5); }, {}},
      {"res gem", [] { T::resAction(T::ResSourceTypeShop, CurrencyTypes::Gem, 5); },
       one("shop", {{KV("action"), KV("Shop_D_5")}})},
      {"res money", [] { T::resAction(T::ResSourceTypeAd, CurrencyTypes::Money, 50); },
       one("shop", {{KV("action"), KV("ad_S_50")}})},
      {"res energy", [] { T::resAction(T::ResSourceTypeSettle, CurrencyTypes::Energy, 1); },
       one("shop", {{KV("action"), KV("Settle__1")}})},
      {"level begin", [] { T::levelBegin(); }, {}},
      {"level end", [] { T::levelEnd(); }, {}},
  };
}

class AnalyticsEventsTest : public ::testing::Test {
 protected:
  // The run state is cleared on both sides, so neither an earlier fixture's load events nor this
  // one's carry over.
  void SetUp() override { TrackHelper::ResetRun(); }
  void TearDown() override { TrackHelper::ResetRun(); }
  SdkProbeBench bench;
};

TEST_F(AnalyticsEventsTest, EachOperationSendsItsEventWithItsKeysAndValueTypes) {
  for (const EventCase& c : EventCases()) {
    SdkProbe& probe = bench.Probe();
    // The events of the previous row are removed, so index 0 below is the first event of this
    // operation.
    probe.tracks.clear();
    c.send();
    // A fatal check, because the loop below indexes tracks by the expected size and would read
    // past the end if fewer had arrived.
    ASSERT_EQ(probe.tracks.size(), c.expected.size()) << c.name;
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
      EXPECT_EQ(probe.tracks[i].eventName, c.expected[i].first) << c.name;
      // Compares the items as typed values; the JSON dumps are there for the failure message and
      // would not show which integer type was stored.
      EXPECT_EQ(probe.tracks[i].items, c.expected[i].second)
          << c.name << ": " << probe.tracks[i].items.ToJson().dump() << " != " << c.expected[i].second.ToJson().dump();
      EXPECT_EQ(probe.tracks[i].level, quorlo::EventLevel::Level_0) << c.name;
    }
  }
  // Looked at once after the whole table: events and user properties are separate channels, and
  // none of these operations may write to the second.
  EXPECT_TRUE(bench.Probe().userProperties.empty());
}

TEST_F(AnalyticsEventsTest, NothingReachesTheSdkWhileItsCallsAreOff) {
  GameEntry::OpenSdk = false;
  // Runs the full table and then the operations outside it, load events and user properties
  // included, so a missing switch check in any of them makes the last line fail.
  for (const EventCase& c : EventCases()) c.send();
  TrackHelper::loadBegin();
  TrackHelper::loadEnd();
  TrackHelper::trackRemoteConfig(true);
  TrackHelper::trackPerformance();
  TrackHelper::trackFPS(60);
  // Asks whether the SDK was touched at all, which is stricter than finding the list of events
  // empty.
  EXPECT_FALSE(SdkProbeBench::SdkTouched());
}

TEST_F(AnalyticsEventsTest, LoadTimeIsTheWholeSecondsSinceLoadingBegan) {
  eng::ManualClock clock(0);
  eng::ScriptedRandom random;
  eng::Engine engine(&clock, &random);
  // Loading begins at 0.25 s and not at zero, which separates elapsed from absolute time. The end
  // comes at 3.0 s, so using the engine's time directly would report 3, while the elapsed 2.75 s
  // is cut to 2. Quarter seconds are exact in binary, so no rounding blurs the result.
  engine.Tick(0.25);
  TrackHelper::loadBegin();
  for (int i = 0; i < 11; ++i) engine.Tick(0.25);  // 2.75 s later
  TrackHelper::loadEnd();
  // A repeated end is part of the check: the size below stays at 2.
  TrackHelper::loadEnd();
  const auto& tracks = bench.Probe().tracks;
  ASSERT_EQ(tracks.size(), 2u);
  EXPECT_EQ(tracks[0].items, (KVItems{{KV("load_begin"), std::int32_t{1}}}));
  EXPECT_EQ(tracks[1].items, (KVItems{{KV("load_end"), std::int32_t{1}}, {KV("load_time"), std::int32_t{2}}}));
}

TEST_F(AnalyticsEventsTest, UserProperties) {
  struct Case {
    std::string name;
    std::function<void()> send;
    KVItems expected;
  };
  using T = TrackHelper;
  // The memory rows fit a division by 1000 and not by 1024: 15501 gives 15.501 and so 16G, where
  // 1024 would give about 15.1 and 15G. An exact half goes to the even number, so 2500 gives 2.5
  // and then 2G, not 3G. An unknown device still sends both keys, with "none" and 0G.
  const Case cases[] = {
      {"remote received", [] { T::trackRemoteConfig(true); }, {{KV("is_firebase"), std::int32_t{1}}}},
      {"remote missing", [] { T::trackRemoteConfig(false); }, {{KV("is_firebase"), std::int32_t{0}}}},
      {"fps", [] { T::trackFPS(58); }, {{KV("level_fps"), std::int32_t{58}}}},
      {"low device",
       [] { T::trackPerformance(QualityLevel::Low, 4096); },
       {{KV("game_performance"), KV("low")}, {KV("device_memory"), KV("4G")}}},
      {"memory halves go to even",
       [] { T::trackPerformance(QualityLevel::Middle, 2500); },
       {{KV("game_performance"), KV("middle")}, {KV("device_memory"), KV("2G")}}},
      {"memory rounds up past a half",
       [] { T::trackPerformance(QualityLevel::High, 15501); },
       {{KV("game_performance"), KV("high")}, {KV("device_memory"), KV("16G")}}},
      {"unknown device",
       [] { T::trackPerformance(QualityLevel::None, 0); },
       {{KV("game_performance"), KV("none")}, {KV("device_memory"), KV("0G")}}},
  };
  for (const Case& c : cases) {
    SdkProbe& probe = bench.Probe();
    probe.userProperties.clear();
    c.send();
    // Each call must send its properties as one set, so the low device row gives one entry with
    // two keys and not two entries.
    ASSERT_EQ(probe.userProperties.size(), 1u) << c.name;
    EXPECT_EQ(probe.userProperties[0], c.expected) << c.name << ": " << probe.userProperties[0].ToJson().dump();
  }
  EXPECT_TRUE(bench.Probe().tracks.empty());
}

TEST_F(AnalyticsEventsTest, PerformanceOfThisMachineIsAClassNameAndWholeGigabytes) {
  // Without arguments the helper works from the machine the test runs on, so the values cannot be
  // fixed here and only their form is checked.
  TrackHelper::trackPerformance();
  const auto& properties = bench.Probe().userProperties;
  ASSERT_EQ(properties.size(), 1u);
  const auto* quality = properties[0].Find(KV("game_performance"));
  const auto* memory = properties[0].Find(KV("device_memory"));
  // Find gives a null pointer for a missing key, so both are checked before they are dereferenced
  // below.
  ASSERT_TRUE(quality && memory);
  EXPECT_TRUE(std::regex_match(std::get<std::string>(*quality), std::regex("none|low|middle|high")));
  EXPECT_TRUE(std::regex_match(std::get<std::string>(*memory), std::regex("[0-9]+G")));
}

// The operations that read or write the progress record.
class AnalyticsProgressTest : public testing_progress::ProgressFixture {
 protected:
  // Runs before the fixture's SetUp, so run state left by an earlier test is gone before the save
  // is prepared.
  AnalyticsProgressTest() { TrackHelper::ResetRun(); }
  GameProgressData& Progress() { return *Save().GetData<GameProgressData>(); }
  SdkProbeBench bench;
};

TEST_F(AnalyticsProgressTest, LevelStartCountsAndSavesBeforeSending) {
  // Starts are counted per level id: the two starts of level 3 report times 1 and 2, and the
  // challenge with id 101 begins its own count at 1.
  TrackHelper::levelStart(TrackHelper::LevelModeNameCommon, 3);
  TrackHelper::levelStart(TrackHelper::LevelModeNameCommon, 3);
  TrackHelper::levelStart(TrackHelper::LevelModeNameChallenge, 101);
  const auto& tracks = bench.Probe().tracks;
  ASSERT_EQ(tracks.size(), 3u);
  EXPECT_EQ(tracks[1].eventName, "level");
  // The second start already carries times 2, which shows that the count is raised before the
  // event is built. A start event has no wave item, unlike the prefix used for actions.
  EXPECT_EQ(tracks[1].items,
            (KVItems{{KV("mode"), KV("main")}, {KV("id"), std::int32_t{3}}, {KV("times"), std::int32_t{2}}}));
  EXPECT_EQ(tracks[2].items,
            (KVItems{{KV("mode"), KV("challenge")}, {KV("id"), std::int32_t{101}}, {KV("times"), std::int32_t{1}}}));

  // Counted also with SDK calls off, and kept in storage.
  GameEntry::OpenSdk = false;
  TrackHelper::levelStart(TrackHelper::LevelModeNameCommon, 3);
  EXPECT_EQ(bench.Probe().tracks.size(), 3u);
  Restart();
  // Two starts that were sent and one made with SDK calls off add up to 3. The record is fetched
  // again through Progress() because a reference taken before the restart may no longer be the
  // live one.
  EXPECT_EQ(Progress().EnterLevelTimes[3], 3);
  EXPECT_EQ(Progress().EnterLevelTimes[101], 1);
}

TEST_F(AnalyticsProgressTest, InABattleTheLevelPrefixNamesItsModeLevelAndStartCount) {
  // A count of 4 from earlier play makes the expected 5 distinct from a counter that merely starts
  // at 1.
  Progress().EnterLevelTimes[1] = 4;
  // A first run goes from the menu procedure straight into chapter level 1.
  ASSERT_TRUE(framework_->Procedure().Initialize(MakeProcedures(), typeid(ProcedureMain)));
  // No pictures or templates of the level field in this tree: the field stands in.
  StandInLevelScene field;
  framework_->Procedure().GetProcedure<ProcedureGame>()->SetSeams({&field, nullptr, nullptr, nullptr});
  ASSERT_TRUE(framework_->Procedure().StartProcedure());
  engine_.Tick(1.0f / 60);
  engine_.Tick(1.0f / 60);
  // Stops the test if no battle is running; the prefix would then hold id -1 and zeros, and the
  // comparison below would mislead.
  ASSERT_NE(ProcedureGame::CurrentGame(), nullptr);
  // Starting the battle counted it: the fifth start of level 1, now in its first backpack phase.
  EXPECT_EQ(TrackHelper::getLevelActionPrefix(), (KVItems{{KV("mode"), KV("main")},
                                                          {KV("id"), std::int32_t{1}},
                                                          {KV("times"), std::int32_t{5}},
                                                          {KV("wave"), std::int32_t{1}}}));

  // A challenge is started with its row id and reported by its number.
  framework_->Procedure().GetProcedure<ProcedureGame>()->GotoMenu();
  engine_.Tick(1.0f / 60);
  framework_->Procedure().GetProcedure<ProcedureMain>()->StartGame(GameMode::ChallengeMode, 102);
  engine_.Tick(1.0f / 60);
  ASSERT_NE(ProcedureGame::CurrentGame(), nullptr);
  const KVItems prefix = TrackHelper::getLevelActionPrefix();
  // Find may return null, so a missing key is replaced by a value that cannot match. The check
  // then fails with a message and does not crash on a null pointer.
  EXPECT_EQ(prefix.Find(KV("mode")) ? *prefix.Find(KV("mode")) : KV(""), KV("challenge"));
  EXPECT_EQ(prefix.Find(KV("id")) ? *prefix.Find(KV("id")) : quorlo::KVValue(), quorlo::KVValue(std::int32_t{2}));
  // The game procedure was given the address of field, a local of this test, while framework_
  // belongs to the fixture and lives longer. Shutting down here ends that use before field is
  // destroyed.
  framework_->Procedure().Shutdown();
}

TEST_F(AnalyticsProgressTest, FragmentGainNamesTheItemAndNeedsItsRow) {
  TrackHelper::ueGainFragment(1001, 3, TrackHelper::FragmentSourceShop);
  // Capturing starts after the valid gain, so a warning found below belongs to the unknown id.
  eng::LogCapture capture;
  TrackHelper::ueGainFragment(987654, 3, TrackHelper::FragmentSourceShop);
  const auto& tracks = bench.Probe().tracks;
  // Two gains but one event: id 1001 has a row and is reported as puzzle_Knife, while 987654 has
  // none and leads to a warning in place of an event.
  ASSERT_EQ(tracks.size(), 1u);
  EXPECT_EQ(tracks[0].eventName, "ue");
  EXPECT_EQ(tracks[0].items,
            (KVItems{{KV("puzzle"), KV("puzzle_Knife")}, {KV("gain"), KV("gain_shop")}, {KV("num"), std::int32_t{3}}}));
  EXPECT_TRUE(capture.Has(eng::LogLevel::Warning, "987654"));
}

TEST_F(AnalyticsProgressTest, FirstInterstitialIsReportedOncePerSave) {
  // The first call decides the outcome for good. It reports "fail", and the two later calls with
  // true are dropped, one in the same run and one after the restart, which shows that the flag is
  // read from the save.
  TrackHelper::trackFirstInters(false);
  TrackHelper::trackFirstInters(true);
  Restart();
  TrackHelper::trackFirstInters(true);
  const auto& properties = bench.Probe().userProperties;
  ASSERT_EQ(properties.size(), 1u);
  EXPECT_EQ(properties[0], (KVItems{{KV("first_inters"), KV("fail")}}));
  EXPECT_TRUE(Progress().ReportedFirstInters);
}

}  // namespace
}  // namespace ashgrave
