// The backpack grid: where the cells stand, which of them the initial area activates, the bounds
// and the two zoom views, hit tests with their half-spacing margin, preview colours, the pools, and
// the neighbours of a footprint.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/Transform.h"
#include "game/backpack/BackpackRig.h"
#include "game/backpack/CommonItem.h"
#include "game/backpack/GameKnapsackOperation.h"
#include "game/backpack/GameKnapsackSlot.h"
#include "game/backpack/OperationComponent.h"
#include "game/progress/ProgressFixture.h"
#include "game/shell/GameEntry.h"

namespace ashgrave {
namespace {

using testing_backpack::MakeKnapsack;
using testing_backpack::Rig;
using testing_backpack::RowSpec;

// Keeps the order of Slots(), so comparing the result with an expected list checks the index order
// of the cells as well as which of them are active.
std::vector<Int2> ActivePoints(const GameKnapsack& k) {
  std::vector<Int2> out;
  for (const GameKnapsackSlot* s : k.Slots())
    if (s->IsVisible()) out.push_back(s->UnitPoint());
  return out;
}

// Both ends are included and x runs fastest, which is the index order of the grid: Rect(1, 3, 2,
// 4) starts (1, 2), (2, 2), (3, 2), (1, 3) and holds nine cells.
std::vector<Int2> Rect(int x0, int x1, int y0, int y1) {
  std::vector<Int2> out;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) out.push_back({x, y});
  return out;
}

void ExpectNear(eng::Vector2 a, eng::Vector2 b) {
  EXPECT_NEAR(a.x, b.x, 1e-3f);
  EXPECT_NEAR(a.y, b.y, 1e-3f);
}

class GridTest : public ::testing::Test {
 protected:
  void Init(Int2 size) { knapsack->InitKnapsack(size, GameFormRectInfo{}); }
  // Only these cells stay active.
  void ActivateOnly(const std::vector<Int2>& points) {
    // Sets both ways, hiding the cells that are not listed as well as showing those that are, so
    // calls do not add up. An empty list leaves no cell active.
    for (GameKnapsackSlot* s : knapsack->Slots())
      s->SetVisible(std::find(points.begin(), points.end(), s->UnitPoint()) != points.end());
  }
  // Must stay declared before the knapsack: members are initialised in declaration order, and the
  // knapsack is made in this rig's scene.
  Rig rig;
  GameKnapsack* knapsack = MakeKnapsack(rig.engine.GetScene());
};

TEST_F(GridTest, CellsAreCentredOnTheRootAndTheInitialAreaIsCentredInTheLayout) {
  struct Case {
    Int2 size;
    std::vector<Int2> active;  // in index order
  };
  // The layout is 5 x 7 and the area starts at half of what is left over, rounded down. Size 3x3
  // starts at x (5 - 3) / 2 = 1 and y (7 - 3) / 2 = 2; size 2x2 leaves 3 and 5 over and also
  // starts at (1, 2), so it stands off centre to the lower left.
  const Case cases[] = {
      {{3, 3}, Rect(1, 3, 2, 4)},
      {{3, 5}, Rect(1, 3, 1, 5)},
      {{5, 7}, Rect(0, 4, 0, 6)},
      {{1, 1}, {{2, 3}}},
      {{0, 0}, {}},
      {{2, 2}, Rect(1, 2, 2, 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.size.x << "x" << c.size.y);
    Init(c.size);
    EXPECT_EQ(ActivePoints(*knapsack), c.active);
  }
  // Neighbouring cells stand 161 apart, a cell of 146 plus a gap of 15. Column 2 and row 3 are the
  // middle ones and lie at 0, so x is (column - 2) * 161 and y is (row - 3) * 161.
  const float xs[] = {-322, -161, 0, 161, 322};
  const float ys[] = {-483, -322, -161, 0, 161, 322, 483};
  ASSERT_EQ(knapsack->Slots().size(), 35u);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 5; ++x) {
      const GameKnapsackSlot* s = knapsack->SlotAt({x, y});
      ASSERT_NE(s, nullptr);
      EXPECT_EQ(s->UnitPoint(), (Int2{x, y}));
      ExpectNear(s->LocalPosition(), {xs[x], ys[y]});
      ExpectNear(s->transform()->localPosition().xy(), {xs[x], ys[y]});
      EXPECT_EQ(knapsack->VirtualSlotAt({x, y})->BindingSlot(), s);
    }
  // The whole layout, without a gap outside the border cells: 5 * 146 + 4 * 15 = 790 wide and 7 *
  // 146 + 6 * 15 = 1112 high.
  ExpectNear(knapsack->KnapsackSize(), {790, 1112});
}

TEST_F(GridTest, ZoomingInFitsTheActiveBoundsAndZoomingOutShowsTheWholeLayout) {
  Init({3, 3});
  struct Case {
    const char* name;
    std::vector<Int2> active;
    BoundsInt bounds;
    eng::Vector2 root, size;
  };
  // Bounds are the lowest x and y, then the highest x and y, both included. The root moves by the
  // negated centre of the bounds, so cell (0, 0) at (-322, -483) gives (322, 483). The size spans
  // the cells and their inner gaps: 3 * 146 + 2 * 15 = 468. With nothing active the bounds stay
  // inverted, lowest 5 and 7 above highest 0 and 0; the size is then zero and the root is the
  // negated upper right corner of cell (0, 0), (-322 + 73, -483 + 73).
  const Case cases[] = {
      {"centred 3x3", Rect(1, 3, 2, 4), {1, 2, 3, 4}, {0, 0}, {468, 468}},
      {"lower left cell", {{0, 0}}, {0, 0, 0, 0}, {322, 483}, {146, 146}},
      {"upper right cell", {{4, 6}}, {4, 6, 4, 6}, {-322, -483}, {146, 146}},
      {"a row", Rect(0, 4, 6, 6), {0, 6, 4, 6}, {0, -483}, {790, 146}},
      {"nothing", {}, {5, 7, 0, 0}, {249, 410}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ActivateOnly(c.active);
    EXPECT_EQ(knapsack->GetActivedSlotBounds(), c.bounds);
    // The immediate form applies even when the view is already zoomed in, which lets one case
    // follow another here without zooming out in between.
    knapsack->ZoomIn(true);
    ExpectNear(knapsack->ZoomRootTarget(), c.root);
    ExpectNear(knapsack->ZoomSizeTarget(), c.size);
    // The cell root and the item root have to move by the same amount, or placed items would slide
    // off their cells.
    ExpectNear(knapsack->slotRoot->transform()->localPosition().xy(), c.root);
    ExpectNear(knapsack->itemRoot->transform()->localPosition().xy(), c.root);
    ExpectNear(knapsack->gameObject()->rectTransform()->sizeDelta(), c.size);
    EXPECT_FALSE(knapsack->virtualSlotRoot->activeSelf());
  }
  // Zoomed out: the roots at the origin, the whole layout, the outline, and the cells take the pointer.
  knapsack->ZoomOut(false);
  // Checked before a frame has run: the outline is switched on when the zoom out starts, not when
  // it ends.
  EXPECT_TRUE(knapsack->virtualSlotRoot->activeSelf());
  // Twenty frames are a third of a second, enough for the animation to finish before the end
  // values are read.
  rig.Frames(20);
  ExpectNear(knapsack->slotRoot->transform()->localPosition().xy(), {0, 0});
  ExpectNear(knapsack->gameObject()->rectTransform()->sizeDelta(), {790, 1112});
  EXPECT_FLOAT_EQ(knapsack->virtualSlotCanvasGroup->alpha, 1);
  EXPECT_TRUE(knapsack->confirmSlotItemButton->activeSelf());
  // The two sets of buttons swap: zoomed out there is the confirm button, and the ordinary group
  // is hidden.
  EXPECT_FALSE(knapsack->buttonsGroup->activeSelf());
  // The last case left no cell active, so this cell takes the pointer although it is inactive.
  EXPECT_TRUE(knapsack->SlotAt({2, 3})->Interactable());
}

TEST_F(GridTest, AnAnimatedZoomToTheViewItIsInChangesNothingWhileTheImmediateOneApplies) {
  Init({3, 3});
  // Changes the active cells without zooming, so the root still stands at (0, 0), where the
  // centred 3x3 area put it, while the view for the new bounds would be at (322, 483). That
  // difference shows whether the next call did anything.
  ActivateOnly({{0, 0}});
  knapsack->ZoomIn(false);  // zoomed in already
  rig.Frames(20);
  ExpectNear(knapsack->slotRoot->transform()->localPosition().xy(), {0, 0});
  knapsack->ZoomIn(true);
  ExpectNear(knapsack->slotRoot->transform()->localPosition().xy(), {322, 483});

  knapsack->ZoomOut(false);
  rig.Frames(20);
  // A position that no zoom would produce. If it survives the animated call, that call did not
  // touch the root; the immediate call then puts it back to the origin.
  knapsack->slotRoot->transform()->set_localPosition({5, 5, 0});
  knapsack->ZoomOut(false);  // zoomed out already
  rig.Frames(20);
  ExpectNear(knapsack->slotRoot->transform()->localPosition().xy(), {5, 5});
  knapsack->ZoomOut(true);
  ExpectNear(knapsack->slotRoot->transform()->localPosition().xy(), {0, 0});

  // The animated zoom in moves over 0.15 s of game time and hides the outline at its end.
  knapsack->ZoomIn(false);
  // The outline has to stay visible while the zoom in runs, so right after the call it is still
  // on.
  EXPECT_TRUE(knapsack->virtualSlotRoot->activeSelf());
  rig.Frames(4);  // 0.067 s
  const eng::Vector2 halfway = knapsack->slotRoot->transform()->localPosition().xy();
  EXPECT_GT(halfway.x, 0);
  EXPECT_LT(halfway.x, 322);
  // Fourteen frames in all, about 0.23 s, which is past the 0.15 s of the animation.
  rig.Frames(10);
  ExpectNear(knapsack->slotRoot->transform()->localPosition().xy(), {322, 483});
  EXPECT_FALSE(knapsack->virtualSlotRoot->activeSelf());
  // Cell (0, 0) is the active one, yet zoomed in it does not take the pointer: that depends on the
  // view and not on the cell's own state.
  EXPECT_FALSE(knapsack->SlotAt({0, 0})->Interactable());
}

TEST_F(GridTest, HitTestsReachHalfTheSpacingAndTheCellRootsOffsetIsTakenOff) {
  Init({5, 7});
  // An empty cell means that the point must hit nothing.
  struct Hit {
    eng::Vector2 point;
    std::optional<Int2> cell;
  };
  // Cell (2, 3) is centred on the origin; its hit area is 146 / 2 + 15 / 2 = 80.5 each way.
  const Hit hits[] = {
      {{0, 0}, Int2{2, 3}},         {{80.4f, 0}, Int2{2, 3}},    {{80.5f, 0}, std::nullopt},  // on the edge: neither
      {{80.6f, 0}, Int2{3, 3}},     {{0, -80.6f}, Int2{2, 2}},   {{-402.4f, -563.4f}, Int2{0, 0}},
      {{-402.5f, 0}, std::nullopt}, {{0, 563.5f}, std::nullopt}, {{402.4f, 563.4f}, Int2{4, 6}},
  };
  // Active cells are looked up at the shifted point and outline cells at the unshifted one,
  // because the shift stands for a moved cell root. An ASSERT that fails in here leaves just the
  // lambda, so the test goes on after the call.
  auto check = [&](eng::Vector2 shift) {
    for (const Hit& h : hits) {
      SCOPED_TRACE(::testing::Message() << h.point.x << "," << h.point.y);
      const eng::Vector2 p = h.point + shift;
      const GameKnapsackSlot* found = knapsack->FindActiveSlot(p);
      // Comparing presence first makes both dereferences below valid: a found cell then implies an
      // expected one.
      ASSERT_EQ(found != nullptr, h.cell.has_value());
      if (found) {
        EXPECT_EQ(found->UnitPoint(), *h.cell);
      }
      // Outline cells stay at the origin whatever the cell root does.
      const GameKnapsackVirtualSlot* outline = knapsack->FindVirtualSlot(h.point);
      ASSERT_EQ(outline != nullptr, h.cell.has_value());
      if (outline) {
        EXPECT_EQ(outline->UnitPoint(), *h.cell);
      }
    }
  };
  check({0, 0});
  // With the root at (30, -40) the point (30, -40) has to read as (0, 0) and so hit cell (2, 3).
  // Without taking the offset off, points near an edge would land in a neighbour or outside.
  knapsack->slotRoot->transform()->set_localPosition({30, -40, 0});
  check({30, -40});
  // Inactive cells are not hit.
  knapsack->SlotAt({2, 3})->SetVisible(false);
  // The point lies in the middle of the hidden cell, and no neighbour takes the hit in its place.
  EXPECT_EQ(knapsack->FindActiveSlot({30, -40}), nullptr);
}

TEST_F(GridTest, PreviewColoursAndTheirReset) {
  Init({3, 3});
  using S = GameKnapsackSlot;
  using V = GameKnapsackVirtualSlot;
  struct Case {
    PreviewStates state;
    eng::Color cell, outline;
  };
  // Outline cells have no colour of their own for Warning and show the common one. None comes
  // last, so it also shows that the colours of the earlier states are taken back.
  const Case cases[] = {
      {PreviewStates::Correct, S::PreviewCorrectColor, V::PreviewCorrectColor},
      {PreviewStates::Warning, S::PreviewWarningColor, V::CommonColor},
      {PreviewStates::Error, S::PreviewErrorColor, V::PreviewErrorColor},
      {PreviewStates::None, S::CommonColor, V::CommonColor},
  };
  GameKnapsackSlot* cell = knapsack->SlotAt({2, 3});
  GameKnapsackVirtualSlot* outline = knapsack->VirtualSlotAt({2, 3});
  for (const Case& c : cases) {
    cell->Preview(c.state);
    outline->Preview(c.state);
    EXPECT_EQ(cell->color(), c.cell) << static_cast<int>(c.state);
    EXPECT_EQ(outline->color(), c.outline) << static_cast<int>(c.state);
  }
  EXPECT_EQ(S::PreviewWarningColor, (eng::Color{203 / 255.0f, 149 / 255.0f, 76 / 255.0f, 1}));
  // Sets up one leftover of each kind, on a cell, on an outline cell and in the preview list, so
  // that the single HidePreview below has all of them to clear.
  cell->Preview(PreviewStates::Error);
  cell->IntensivePreview(true);
  outline->Preview(PreviewStates::Correct);
  knapsack->SlotPreviewInfos()[0] = {{1, 1}, true, true};
  knapsack->HidePreview();
  EXPECT_EQ(cell->color(), S::CommonColor);
  EXPECT_FALSE(cell->IntensivePreviewShown());
  EXPECT_EQ(outline->color(), V::CommonColor);
  EXPECT_FALSE(knapsack->SlotPreviewInfos()[0].isContains);
  // The entries are reset in place: the list keeps one per cell of the 5 x 7 layout.
  EXPECT_EQ(knapsack->SlotPreviewInfos().size(), 35u);
}

TEST_F(GridTest, InitialisingAgainReusesThePooledCells) {
  Init({3, 3});
  // A copy, since the second Init fills the knapsack's own list anew.
  const std::vector<GameKnapsackSlot*> first = knapsack->Slots();
  Init({3, 5});
  // Still 35 and not 70: the second Init took the cells back instead of adding a new set.
  EXPECT_EQ(knapsack->slotRoot->transform()->childCount(), 35);
  EXPECT_EQ(knapsack->virtualSlotRoot->transform()->childCount(), 35);
  // The pool may hand the cells out in another order, so both lists are sorted by address and
  // compared as sets.
  std::vector<GameKnapsackSlot*> second = knapsack->Slots();
  std::vector<GameKnapsackSlot*> sortedFirst = first;
  std::sort(sortedFirst.begin(), sortedFirst.end());
  std::sort(second.begin(), second.end());
  EXPECT_EQ(second, sortedFirst);
  EXPECT_EQ(ActivePoints(*knapsack), Rect(1, 3, 1, 5));
}

// Items made from rows (on a booted game, for the configured merge levels), placed on cells by hand.
class NeighbourTest : public testing_progress::ProgressFixture {
 protected:
  void Init(Int2 size) { knapsack->InitKnapsack(size, GameFormRectInfo{}); }
  // Occupies the cells but does not settle the item, so no neighbour lists exist yet; tests that
  // need them call OnSettleItem. The cells are taken as given, so the caller has to pass ones that
  // match the shape in the spec.
  CommonItem* Place(const RowSpec& spec, std::vector<Int2> cells) {
    rows.push_back(spec.Row());
    CommonItem* item = knapsack->SpawnEquipmentItem(*rows.back(), nullptr, 1, false);
    std::vector<GameKnapsackSlot*> slots;
    for (Int2 p : cells) slots.push_back(knapsack->SlotAt(p));
    item->ApplyToKnapsackSlot(slots);
    return item;
  }
  std::vector<GameKnapsackSlot*> Cells(std::vector<Int2> points) {
    std::vector<GameKnapsackSlot*> out;
    for (Int2 p : points) out.push_back(knapsack->SlotAt(p));
    return out;
  }
  // Owns the rows for as long as the test runs. Holding them by pointer keeps each row at its
  // address when the vector grows.
  std::vector<std::unique_ptr<DRItem>> rows;
  GameKnapsack* knapsack = MakeKnapsack(engine_.GetScene());
};

TEST_F(NeighbourTest, AFootprintsNeighboursComeLeftBelowAboveRightAndEachItemOnce) {
  Init({5, 7});
  CommonItem* a = Place({.id = 1101, .slots = "0,0|0,1"}, {{1, 2}, {1, 3}});
  CommonItem* b = Place({.id = 1102, .slots = "0,0|0,1"}, {{2, 4}, {2, 5}});
  CommonItem* c = Place({.id = 1103}, {{3, 3}});
  // Partly under the footprint (it would be pushed aside): not a neighbour.
  CommonItem* d = Place({.id = 1104, .slots = "0,0|1,0"}, {{2, 2}, {3, 2}});
  knapsack->SlotAt({2, 1})->SetVisible(false);  // inactive cells are skipped
  const auto footprint = Cells({{2, 2}, {2, 3}});
  // For (2, 2) it finds (1, 2) on the left, skips the inactive (2, 1) and the footprint's own (2,
  // 3), and finds (3, 2). For (2, 3) it finds (1, 3), (2, 4) and (3, 3). Item a is met twice but
  // listed once, and d drops out because it also covers (2, 2).
  knapsack->CollectContactlessItems(footprint);
  std::vector<Int2> cells;
  for (const GameKnapsackSlot* s : knapsack->ContactlessSlots()) cells.push_back(s->UnitPoint());
  EXPECT_EQ(cells, (std::vector<Int2>{{1, 2}, {3, 2}, {1, 3}, {2, 4}, {3, 3}}));
  EXPECT_EQ(knapsack->ContactlessItems(), (std::vector<CommonItem*>{a, b, c}));
  (void)d;
  // A cell beside two footprint cells is listed twice.
  knapsack->CollectContactlessItems(Cells({{0, 0}, {1, 1}}));
  cells.clear();
  for (const GameKnapsackSlot* s : knapsack->ContactlessSlots()) cells.push_back(s->UnitPoint());
  EXPECT_EQ(cells, (std::vector<Int2>{{0, 1}, {1, 0}, {0, 1}, {1, 0}, {1, 2}}));  // (2, 1) is inactive
}

TEST_F(NeighbourTest, SettlingJoinsEveryNeighboursListAndLeavingTakesItOut) {
  Init({5, 7});
  CommonItem* a = Place({.id = 1101}, {{1, 3}});
  CommonItem* b = Place({.id = 1102}, {{3, 3}});
  CommonItem* x = Place({.id = 1103}, {{2, 3}});
  // No list at all means not settled, which differs from an empty list: settled, with no
  // neighbours.
  EXPECT_FALSE(x->ContactlessItems().has_value());
  knapsack->CollectContactlessItems(x->TakenSlots());
  x->OnSettleItem(knapsack->ContactlessItems());
  ASSERT_TRUE(x->ContactlessItems().has_value());
  EXPECT_EQ(*x->ContactlessItems(), (std::vector<CommonItem*>{a, b}));
  // Items a and b were not settled themselves; x settling beside them is enough to give them a
  // list.
  EXPECT_EQ(*a->ContactlessItems(), (std::vector<CommonItem*>{x}));
  EXPECT_EQ(*b->ContactlessItems(), (std::vector<CommonItem*>{x}));
  // Leaving works both ways: x loses its own list, while a and b keep theirs, now empty.
  x->OnUnsettleItem();
  EXPECT_FALSE(x->ContactlessItems().has_value());
  EXPECT_TRUE(a->ContactlessItems()->empty());
  EXPECT_TRUE(b->ContactlessItems()->empty());
  // Hiding (back to the pool) frees its cells and forgets its neighbours.
  x->Hide();
  EXPECT_FALSE(knapsack->SlotAt({2, 3})->IsFull());
}

}  // namespace
}  // namespace ashgrave

namespace ashgrave {
namespace {

// The outline a shape is picked by: its cells and the gaps between neighbouring cells, one polygon.
TEST(ShapeOutlineTest, CellsJoinAcrossTheirGapsIntoOnePolygon) {
  using V = std::vector<eng::Vector2>;
  struct Case {
    const char* name;
    std::vector<Int2> shape;
    V outline;
  };
  // Cell (x, y) starts at (161 * x, 161 * y), so two cells in a row end at 161 + 146 = 307.
  // Corners run counterclockwise, and points on a straight side are left out, so a column of two
  // has four corners. In the square, the small gap where four cells meet is filled too, or a
  // second loop would remain inside.
  const Case cases[] = {
      {"one cell", {{0, 0}}, V{{0, 0}, {146, 0}, {146, 146}, {0, 146}}},
      {"a column of two", {{0, 0}, {0, 1}}, V{{0, 0}, {146, 0}, {146, 307}, {0, 307}}},
      {"an L", {{0, 0}, {0, 1}, {1, 1}}, V{{0, 0}, {146, 0}, {146, 161}, {307, 161}, {307, 307}, {0, 307}}},
      {"an L anchored off the origin",
       {{1, 1}, {0, 1}, {1, 0}},
       V{{161, 0}, {307, 0}, {307, 307}, {0, 307}, {0, 161}, {161, 161}}},
      {"a square", {{0, 0}, {1, 0}, {0, 1}, {1, 1}}, V{{0, 0}, {307, 0}, {307, 307}, {0, 307}}},
      {"nothing", {}, V{}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const V got = ShapeOutline(c.shape, {146, 146}, {15, 15});
    ASSERT_EQ(got.size(), c.outline.size());
    // The same loop, from whichever corner it starts.
    size_t start = 0;
    while (start < got.size() && !(got[start] == c.outline[0])) ++start;
    // For the empty shape both sizes are 0; raising the limit to 1 lets start 0 pass, and the loop
    // below then has nothing to compare.
    ASSERT_LT(start, std::max<size_t>(got.size(), 1)) << "no corner at the first expected point";
    // Turns the loop to the expected start but does not reverse it, so the corners must come in
    // the same direction.
    for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[(start + i) % got.size()], c.outline[i]) << i;
  }
}

}  // namespace
}  // namespace ashgrave

namespace ashgrave {
namespace {

// The picking operation lives from the backpack's showing to its hiding.
class KnapsackPhaseTest : public testing_progress::ProgressFixture {
 protected:
  // Asks afresh at each call and gives null while no picking operation runs, so the tests see its
  // start and end without keeping a pointer that may have gone stale.
  GameKnapsackOperation* Picking() { return GameEntry::Operation()->GetOperation<GameKnapsackOperation>(); }
  GameKnapsack* knapsack = testing_backpack::MakeKnapsack(engine_.GetScene());
};

TEST_F(KnapsackPhaseTest, ShowingStartsThePickingOperationAndHidingEndsIt) {
  knapsack->InitKnapsack({3, 3}, {});
  ASSERT_NE(GameEntry::Operation(), nullptr);
  knapsack->Show(false);
  ASSERT_NE(Picking(), nullptr);
  EXPECT_EQ(Picking()->Knapsack(), knapsack);
  EXPECT_TRUE(knapsack->gameObject()->activeSelf());
  knapsack->Hide();
  // The operation is gone as soon as Hide returns, before the next frame.
  EXPECT_EQ(Picking(), nullptr);
  EXPECT_FALSE(knapsack->gameObject()->activeSelf());
  engine_.Tick(1.0f / 60);
  // Hidden and shown again within one frame, it stays live after the frame.
  knapsack->Show(false);
  knapsack->Hide();
  knapsack->Show(false);
  // The tick runs whatever was put off to the end of the frame. Work left over from the Hide must
  // not take away the operation that the last Show started.
  engine_.Tick(1.0f / 60);
  ASSERT_NE(Picking(), nullptr);
  EXPECT_EQ(Picking()->Knapsack(), knapsack);
}

}  // namespace
}  // namespace ashgrave
