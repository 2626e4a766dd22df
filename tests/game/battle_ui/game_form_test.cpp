// The battle form's own rules (layout record, health row, refresh choice, speed, hints, timings) and
// the damage-share panel's rows, on small hand-made fixtures.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/Slider.h"
#include "engine/Template.h"
#include "engine/Transform.h"
#include "engine/TweenManager.h"
#include "game/backpack/GameFormRectInfo.h"
#include "game/battle_ui/GameForm.h"
#include "game/battle_ui/StatisticsItem.h"
#include "game/battle_ui/StatisticsPanel.h"
#include "game/util/MMColors.h"

namespace ashgrave {
namespace {

// The banner switches the offsets and the bar's scroll direction at any tested height, while the
// cell size also depends on the height, and only when there is a banner: a screen 1920 high gives
// 146 without it and 130 with it.
TEST(GameFormLayout, TheBannerMovesTheBackpackUpAndShrinksItsCellsOnShortScreens) {
  struct Case {
    bool banner;
    float screenHeight;
    float slot, knapsack, bottom, bar;
    bool vertical;
  };
  // The 2119 and 2120 rows pin the limit: with a banner, cells are 130 below a height of 2120 and
  // 146 from 2120 upward. The other values do not change across that limit.
  for (const Case c : {Case{false, 1920, 146, 380, 0, 330, true}, Case{false, 2400, 146, 380, 0, 330, true},
                       Case{true, 1920, 130, 460, 200, 380, false}, Case{true, 2119, 130, 460, 200, 380, false},
                       Case{true, 2120, 146, 460, 200, 380, false}, Case{true, 2400, 146, 460, 200, 380, false}}) {
    SCOPED_TRACE(testing::Message() << "banner " << c.banner << " height " << c.screenHeight);
    const GameFormRectInfo info = GameFormRectInfo::Create(c.banner, c.screenHeight);
    EXPECT_EQ(info.KnapsackSlotSize.x, c.slot);
    EXPECT_EQ(info.KnapsackSlotSize.y, c.slot);
    EXPECT_EQ(info.KnapsackHeightOffset, c.knapsack);
    EXPECT_EQ(info.BottomHeightOffset, c.bottom);
    EXPECT_EQ(info.EquippedItemBarHeight, c.bar);
    EXPECT_EQ(info.EquippedItemBarVerticalScroll, c.vertical);
  }
}

// Exact float comparison is enough here because the expected fill is one of the named colours
// themselves, not a blend of two.
bool SameColor(eng::Color a, eng::Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

TEST(GameFormHealthRow, SharesAreClampedAndTheFillColourFollowsTheHealthShare) {
  struct Case {
    int health, max, armor;
    float h, a;
    int shown;
    eng::Color fill;
  };
  const eng::Color green = MMColors::LimeGreen, yellow = MMColors::TarvoYellow, red = MMColors::BestRed;
  for (const Case c :
       {Case{100, 100, 0, 1, 0, 100, green}, Case{120, 100, 150, 1, 1, 100, green},
        Case{80, 100, 0, 0.8f, 0, 80, green}, Case{79, 100, 0, 0.79f, 0, 79, yellow},
        Case{50, 100, 30, 0.5f, 0.3f, 50, yellow}, Case{49, 100, 0, 0.49f, 0, 49, red}, Case{-5, 100, 0, 0, 0, -5, red},
        // No maximum yet: empty bars, no division by zero.
        Case{50, 0, 10, 0, 0, 0, red}}) {
    SCOPED_TRACE(testing::Message() << c.health << "/" << c.max << " +" << c.armor);
    const GameFormHealth shown = GameFormHealth::Of(c.health, c.max, c.armor);
    EXPECT_FLOAT_EQ(shown.healthShare, c.h);
    EXPECT_FLOAT_EQ(shown.armorShare, c.a);
    EXPECT_EQ(shown.shownHealth, c.shown);
    EXPECT_TRUE(SameColor(shown.fill, c.fill));
  }
}

// The cases walk the order of preference. A free refresh wins even when paying is possible, and
// the video is offered only after the payment has been tried and refused, which is why payAsked is
// true in the last four rows.
TEST(GameFormRefresh, AFreeRefreshComesFirstThenAPaidOneThenTheCoinVideoThenTheToast) {
  struct Case {
    bool free, canPay, canGetCoin;
    RefreshChoice choice;
    bool payAsked;
  };
  for (const Case c :
       {Case{true, true, true, RefreshChoice::Free, false}, Case{true, false, false, RefreshChoice::Free, false},
        Case{false, true, true, RefreshChoice::Paid, true}, Case{false, true, false, RefreshChoice::Paid, true},
        Case{false, false, true, RefreshChoice::CoinByVideo, true},
        Case{false, false, false, RefreshChoice::NotEnough, true}}) {
    SCOPED_TRACE(testing::Message() << c.free << c.canPay << c.canGetCoin);
    // The payment is passed as a callback so that the decision can leave it uncalled. Counting the
    // calls, rather than noting that one happened, also catches a second attempt, which would
    // charge the player twice.
    int asked = 0;
    // The payment takes coins, so it must not be tried when the refresh is free.
    const RefreshChoice choice = GameForm::DecideRefresh(
        c.free,
        [&] {
          ++asked;
          return c.canPay;
        },
        c.canGetCoin);
    EXPECT_EQ(choice, c.choice);
    EXPECT_EQ(asked, c.payAsked ? 1 : 0);
  }
}

// Tick returns true just in the step that forces x4, so the caller can react once. The player's
// choice is stored apart from the forced speed: Toggle answers with the stored 2 while GameSpeed
// still reports 4, and StartBackpack drops the forcing and says whether there was anything to
// restore.
TEST(GameFormSpeedRule, FourTimesIsForcedOnceAfterAMinuteOfWaveAndTheChoiceComesBackAfterIt) {
  GameFormSpeed speed;
  // These 100 seconds must not be counted either. If they were, the 60 after StartBattle would
  // already be past the limit.
  EXPECT_FALSE(speed.Tick(100)) << "no wave, no forcing";
  speed.StartBattle();
  EXPECT_FALSE(speed.Tick(60));
  EXPECT_EQ(speed.GameSpeed(), 1) << "exactly a minute is not past it";
  EXPECT_TRUE(speed.Tick(0.01f));
  EXPECT_EQ(speed.GameSpeed(), 4);
  EXPECT_FALSE(speed.Tick(1)) << "forced once per wave, so a pause or a choice is not overridden";
  EXPECT_EQ(speed.Toggle(), 2);
  EXPECT_EQ(speed.GameSpeed(), 4) << "the choice waits while x4 is forced";
  EXPECT_TRUE(speed.StartBackpack());
  EXPECT_EQ(speed.GameSpeed(), 2);
  EXPECT_FALSE(speed.StartBackpack()) << "nothing to restore twice";
  // StartBattle has to reset both the elapsed time and the forced mark. With the old time kept,
  // the 30 would fire at once; with the old mark kept, the 31 that brings the wave to 61 seconds
  // would not fire.
  speed.StartBattle();
  EXPECT_FALSE(speed.Tick(30));
  EXPECT_TRUE(speed.Tick(31)) << "the next wave counts afresh";
}

// Both waits end strictly after their limit. The refresh wait needs unbroken readiness: 1.5 s
// followed by one failed step goes back to 0, so the next 1.5 s does not add up to 3.
TEST(GameFormHintTimers, TheRefreshHintWaitsTwoSecondsOfReadinessAndTheSpeedHintThree) {
  GameFormHints hints;
  EXPECT_FALSE(hints.TickRefresh(true, 1.5f));
  EXPECT_FALSE(hints.TickRefresh(false, 0.1f)) << "a failed condition starts the wait again";
  EXPECT_EQ(hints.timer, 0);
  EXPECT_FALSE(hints.TickRefresh(true, 1.5f));
  EXPECT_FALSE(hints.TickRefresh(true, 0.5f)) << "2 s is not past 2 s";
  EXPECT_TRUE(hints.TickRefresh(true, 0.01f));

  // A fresh object, so the three seconds start from zero whatever the refresh checks above left in
  // the timer.
  GameFormHints speed;
  EXPECT_FALSE(speed.TickTimeScale(2.9f));
  EXPECT_FALSE(speed.TickTimeScale(0.1f));
  EXPECT_TRUE(speed.TickTimeScale(0.01f));
}

// The delay is real time, so one second of game time is divided by the speed: 1000 / 4 = 250 ms,
// and 1000 / 3 is cut to 333. Zero and negative speeds count as 1, which avoids a division by zero
// and a negative delay.
TEST(GameFormTimings, ChestCoinsFlyAfterASecondOfGameTimeAndAStoppedGameWaitsAsAtSpeedOne) {
  struct Case {
    float speed;
    std::int64_t ms;
  };
  for (const Case c : {Case{0, 1000}, Case{-1, 1000}, Case{1, 1000}, Case{2, 500}, Case{4, 250}, Case{3, 333}}) {
    SCOPED_TRACE(c.speed);
    EXPECT_EQ(GameForm::ChestCoinDelayMs(c.speed), c.ms);
  }
}

// The rate is frames over elapsed seconds, 1800 / 30 = 60. The two halves are needed together:
// rounding half up would turn 2.5 into 3, and cutting the fraction would turn 3.5 into 3. With no
// positive elapsed time there is no sample at all, rather than a rate of 0.
TEST(GameFormTimings, TheFrameRateSampleRoundsHalfToEvenAndNeverDividesByZero) {
  EXPECT_EQ(GameForm::FramesPerSecond(1800, 30.0), 60);
  EXPECT_EQ(GameForm::FramesPerSecond(45, 18.0), 2) << "2.5 rounds to the even 2";
  EXPECT_EQ(GameForm::FramesPerSecond(63, 18.0), 4) << "3.5 rounds to the even 4";
  EXPECT_EQ(GameForm::FramesPerSecond(10, 0.0), std::nullopt) << "hidden in the frame it opened";
  EXPECT_EQ(GameForm::FramesPerSecond(0, -1.0), std::nullopt);
}

// ---- the damage-share panel ----

TEST(StatisticsRowText, TheShareIsWrittenWithOneDecimal) {
  struct Case {
    float share;
    const char* text;
  };
  for (const Case c : {Case{0.1234f, "12.3%"}, Case{0.05f, "5.0%"}, Case{1, "100.0%"}, Case{0, "0.0%"}}) {
    SCOPED_TRACE(c.share);
    EXPECT_EQ(StatisticsItem::FormatPercent(c.share), c.text);
  }
}

// A panel whose row template has a value label and a bar, in a bare scene.
class StatisticsPanelTest : public ::testing::Test {
 protected:
  // Builds the panel from JSON without game assets. The paths in the row's component start at the
  // root object, not at the row, hence "Templates/Item/Value". The template sits under an inactive
  // parent, so it does not show as a row itself.
  StatisticsPanelTest() {
    const auto node = nlohmann::json::parse(R"({"name": "Statistics", "rect": {},
      "components": [{"type": "Ashgrave.StatisticsPanel", "panel": "Panel", "itemTemplate": "Templates/Item",
                      "rows": "Panel/Rows"}],
      "children": [
        {"name": "Panel", "rect": {}, "active": false, "children": [{"name": "Rows", "rect": {}}]},
        {"name": "Templates", "rect": {}, "active": false, "children": [
          {"name": "Item", "rect": {"sizeDelta": [500, 100]},
           "components": [{"type": "Ashgrave.StatisticsItem", "statisticsValue": "Templates/Item/Value",
                           "statisticsSlider": "Templates/Item/Bar", "itemName": "Templates/Item/Name"}],
           "children": [{"name": "Value", "rect": {}, "components": [{"type": "Label"}]},
                        {"name": "Name", "rect": {}, "components": [{"type": "Label"}]},
                        {"name": "Bar", "rect": {}, "components": [{"type": "Slider"}]}]}]}]})");
    eng::RegisterWidgets();
    eng::GameObject* object = eng::Instantiate(engine_.GetScene(), node);
    // A failed build leaves panel_ null instead of crashing here, so a test must assert on it
    // before use.
    panel_ = object ? object->GetComponent<StatisticsPanel>() : nullptr;
  }

  // The rows in use, in the order they show.
  std::vector<int> ShownIds() const {
    std::vector<std::pair<int, int>> placed;
    // The order of ActiveItems is not taken as the display order. Rows are sorted by sibling
    // index, which is unique under one parent, so the item id never decides a tie.
    for (const StatisticsItem* row : panel_->ActiveItems())
      placed.emplace_back(row->transform()->GetSiblingIndex(), row->ItemId);
    std::sort(placed.begin(), placed.end());
    std::vector<int> ids;
    for (const auto& [index, id] : placed) ids.push_back(id);
    return ids;
  }
  const StatisticsItem* Row(int itemId) const {
    for (const StatisticsItem* row : panel_->ActiveItems())
      if (row->ItemId == itemId) return row;
    return nullptr;
  }
  // A missing row gives a text no real row has, so the comparison fails readably instead of
  // following a null pointer.
  static std::string Value(const StatisticsItem* row) {
    return row ? row->transform()->Find("Value")->gameObject()->GetComponent<eng::Label>()->text() : "<no row>";
  }
  // Shares halve from 0.3 (0.3, 0.15, 0.075 and so on), so the order of the ids given is also
  // their rank by share.
  static std::vector<DamageStatisticsInfo> List(std::initializer_list<int> ids) {
    std::vector<DamageStatisticsInfo> out;
    float share = 0.3f;
    for (int id : ids) {
      out.push_back({id, share});
      share *= 0.5f;
    }
    return out;
  }

  eng::Engine engine_;
  // The tests step the tweens by hand, so a bar holds its value until Update is called.
  eng::TweenManager tweens_;
  StatisticsPanel* panel_ = nullptr;
};

TEST_F(StatisticsPanelTest, RowsShowTheFirstFiveInShareOrderWithTheirTexts) {
  ASSERT_NE(panel_, nullptr);
  panel_->RefreshDisplay({{1001, 0.1234f}, {1002, 0.05f}, {1003, 0.01f}});
  EXPECT_EQ(ShownIds(), (std::vector<int>{1001, 1002, 1003}));
  EXPECT_EQ(Value(Row(1001)), "12.3%");
  EXPECT_EQ(Value(Row(1002)), "5.0%");

  // The first three ids are the rows already showing, in reverse, so reused rows must also be
  // moved to their new places. Three reused and two new ones make the five counted below.
  panel_->RefreshDisplay(List({1003, 1002, 1001, 1004, 1005, 1006, 1007}));
  EXPECT_EQ(ShownIds(), (std::vector<int>{1003, 1002, 1001, 1004, 1005})) << "entries past the fifth never show";
  EXPECT_EQ(panel_->CachedCount(), 5) << "the three rows already in use were updated in place";
}

TEST_F(StatisticsPanelTest, AnItemThatLeavesTheTopFiveKeepsItsRowUntilASixthRowIsNeeded) {
  ASSERT_NE(panel_, nullptr);
  panel_->RefreshDisplay(List({1001, 1002, 1003, 1004}));
  // 1004 drops out while only four entries are listed: five or fewer rows never trigger removal.
  panel_->RefreshDisplay(List({1001, 1002, 1003, 1005}));
  EXPECT_NE(Row(1004), nullptr);
  // The five are the four listed ones and the leftover 1004, which fills the panel without going
  // over.
  EXPECT_EQ(panel_->ActiveItems().size(), 5u);
  // A sixth row: every row outside the top five goes back to the pool.
  panel_->RefreshDisplay(List({1001, 1002, 1003, 1005, 1006}));
  EXPECT_EQ(Row(1004), nullptr);
  EXPECT_EQ(ShownIds(), (std::vector<int>{1001, 1002, 1003, 1005, 1006}));
  // The freed row is taken again rather than a new one made.
  panel_->RefreshDisplay(List({1001, 1002, 1003, 1005, 1007}));
  panel_->RefreshDisplay(List({1001, 1002, 1003, 1005, 1008}));
  // Five rows are in use and one is spare. 1006 made the sixth row and freed 1004's; 1007 took
  // that one and freed 1006's, which 1008 then took, so the count stays at six.
  EXPECT_EQ(panel_->CachedCount(), 6);
}

TEST_F(StatisticsPanelTest, ABarStartsFromItsLastShareAndClearingFreesEveryRow) {
  ASSERT_NE(panel_, nullptr);
  panel_->RefreshDisplay({{1001, 0.4f}});
  // One second is enough for the bar's tween to finish, so the value can be compared with its
  // target.
  tweens_.Update(1);
  const StatisticsItem* row = Row(1001);
  ASSERT_NE(row, nullptr);
  const eng::Slider* bar = row->transform()->Find("Bar")->gameObject()->GetComponent<eng::Slider>();
  EXPECT_FLOAT_EQ(bar->value(), 0.4f);
  panel_->RefreshDisplay({{1001, 0.6f}});
  EXPECT_FLOAT_EQ(bar->value(), 0.4f) << "the bar animates from its last share, not from 0";
  tweens_.Update(1);
  EXPECT_FLOAT_EQ(bar->value(), 0.6f);

  panel_->Clear();
  EXPECT_TRUE(panel_->ActiveItems().empty());
  // The pointer taken before Clear is still good because a freed row is kept for reuse, not
  // destroyed: its id goes back to 0 and its object is switched off.
  EXPECT_EQ(row->ItemId, 0);
  EXPECT_FALSE(row->gameObject()->activeSelf());
}

}  // namespace
}  // namespace ashgrave
