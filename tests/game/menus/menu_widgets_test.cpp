// The shared widgets' pure rules: the equipment card's markers, the stat values with their level
// increase, the bubble outline's sizes, the reward form's flight order and the daily countdown.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/menus/MenuWidgets.h"
#include "game/menus/reward/AcquireItemForm.h"
#include "game/menus/widgets/BubbleItem.h"
#include "game/menus/widgets/ItemCard.h"
#include "game/menus/widgets/ItemParamBar.h"

namespace ashgrave {
namespace {

// Feeds fixed inputs to the widgets' static functions and compares the computed layout, flags or
// text, so no widget object, engine or framework has to be set up. The card, parameter and bubble
// rules are mostly checked through tables of cases, where SCOPED_TRACE puts the row's name into a
// failure. The countdown is the one object with state here: its results depend on the order of the
// Start and Tick calls and on the time passed in so far.
TEST(ItemCardTest, MarkersFollowLockLevelAndFragments) {
  // Inputs come first, then the expected display. The rows are filled by position, so moving a
  // field shifts the meaning of the rows.
  struct Case {
    const char* name;
    bool unlocked, nameVisible;
    int level, fragments, cost;
    bool nameShown, fragmentFlag, upgradeFlag;
    float slider, gray;
    bool lockedDescription;
  };
  const Case cases[] = {
      {"short of the cost", true, false, 3, 4, 10, true, true, false, 0.4f, 0, true},
      {"exactly the cost", true, false, 3, 10, 10, true, false, true, 1, 0, true},
      {"more than the cost", true, false, 3, 25, 10, true, false, true, 1, 0, true},
      {"at the cap", true, false, 10, 25, 0, true, true, false, 1, 0, true},
      {"locked, name shown", false, true, 1, 0, 0, true, true, false, 1, 1, false},
      {"locked, name hidden", false, false, 1, 0, 0, false, false, false, 1, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The literal 10 is the level cap. The slider is fragments over cost, held at 1: 4 of 10 gives
    // 0.4, 25 of 10 gives 1. At the cap the cost is 0, yet the slider stays full and the upgrade
    // flag stays off despite 25 fragments.
    const ItemCard::Display d = ItemCard::ComputeDisplay(c.unlocked, c.nameVisible, c.level, 10, c.fragments, c.cost);
    EXPECT_EQ(d.nameVisible, c.nameShown);
    EXPECT_EQ(d.levelBadgeVisible, c.nameShown);
    EXPECT_EQ(d.fragmentFlag, c.fragmentFlag);
    EXPECT_EQ(d.upgradeFlag, c.upgradeFlag);
    EXPECT_FLOAT_EQ(d.sliderValue, c.slider);
    EXPECT_EQ(d.gray, c.gray);
    EXPECT_EQ(d.lockedInfoVisible, !c.unlocked);
    // This flag does not simply follow the lock: it is expected true on the unlocked rows as well,
    // and false just for the locked card whose name is shown.
    EXPECT_EQ(d.lockedDescriptionVisible, c.lockedDescription);
    EXPECT_STREQ(d.levelKey, c.unlocked ? "Common.Level" : "Main.Locked");
  }
}

TEST(ItemCardTest, TheMiniGridCentresTheShapeInCellsOfAtMost25) {
  // An L of three cells in a 100 x 100 grid: 2 x 2 cells of 25.
  const auto layout = ItemCard::ComputeSlotLayout({{0, 0}, {0, 1}, {1, 1}}, {100, 100});
  // 100 / 2 would allow cells of 50, so the limit of 25 decides here.
  EXPECT_EQ(layout.cellSize, 25);
  ASSERT_EQ(layout.positions.size(), 3u);
  // Positions are cell centres measured from the middle of the shape's bounding box. Two cells of
  // 25 span -25 to 25, which puts the centres at -12.5 and 12.5, and y grows with the cell's row.
  EXPECT_EQ(layout.positions[0], (eng::Vector2{-12.5f, -12.5f}));
  EXPECT_EQ(layout.positions[2], (eng::Vector2{12.5f, 12.5f}));
  // A line of four in a 60-wide grid: the width decides.
  EXPECT_EQ(ItemCard::ComputeSlotLayout({{0, 0}, {1, 0}, {2, 0}, {3, 0}}, {60, 100}).cellSize, 15);
}

TEST(ItemParamBarTest, ValuesGrowByLevelAndRoundHalfToEven) {
  const std::string green = "<#32D500>";
  struct Case {
    const char* name;
    int item;
    float value;
    int level;
    bool showNext;
    std::string attack;
  };
  // Factor 1.1, cap 10.
  const Case cases[] = {
      {"level 1 with the next", 1002, 10, 1, true, "10" + green + "+1</color>"},
      {"level 1 without", 1002, 10, 1, false, "10"},
      // 25 x 1.1 = 27.5 rounds to 28 (even), its increase 2.75 to 3.
      {"level 2", 1002, 25, 2, true, "28" + green + "+3</color>"},
      {"at the cap no increase", 1002, 10, 10, true, "24"},
      // The first weapon's level 1 increase is 4 larger.
      {"first weapon level 1", 1001, 10, 1, true, "10" + green + "+5</color>"},
      // Level 2: 1.1^0 x (1.1 x 10 + 4) = 15, increase 1.5 to 2.
      {"first weapon level 2", 1001, 10, 2, true, "15" + green + "+2</color>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The arguments after the level are the cap and the growth factor. At level 10 the value is 10
    // x 1.1^9 = 23.58, shown as 24, and the increase is dropped even though showNext is true.
    EXPECT_EQ(ItemParamBar::GetAttackValueStrByBaseLevel(c.item, c.value, c.level, 10, 1.1f, c.showNext), c.attack);
  }
  // With a factor of 1.5 the halves are exact: 2.5 goes to 2, 7.5 to 8.
  EXPECT_EQ(ItemParamBar::GetAttackValueStrByBaseLevel(1002, 5, 1, 10, 1.5f, true), "5" + green + "+2</color>");
  EXPECT_EQ(ItemParamBar::GetAttackValueStrByBaseLevel(1002, 5, 2, 10, 1.5f, false), "8");
  // Value and increase are rounded separately: 20 x 1.1 = 22, and the next step of 2.2 becomes 2.
  // The suffix is repeated inside the coloured part.
  EXPECT_EQ(ItemParamBar::GetParamValueStrByBaseLevel(20, 2, 10, 1.1f, true, "%"), "22%" + green + "+2%</color>");
  EXPECT_EQ(ItemParamBar::GetParamValueStrByBaseLevel(20, 2, 10, 1.1f, false, ""), "22");
}

TEST(BubbleItemTest, TheOutlineFitsEveryShape) {
  using V = eng::Vector2;
  // A side of n cells measures a border of 5 at both ends, n cells of 146 and n - 1 gaps of 15.
  const float one = 2 * 5 + 146;             // 156
  const float two = 2 * 5 + 146 * 2 + 15;    // 317
  const float three = 2 * 5 + 146 * 3 + 30;  // 478
  struct Case {
    const char* name;
    std::vector<Int2> cells;
    bool rect, corner;
    V size;
    eng::Vector3 scale;
  };
  const Case cases[] = {
      {"single", {{0, 0}}, true, false, {one, one}, {1, 1, 1}},
      {"vertical pair", {{0, 0}, {0, 1}}, true, false, {one, two}, {1, 1, 1}},
      {"horizontal pair", {{0, 0}, {1, 0}}, true, false, {two, one}, {1, 1, 1}},
      {"vertical line", {{0, 0}, {0, 1}, {0, 2}}, true, false, {one, three}, {1, 1, 1}},
      {"horizontal line", {{0, 0}, {1, 0}, {2, 0}}, true, false, {three, one}, {1, 1, 1}},
      {"corner without (1,1)", {{0, 0}, {1, 0}, {0, 1}}, false, true, {}, {-1, 1, 1}},
      {"corner without (1,0)", {{0, 0}, {0, 1}, {1, 1}}, false, true, {}, {-1, -1, 1}},
      {"corner without (0,0)", {{1, 0}, {0, 1}, {1, 1}}, false, true, {}, {1, -1, 1}},
      {"corner without (0,1)", {{0, 0}, {1, 0}, {1, 1}}, false, true, {}, {1, 1, 1}},
      {"square", {{0, 0}, {1, 0}, {0, 1}, {1, 1}}, true, false, {two, two}, {1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The second argument marks an expansion piece; the table covers ordinary pieces.
    const auto layout = BubbleItem::ComputeLayout(c.cells, false);
    ASSERT_TRUE(layout.has_value());
    EXPECT_EQ(layout->rectangleShown, c.rect);
    EXPECT_EQ(layout->cornerShown, c.corner);
    // Corner rows leave their size empty and rectangle rows carry a scale that is not compared, so
    // each shape is checked just for the values that apply to it.
    if (c.rect) {
      ASSERT_TRUE(layout->rectangleSize.has_value());
      EXPECT_EQ(*layout->rectangleSize, c.size);
    }
    if (c.corner) {
      // The unscaled corner has its gap at (0,1). A scale of -1 in x moves the gap to the other
      // column and -1 in y to the other row, so a gap at (1,0) needs both.
      EXPECT_EQ(layout->cornerScale, c.scale);
    }
  }
  // An expansion piece's outline is 15 wider on each side; an unknown shape keeps the last size.
  EXPECT_EQ(BubbleItem::RectangleSize(1, 2, true), (V{one + 30, two + 30}));
  // The two refusals differ: five cells in a row give no layout at all, while four cells that form
  // neither a line nor a square give a layout with the rectangle size unset.
  EXPECT_FALSE(BubbleItem::ComputeLayout({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}, false).has_value());
  EXPECT_FALSE(BubbleItem::ComputeLayout({{0, 0}, {1, 0}, {2, 0}, {2, 1}}, false)->rectangleSize.has_value());
}

TEST(AcquireItemFormTest, IconsFlyEnergyFirstThenMoneyGemAndFragments) {
  using C = CurrencyTypes;
  // The flags are not passed in flight order: energy is the third argument but the first icon to
  // fly.
  EXPECT_EQ(AcquireItemForm::FlyOrder(true, true, false, false), (std::vector<C>{C::Money, C::Gem}));
  EXPECT_EQ(AcquireItemForm::FlyOrder(true, true, true, true),
            (std::vector<C>{C::Energy, C::Money, C::Gem, C::Fragment}));
  EXPECT_EQ(AcquireItemForm::FlyOrder(false, false, false, true), (std::vector<C>{C::Fragment}));
  EXPECT_TRUE(AcquireItemForm::FlyOrder(false, false, false, false).empty());
}

TEST(MenuCountdownTest, WritesOnTheFirstFrameAndThenOnceASecond) {
  menus::MenuCountdown countdown;
  EXPECT_FALSE(countdown.Tick(0.1f).has_value());  // not started
  countdown.Start(3661, "Left");
  // The first tick after Start writes whatever its length and already takes one second off: 3661 s
  // is 01:01:01, shown as 01:01:00. Its 0.25 s is not carried over, otherwise the 0.5 and 0.4 that
  // follow would pass a full second and write too early.
  EXPECT_EQ(countdown.Tick(0.25f), "Left: 01:01:00");
  EXPECT_FALSE(countdown.Tick(0.5f).has_value());
  EXPECT_FALSE(countdown.Tick(0.4f).has_value());
  EXPECT_EQ(countdown.Tick(0.1f), "Left: 01:00:59");
  // Restarted when shown again; not at zero.
  countdown.Start(1, "Left");
  // Half a second would be too short for a regular write, so this text shows that Start makes the
  // next tick write again.
  EXPECT_EQ(countdown.Tick(0.5f), "Left: 00:00:00");
}

}  // namespace
}  // namespace ashgrave
