// Geometry of the pieces: the box of a shape, the centre seen from the anchor cell, where the
// advert badge and the extra cell pictures of an expansion piece go, and how pieces reserve,
// release and activate cells.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "game/backpack/BackpackRig.h"
#include "game/backpack/CommonItem.h"
#include "game/backpack/GameKnapsackSlot.h"
#include "game/backpack/SlotItem.h"

namespace ashgrave {
namespace {

using testing_backpack::MakeKnapsack;
using testing_backpack::Rig;
using testing_backpack::RowSpec;

void ExpectNear(eng::Vector2 a, eng::Vector2 b) {
  EXPECT_NEAR(a.x, b.x, 1e-3f);
  EXPECT_NEAR(a.y, b.y, 1e-3f);
}

class PiecesTest : public ::testing::Test {
 protected:
  PiecesTest() { knapsack->InitKnapsack({5, 7}, {}); }
  Rig rig;
  GameKnapsack* knapsack = MakeKnapsack(rig.engine.GetScene());
  std::vector<std::unique_ptr<DRItem>> rows;
};

TEST_F(PiecesTest, EveryShapeHasItsBoxCentreAndBadgePlace) {
  struct Case {
    int index;
    std::vector<Int2> points;
    eng::Vector2 size, centre, pieceBadge;
    std::vector<eng::Vector2> extraCells;  // where the pictures after the first stand
  };
  const Case cases[] = {
      {0, {{0, 0}}, {146, 146}, {0, 0}, {73, 73}, {}},
      {1, {{0, 0}, {1, 0}}, {307, 146}, {80.5f, 0}, {234, 73}, {{161, 0}}},
      {2, {{0, 0}, {0, 1}}, {146, 307}, {0, 80.5f}, {73, 234}, {{0, 161}}},
      {3, {{0, 0}, {1, 0}, {2, 0}}, {468, 146}, {161, 0}, {395, 73}, {{161, 0}, {322, 0}}},
      {4, {{0, 0}, {0, 1}, {0, 2}}, {146, 468}, {0, 161}, {73, 395}, {{0, 161}, {0, 322}}},
      {5, {{0, 0}, {0, 1}, {1, 0}}, {307, 307}, {80.5f, 80.5f}, {73, 234}, {{0, 161}, {161, 0}}},
      // Anchored on its upper right cell: the box lies below and left of the origin.
      {6, {{1, 1}, {0, 1}, {1, 0}}, {307, 307}, {-80.5f, -80.5f}, {73, 73}, {{-161, 0}, {0, -161}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    const auto shape = UnitSlots::Get(c.index);
    EXPECT_EQ(std::vector<Int2>(shape.begin(), shape.end()), c.points);
    SlotItem* piece = knapsack->SpawnSlotItem(c.index, false);
    eng::GameObject* badge = rig.engine.GetScene().CreateObject("Badge", piece->gameObject(), true);
    piece->adFlag = badge;
    piece->InitAdFlag(true);
    ExpectNear(piece->GetSize(), c.size);
    ExpectNear(piece->GetCenterOffset(), c.centre);
    ExpectNear(badge->rectTransform()->anchoredPosition(), c.pieceBadge);
    ASSERT_EQ(piece->GeneratedSlotImages().size(), c.extraCells.size());
    for (size_t i = 0; i < c.extraCells.size(); ++i)
      ExpectNear(piece->GeneratedSlotImages()[i]->gameObject()->rectTransform()->anchoredPosition(), c.extraCells[i]);
    // Equipment of the same shape centres alike and puts its badge on the box's upper right corner.
    std::string slots;
    for (Int2 p : c.points) slots += (slots.empty() ? "" : "|") + std::to_string(p.x) + "," + std::to_string(p.y);
    rows.push_back(RowSpec{.slots = slots}.Row());
    CommonItem* item = knapsack->SpawnEquipmentItem(*rows.back(), nullptr, 1, false);
    ExpectNear(item->GetCenterOffset(), c.centre);
    ExpectNear(item->icon->gameObject()->rectTransform()->anchoredPosition(), c.centre);
    ExpectNear(item->icon->gameObject()->rectTransform()->sizeDelta(), c.size);
    piece->Hide();
    item->Hide();
  }
  EXPECT_TRUE(UnitSlots::Get(7).empty());
  EXPECT_TRUE(UnitSlots::Get(-1).empty());
}

TEST_F(PiecesTest, APieceReusedWithAnotherShapeShowsOnlyTheCellsItNeeds) {
  SlotItem* piece = knapsack->SpawnSlotItem(3, false);
  piece->Hide();
  SlotItem* again = knapsack->SpawnSlotItem(1, false);
  ASSERT_EQ(again, piece);
  int shown = 0;
  for (const auto& image : again->GeneratedSlotImages()) shown += image->gameObject()->activeSelf() ? 1 : 0;
  EXPECT_EQ(shown, 1);
  // A shape without points shows nothing more and says why.
  eng::LogCapture capture;
  again->Init({}, 0, knapsack, false);
  EXPECT_TRUE(capture.Has(eng::LogLevel::Error, "格子的数量错误，不可以是[0]"));
}

TEST_F(PiecesTest, PiecesReserveTheirCellsAndALaterPieceKeepsTheCellsItTookOver) {
  GameKnapsackSlot* a = knapsack->SlotAt({0, 0});
  GameKnapsackSlot* b = knapsack->SlotAt({1, 0});
  GameKnapsackSlot* c = knapsack->SlotAt({2, 0});
  for (GameKnapsackSlot* s : {a, b, c}) s->SetVisible(false);
  SlotItem* first = knapsack->SpawnSlotItem(1, true);
  SlotItem* second = knapsack->SpawnSlotItem(1, false);
  first->ApplyToKnapsackSlot(std::vector{a, b});
  EXPECT_FALSE(first->IsAdItem);  // placing a piece takes its advert badge off
  second->ApplyToKnapsackSlot(std::vector{b, c});
  EXPECT_EQ(b->CurrentItem(), second);
  // The first piece picked up again frees only what is still its own.
  first->Release();
  EXPECT_FALSE(a->IsReserve());
  EXPECT_EQ(a->CurrentItem(), nullptr);
  EXPECT_TRUE(b->IsReserve());
  EXPECT_EQ(b->CurrentItem(), second);
  // Confirmed, the second piece's cells join the active area.
  second->ActiveSlots();
  EXPECT_FALSE(a->IsVisible());
  EXPECT_TRUE(b->IsVisible());
  EXPECT_TRUE(c->IsVisible());
  second->Hide();
  EXPECT_FALSE(b->IsReserve());
  EXPECT_FALSE(c->IsFull());
}

}  // namespace
}  // namespace ashgrave
