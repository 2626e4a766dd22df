// The backpack phase inside a running battle with the shipped item table: the drag preview, drops
// that place, displace, merge or advance, merges in the idle row, adjacency flags, offers and their
// refresh decision, expansion pieces, moving the active area, and the level record round trip.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>
#include <vector>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/TweenManager.h"
#include "framework/DataTableComponent.h"
#include "framework/ProcedureComponent.h"
#include "game/backpack/BackpackHooks.h"
#include "game/backpack/BackpackRig.h"
#include "game/backpack/CommonItem.h"
#include "game/backpack/GameKnapsackSeam.h"
#include "game/backpack/GameKnapsackSlot.h"
#include "game/backpack/IntensivePreviewBar.h"
#include "game/backpack/ItemAdvanceFormParam.h"
#include "game/backpack/ItemConnectLine.h"
#include "game/backpack/SlotItem.h"
#include "game/battle/GameBase.h"
#include "game/battle/abilities/IntensivePreviewer.h"
#include "game/data/DRItem.h"
#include "game/progress/CurrencyData.h"
#include "game/progress/GameProgressData.h"
#include "game/progress/LevelRecordData.h"
#include "game/progress/PersistentDataExtension.h"
#include "game/progress/ProgressFixture.h"
#include "game/shell/procedures/ProcedureGame.h"
#include "game/shell/procedures/ProcedureMain.h"
#include "game/shell/procedures/Procedures.h"
#include "game/ui_base/AssetUtility.h"

namespace ashgrave {
namespace {

// Shipped rows: a one-cell weapon, a one-cell armour, a two-cell upright weapon with advanced forms
// (unlocked at base level 3) and a two-cell flat armour.
constexpr int kShuriken = 1003, kWristband = 1006, kKnife = 1001, kGlove = 1005;

// Runs the backpack against a real engine, input queue, tween manager and procedure flow, but
// drives it by direct calls. A test creates items with Make or Put, aims one with Drag, releases
// it through UnselectItem and lets Settle run the frames the flights need. Results are read back
// from cell colours, cell occupants and the idle and equipped lists.
class PhaseTest : public testing_progress::ProgressFixture {
 protected:
  void SetUp() override {
    // The merge sound state and the hooks are static, so a value left by an earlier test would
    // otherwise carry over into this one.
    CommonItem::ResetMergeSound();
    BackpackHooks::Reset();
    engine_.AddService(eng::FramePhase::Input, 0, &input_);
    // The member manager is registered only if it is the current one. The choice is kept in
    // ownTweens_ so that TearDown removes exactly what was added here.
    if (eng::TweenManager::Current() == &tweens_) {
      engine_.AddService(eng::FramePhase::Services, 0, &tweens_);
      ownTweens_ = true;
    }
    EnterBattle();
    ASSERT_NE(ProcedureGame::CurrentGame(), nullptr);
    // Stands in for the form that offers the advanced forms: it keeps the parameter and reports
    // success, and the test later calls OnSelect or OnClose itself. The list is not emptied within
    // a test, so a second opening is found at index 1.
    BackpackHooks::OpenAdvanceForm = [this](std::shared_ptr<ItemAdvanceFormParam> p) {
      advanceForms.push_back(std::move(p));
      return true;
    };
  }
  // A first run goes from the menu straight into level 1; a fresh 3 x 3 backpack in the middle
  // (x 1..3, y 2..4).
  void EnterBattle() {
    // A failed assertion here returns from EnterBattle alone, which is why SetUp checks for the
    // running game itself afterwards.
    ASSERT_TRUE(framework_->Procedure().Initialize(MakeProcedures(), typeid(ProcedureMain)));
    ASSERT_TRUE(framework_->Procedure().StartProcedure());
    engine_.Tick(1.0f / 60);
    engine_.Tick(1.0f / 60);
    knapsack = testing_backpack::MakeKnapsack(engine_.GetScene());
    knapsack->InitKnapsack({3, 3}, {});
  }
  // The hook set in SetUp captures this fixture, so it goes first. The input and the tween manager
  // are members of this class and are destroyed before the base class's engine, so they have to be
  // unregistered here.
  void TearDown() override {
    BackpackHooks::Reset();
    framework_->Procedure().Shutdown();
    engine_.RemoveService(&input_);
    if (ownTweens_) engine_.RemoveService(&tweens_);
  }

  // A failed creation is recorded as a test failure but null is still returned, because a fatal
  // assertion can not be used in a function that returns a value.
  CommonItem* Make(int id, int level, bool ad = false) {
    auto* item = dynamic_cast<CommonItem*>(knapsack->CreateItem(id, 0, level, ad));
    EXPECT_NE(item, nullptr) << id;
    return item;
  }
  // Lays the shape out so that its first point falls on the anchor and the others keep their
  // offset from it. A shape of (0, 0) and (0, 1) at anchor (1, 2) gives the cells (1, 2) and (1,
  // 3). The order follows UnitSlots.
  std::vector<GameKnapsackSlot*> Cells(const Item* item, Int2 anchor) {
    std::vector<GameKnapsackSlot*> cells;
    const auto shape = item->UnitSlots();
    for (Int2 p : shape) cells.push_back(knapsack->SlotAt({anchor.x + p.x - shape[0].x, anchor.y + p.y - shape[0].y}));
    return cells;
  }
  // Hands the item straight to its cells, with no selection, preview or release, so a test can
  // build its starting layout without going through the drop rules it is about to check.
  CommonItem* Put(int id, int level, Int2 anchor) {
    CommonItem* item = Make(id, level);
    knapsack->AddItemToKnapsack(item, Cells(item, anchor));
    return item;
  }
  // A point of the cell space (the cell root's offset included) on the screen.
  eng::Vector2 ScreenOf(eng::Vector2 local) {
    const eng::Vector3 w = knapsack->transform()->TransformPoint({local.x, local.y, 0});
    return knapsack->WorldToScreen(w.xy());
  }
  // SlotCenter is relative to the cell root, so the root's own offset is added before the
  // conversion. OutlineScreen, for the fixed outline, leaves that offset out.
  eng::Vector2 ScreenOfCell(Int2 p) {
    return ScreenOf(knapsack->SlotCenter(p) + knapsack->slotRoot->transform()->localPosition().xy());
  }
  // Leaves the item selected with its preview standing. The caller can inspect the cells and must
  // then release it, since a second item is not picked up while one is being dragged.
  void Drag(Item* item, Int2 anchor) {
    knapsack->SelectItem(item);
    knapsack->PreviewEquipmentItem(ScreenOfCell(anchor), item);
  }
  // The release acts on the preview made just before it, so the aim has to come first. Settling
  // afterwards lets flights and merges land before the test looks at the result.
  void Drop(Item* item, Int2 anchor) {
    Drag(item, anchor);
    knapsack->UnselectItem(item);
    Settle();
  }
  // The default of 30 frames at 1/60 s is half a second of game time. Tests that need to look at
  // something in mid-flight skip this call.
  void Settle(int frames = 30) {
    for (int i = 0; i < frames; ++i) engine_.Tick(1.0f / 60);
  }
  // The preview state is recovered from the cell's colour by exact comparison with the preview
  // constants, and a colour that matches none of them counts as None.
  PreviewStates State(Int2 p) {
    const eng::Color c = knapsack->SlotAt(p)->color();
    if (c == GameKnapsackSlot::PreviewCorrectColor) return PreviewStates::Correct;
    if (c == GameKnapsackSlot::PreviewWarningColor) return PreviewStates::Warning;
    if (c == GameKnapsackSlot::PreviewErrorColor) return PreviewStates::Error;
    return PreviewStates::None;
  }
  Item* At(Int2 p) { return knapsack->SlotAt(p)->CurrentItem(); }
  bool IsIdle(const Item* item) {
    const auto idle = knapsack->IdleItems();
    return std::find(idle.begin(), idle.end(), item) != idle.end();
  }
  bool IsPlaced(const Item* item) {
    const auto placed = knapsack->EquippedItems();
    return std::find(placed.begin(), placed.end(), item) != placed.end();
  }
  // Writes the saved base level directly; the advanced forms of an item depend on it.
  void SetBaseLevel(int itemId, int level) { Save().GetData<CurrencyData>()->ItemBaseLevelDic[itemId] = level; }

  eng::Input input_;
  eng::TweenManager tweens_;
  bool ownTweens_ = false;
  // Lives in the engine's scene rather than in the fixture. EnterBattle replaces the pointer, so a
  // test that destroys the knapsack must call it again before using this one.
  GameKnapsack* knapsack = nullptr;
  std::vector<std::shared_ptr<ItemAdvanceFormParam>> advanceForms;
};

// With the whole shape on active cells the preview is Correct, even over an occupant, since a drop
// may displace it. With a point off the area, the cell that is still hit shows Warning when empty
// and Error when occupied.
TEST_F(PhaseTest, PreviewShowsWhereTheShapeWouldGo) {
  struct Case {
    const char* name;
    int itemId;
    Int2 anchor;
    std::vector<Int2> occupied;  // a shuriken on each
    // Only the cells listed here are checked; the rest of the area is not looked at.
    std::vector<std::pair<Int2, PreviewStates>> cells;
    std::vector<bool> targeted;  // per shape point
  };
  // The active area is x 1..3, y 2..4 and the knife covers its anchor and the cell above. At (1,
  // 4) its upper point would be (1, 5), past the top. At (1, 1) the first point misses below and
  // the second lands on (1, 2).
  const Case cases[] = {
      {"full on empty cells",
       kKnife,
       {1, 2},
       {},
       {{{1, 2}, PreviewStates::Correct}, {{1, 3}, PreviewStates::Correct}},
       {true, true}},
      {"full over an occupant",
       kKnife,
       {1, 2},
       {{1, 3}},
       {{{1, 2}, PreviewStates::Correct}, {{1, 3}, PreviewStates::Correct}},
       {true, true}},
      {"top point off the area", kKnife, {1, 4}, {}, {{{1, 4}, PreviewStates::Warning}}, {true, false}},
      {"partial over an occupant", kKnife, {1, 4}, {{1, 4}}, {{{1, 4}, PreviewStates::Error}}, {true, false}},
      // Only the later point lands: the anchor stays without a target.
      {"only the later point lands", kKnife, {1, 1}, {}, {{{1, 2}, PreviewStates::Warning}}, {false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a fresh area, so the occupants of the previous one do not affect its
    // preview.
    knapsack->InitKnapsack({3, 3}, {});
    for (Int2 p : c.occupied) Put(kShuriken, 1, p);
    CommonItem* item = Make(c.itemId, 1);
    Drag(item, c.anchor);
    for (const auto& [p, state] : c.cells) EXPECT_EQ(State(p), state) << p.x << "," << p.y;
    for (size_t i = 0; i < c.targeted.size(); ++i)
      EXPECT_EQ(knapsack->SlotPreviewInfos()[i].isContains, c.targeted[i]) << i;
    knapsack->UnselectItem(item);
    // Reads two entries, so each case must use a two-cell item and list both points.
    if (!(c.targeted[0] && c.targeted[1])) {
      EXPECT_TRUE(IsIdle(item)) << "an incomplete preview never places";
    }
  }
}

// The preview has room for kSlotCount points. This row carries one more, and the preview must
// refuse it with an error and leave the cells uncoloured.
TEST_F(PhaseTest, AShapeWithMorePointsThanCellsIsRefused) {
  std::string slots;
  // Builds the points row by row, five to a row, separated by bars: index 4 gives "4,0" and index
  // 5 gives "0,1". The points are all different, so it is their number alone that goes past the
  // limit.
  for (int i = 0; i < GameKnapsack::kSlotCount + 1; ++i)
    slots += (slots.empty() ? "" : "|") + std::to_string(i % 5) + "," + std::to_string(i / 5);
  auto row = testing_backpack::RowSpec{.slots = slots}.Row();
  ASSERT_NE(row, nullptr);
  CommonItem* huge = knapsack->SpawnEquipmentItem(*row, nullptr, 1, false);
  ASSERT_NE(huge, nullptr);
  eng::LogCapture capture;
  knapsack->PreviewEquipmentItem(ScreenOfCell({1, 2}), huge);
  // The expected message says that the item's cell count exceeds the preset limit of the preview
  // array.
  EXPECT_TRUE(capture.Has(eng::LogLevel::Error, "物品格数量超出预设preview数组上限"));
  EXPECT_EQ(State({1, 2}), PreviewStates::None);
}

TEST_F(PhaseTest, DropsPlaceDisplaceAndMerge) {
  // A drop over two different items sends both to the idle row.
  CommonItem* a = Put(kShuriken, 1, {1, 2});
  CommonItem* b = Put(kWristband, 1, {1, 3});
  CommonItem* knife = Make(kKnife, 1);
  Drop(knife, {1, 2});
  EXPECT_EQ(At({1, 2}), knife);
  EXPECT_EQ(At({1, 3}), knife);
  EXPECT_TRUE(IsIdle(a));
  EXPECT_TRUE(IsIdle(b));
  EXPECT_EQ(knapsack->EquippedItems(), std::vector<Item*>{knife});

  // Covering only part of an equal item places the dragged one and displaces the equal one.
  CommonItem* glove = Put(kGlove, 1, {1, 4});
  // The placed glove holds (1, 4) and (2, 4), while this drop aims at (2, 4) and (3, 4). They
  // share one cell, so an equal id and level are not enough to merge.
  CommonItem* other = Make(kGlove, 1);
  Drop(other, {2, 4});
  EXPECT_EQ(At({2, 4}), other);
  EXPECT_EQ(At({3, 4}), other);
  EXPECT_TRUE(IsIdle(glove));
  EXPECT_EQ(glove->MergeLevel(), 1);

  // Covering exactly an equal item merges into it.
  CommonItem* third = Make(kGlove, 1);
  Drop(third, {2, 4});
  EXPECT_EQ(At({2, 4}), other);
  EXPECT_EQ(other->MergeLevel(), 2);
  // The merged-in item is used up: it is neither active nor back in the idle row, while the target
  // keeps its cells and goes from level 1 to 2.
  EXPECT_FALSE(third->Activity);
  EXPECT_FALSE(IsIdle(third));
}

TEST_F(PhaseTest, APressWhileDraggingIsIgnoredAndAPieceLetGoByACancelledTouchGoesBack) {
  // In an offer pair the first number is the item id and the second its merge level. With id 0 the
  // entry is an expansion piece and the second number is its shape.
  knapsack->SetItems({{kShuriken, 1}, {kWristband, 1}, {0, 0}});
  std::vector<Item*> idle;
  for (Item* item : knapsack->IdleItems())
    if (dynamic_cast<CommonItem*>(item)) idle.push_back(item);
  ASSERT_EQ(idle.size(), 2u);
  // The first selection wins. The second call must neither replace it nor queue behind it.
  knapsack->SelectItem(idle[0]);
  knapsack->SelectItem(idle[1]);
  EXPECT_EQ(knapsack->CurrentSelectItem(), idle[0]);
  knapsack->UnselectItem(idle[1]);  // not the dragged one: nothing happens
  EXPECT_EQ(knapsack->CurrentSelectItem(), idle[0]);
  knapsack->UnselectItem(idle[0]);
  EXPECT_EQ(knapsack->CurrentSelectItem(), nullptr);

  // A piece has no picking operation: a touch taken away drops it as a release would.
  SlotItem* piece = nullptr;
  for (Item* item : knapsack->IdleItems())
    if (auto* p = dynamic_cast<SlotItem*>(item)) piece = p;
  ASSERT_NE(piece, nullptr);
  const eng::Vector2 at = ScreenOfCell({2, -3});  // below the layout, over no cell
  // The press is given a frame to reach the input state before the piece is selected, so there is
  // a held touch for the cancel to take away.
  input_.PushMouseButton(at.x, at.y, true);
  Settle(1);
  knapsack->SelectItem(piece);
  Settle(2);
  // The test does not call UnselectItem here. The knapsack has to notice the lost touch in its own
  // frame and let the piece go by itself.
  input_.PushCancel();
  Settle(1);
  EXPECT_EQ(knapsack->CurrentSelectItem(), nullptr);
  EXPECT_TRUE(IsIdle(piece));
}

// A merge is decided on release but takes effect when the flying item lands. In between the target
// is locked, and on landing it is compared again.
TEST_F(PhaseTest, AMergeTargetIsHeldDuringTheFlightAndCheckedOnLanding) {
  CommonItem* target = Put(kShuriken, 1, {2, 3});
  CommonItem* flying = Make(kShuriken, 1);
  Drop(flying, {2, 3});
  ASSERT_EQ(target->MergeLevel(), 2);

  // During the flight the target can not be picked, nor merged into by another item.
  CommonItem* second = Make(kShuriken, 2);
  Drag(second, {2, 3});
  // Released without settling, so the level 2 shuriken is still in flight when the third one
  // arrives. The third has the same id and level, so the lock is the only reason left to refuse
  // it.
  knapsack->UnselectItem(second);
  CommonItem* third = Make(kShuriken, 2);
  Drag(third, {2, 3});
  knapsack->UnselectItem(third);
  EXPECT_TRUE(knapsack->IsMergeLocked(target));
  knapsack->SelectItem(target);
  EXPECT_EQ(knapsack->CurrentSelectItem(), nullptr);
  Settle();
  EXPECT_FALSE(knapsack->IsMergeLocked(target));
  // The target was at level 2 and one landing makes it 3. The refused item must stay active and
  // not be lost.
  EXPECT_EQ(target->MergeLevel(), 3) << "one merge landed, the second was refused";
  EXPECT_TRUE(third->Activity);

  // A target that changed during the flight is not merged into; the flying item comes back.
  CommonItem* placed = Put(kWristband, 1, {1, 2});
  CommonItem* incoming = Make(kWristband, 1);
  Drag(incoming, {1, 2});
  knapsack->UnselectItem(incoming);
  // Raises the target to level 2 while a level 1 item is flying at it. The pair no longer matches
  // on landing, so the level must stay 2, not become 3.
  placed->Upgrade();  // raised by an ability meanwhile
  Settle();
  EXPECT_EQ(placed->MergeLevel(), 2);
  // Counts idle wristbands of level 1 instead of comparing pointers. The placed one is at level 2
  // and can not be mistaken for the one that came back.
  int idleWristbands = 0;
  for (Item* i : knapsack->IdleItems())
    if (auto* c = dynamic_cast<CommonItem*>(i); c && c->ItemId() == kWristband && c->MergeLevel() == 1)
      ++idleWristbands;
  EXPECT_EQ(idleWristbands, 1);
}

// At the top merge level an equal pair can not go higher by merging. The drop then either opens
// the choice of advanced forms or, while these are locked, is an ordinary displacing drop.
TEST_F(PhaseTest, AFullLevelItemOffersItsAdvancedFormsOnlyWhenUnlocked) {
  // The top level comes from the loaded data, so it is read before being asked for.
  CommonItem::ReadMergeLevelMax();
  const int full = CommonItem::MergeLevelMax();
  // Base level too low: placed, the equal one displaced.
  SetBaseLevel(kKnife, 1);
  CommonItem* target = Put(kKnife, full, {1, 2});
  CommonItem* dragged = Make(kKnife, full);
  Drop(dragged, {1, 2});
  EXPECT_TRUE(advanceForms.empty());
  EXPECT_EQ(At({1, 2}), dragged);
  EXPECT_TRUE(IsIdle(target));

  // Unlocked: the choice opens; closing it without a choice puts the item back in the idle row.
  knapsack->InitKnapsack({3, 3}, {});
  SetBaseLevel(kKnife, 3);
  target = Put(kKnife, full, {1, 2});
  dragged = Make(kKnife, full);
  Drop(dragged, {1, 2});
  ASSERT_EQ(advanceForms.size(), 1u);
  EXPECT_EQ(advanceForms[0]->ItemId, kKnife);
  // While the choice is open the dropped item is held as pending, and one of the two callbacks
  // decides where it goes.
  EXPECT_EQ(knapsack->PendingAdvanceItem(), dragged);
  advanceForms[0]->OnClose();
  EXPECT_TRUE(IsIdle(dragged));
  EXPECT_FALSE(target->IsAdvanced());

  // Choosing a form merges the item in and advances the target.
  Drop(dragged, {1, 2});
  ASSERT_EQ(advanceForms.size(), 2u);
  // The item counts as merged only once its flight has landed, hence the Settle before the checks.
  advanceForms[1]->OnSelect(10011);
  Settle();
  EXPECT_TRUE(target->IsAdvanced());
  EXPECT_FALSE(dragged->Activity);
  advanceForms[1]->OnClose();  // a late close changes nothing
  EXPECT_FALSE(IsIdle(dragged));
}

// The idle row keeps the order of the offers, so entries 0 and 2 are the equal pair and the
// wristband between them is a bystander.
TEST_F(PhaseTest, AnItemDroppedOverAnEqualIdleItemMergesIntoIt) {
  knapsack->SetItems({{kShuriken, 1}, {kWristband, 1}, {kShuriken, 1}});
  Settle();
  const auto idle = knapsack->IdleItems();
  ASSERT_EQ(idle.size(), 3u);
  auto* left = static_cast<CommonItem*>(idle[0]);
  auto* right = static_cast<CommonItem*>(idle[2]);
  knapsack->SelectItem(left);
  // The item is put right on top of its partner by its transform, and the preview is then given
  // that same spot as its screen position. One frame runs in that state before the release.
  left->transform()->set_position(right->transform()->position());
  knapsack->PreviewEquipmentItem(left->GetScreenPosition(), left);
  Settle(1);
  knapsack->UnselectItem(left);
  Settle();
  EXPECT_EQ(right->MergeLevel(), 2);
  EXPECT_FALSE(left->Activity);
  EXPECT_EQ(knapsack->IdleItems().size(), 2u);
}

// The previewer record names the shuriken and the weapon type. The dragged shuriken at (2, 3)
// therefore flags the knife on its left and the shuriken above it, but not the armour on its
// right.
TEST_F(PhaseTest, AdjacencyFlagsMarkMatchingNeighboursOnce) {
  IntensivePreviewer previewer{kShuriken, EquipmentTypes::Weapon, 0};
  std::vector<IntensivePreviewer*> previewers{&previewer};
  // The hook returns the address of a local vector, which is gone once the test body ends.
  // TearDown resets the hooks before it shuts the procedures down.
  BackpackHooks::IntensivePreviewers = [&] { return &previewers; };
  CommonItem* knife = Put(kKnife, 1, {1, 2});          // left of (2, 3) and of (2, 2)
  CommonItem* wristband = Put(kWristband, 1, {3, 3});  // armour on the right
  CommonItem* above = Put(kShuriken, 1, {2, 4});
  CommonItem* dragged = Make(kShuriken, 2);
  Drag(dragged, {2, 3});
  auto flagged = knapsack->PreviewBar()->FlaggedItems();
  // Both lists are sorted by address because the order of the flags is not part of the rule.
  // Comparing whole lists also shows that the knife is flagged once, though it covers two cells.
  std::sort(flagged.begin(), flagged.end());
  std::vector<CommonItem*> expected{knife, above};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(flagged, expected);
  // The neighbouring cell shows its marker even though the armour on it is not flagged, so the
  // cell marker and the item flag are separate results.
  EXPECT_TRUE(knapsack->SlotAt({3, 3})->IntensivePreviewShown());
  (void)wristband;
  // Half off the area: no flags.
  knapsack->PreviewEquipmentItem(ScreenOfCell({1, 5}), dragged);
  EXPECT_TRUE(knapsack->PreviewBar()->FlaggedItems().empty());
  // Another item id has no record: no flags either.
  knapsack->UnselectItem(dragged);
  // A wristband at the same spot: the one previewer record is for the shuriken's id, so nothing
  // may be flagged even with neighbours on three sides.
  CommonItem* glove = Make(kWristband, 2);
  Drag(glove, {2, 3});
  EXPECT_TRUE(knapsack->PreviewBar()->FlaggedItems().empty());
  knapsack->UnselectItem(glove);
}

// The decision is a static function of its inputs, with the rolls passed in, so the table needs
// neither a battle nor luck. The pity counter is null here and has its own test.
TEST(RefreshDecision, FollowsTheTable) {
  using In = GameKnapsack::RefreshInputs;
  using Out = GameKnapsack::RefreshDecision;
  // Leaves mustHasSlot at its default, so each row also expects that no piece is forced when there
  // is no pity counter.
  const auto out = [](int count, bool twoLevel, bool adEquipment, bool adSlot, bool comeback, Int2 slots) {
    Out o;
    o.itemCount = count;
    o.mustHasTwoLevel = twoLevel;
    o.hasAdEquipment = adEquipment;
    o.hasAdSlot = adSlot;
    o.comeback = comeback;
    o.slotNumber = slots;
    return o;
  };
  struct Case {
    const char* name;
    In in;
    Out out;
  };
  // The free counts fit three offers plus the quantity rounded half to even: 1.5 and 2.5 both
  // round to 2, giving 5. After a revival the expected chance is 0.2 plus 10 percent, or 0.3, so a
  // roll of 0.25 succeeds where 0.2 would have failed. The video row keeps the revival input set,
  // yet its result has no revival, no advert items and a guaranteed level 2 item.
  const Case cases[] = {
      {"free with quantity 1.5",
       {.isFreeRefresh = true, .refreshQuantityUp = 1.5f},
       out(5, false, false, false, false, {})},
      {"free with quantity 2.5: halves to even",
       {.isFreeRefresh = true, .refreshQuantityUp = 2.5f},
       out(5, false, false, false, false, {})},
      {"paid ignores the quantity", {.refreshQuantityUp = 2}, out(3, false, false, false, false, {})},
      {"advert roll under the chance",
       {.equipmentRoll = 0.1f, .slotRoll = 0.1f, .adEquipmentProbability = 0.2f, .adSlotProbability = 0.2f},
       out(3, false, true, true, false, {})},
      {"advert items wait for their cooldowns",
       {.equipmentRoll = 0.1f,
        .slotRoll = 0.1f,
        .adEquipmentProbability = 0.2f,
        .adSlotProbability = 0.2f,
        .adEquipmentCooldown = 1,
        .adSlotCooldown = 2},
       out(3, false, false, false, false, {})},
      {"after a revival the cooldowns do not hold and the chance rises",
       {.comeback = true,
        .equipmentRoll = 0.25f,
        .slotRoll = 0.25f,
        .adEquipmentProbability = 0.2f,
        .adSlotProbability = 0.2f,
        .comebackProbabilityUpPercent = 10,
        .adEquipmentCooldown = 3,
        .adSlotCooldown = 3},
       out(3, false, true, true, true, {2, 3})},
      {"a video refresh has no advert items",
       {.isAdRefresh = true,
        .comeback = true,
        .equipmentRoll = 0,
        .slotRoll = 0,
        .adEquipmentProbability = 1,
        .adSlotProbability = 1},
       out(3, true, false, false, false, {})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(GameKnapsack::DecideRefresh(c.in, nullptr), c.out);
  }
}

TEST_F(PhaseTest, ThePityCounterForcesAPieceAndVideoRefreshesDoNotCountIt) {
  // A reference to the running game's own counter, so its state builds up from call to call
  // through this test.
  GameDifficultyAdjuster& pity = ProcedureGame::CurrentGame()->DifficultyAdjuster();
  const int before = pity.RefreshMechanismRemainCount();
  GameKnapsack::DecideRefresh({.isAdRefresh = true}, &pity);
  EXPECT_EQ(pity.RefreshMechanismRemainCount(), before);
  GameKnapsack::DecideRefresh({.comeback = true}, &pity);
  EXPECT_EQ(pity.RefreshMechanismRemainCount(), before) << "no counting after a revival";
  bool forced = false;
  // Plain refreshes are repeated until one forces a piece. The bound of 50 keeps the loop finite
  // if that never happens.
  for (int i = 0; i < 50 && !forced; ++i) forced = GameKnapsack::DecideRefresh({}, &pity).mustHasSlot;
  EXPECT_TRUE(forced);
}

TEST_F(PhaseTest, OffersGainAdvertItemsWhereTheDecisionAllows) {
  // The advert picks are random, so the checks are ranges and are repeated. Each round replaces
  // the previous offers, which is why the idle row holds three items again.
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    GameKnapsack::RefreshDecision d;
    d.hasAdSlot = true;
    d.hasAdEquipment = true;
    // The first equipment offer is armour: the advert weapon is the first weapon.
    knapsack->CreateOffers({{kWristband, 1}, {kShuriken, 1}, {kKnife, 2}}, d, nullptr);
    const auto idle = knapsack->IdleItems();
    ASSERT_EQ(idle.size(), 3u);
    int adPieces = 0, adWeapons = 0;
    for (Item* item : idle) {
      if (auto* piece = dynamic_cast<SlotItem*>(item)) {
        EXPECT_TRUE(piece->IsAdItem);
        // An advert piece takes its shape from indices 3 to 6.
        EXPECT_GE(piece->Index(), 3);
        EXPECT_LE(piece->Index(), 6);
        ++adPieces;
      } else if (item->IsAdItem) {
        auto* c = static_cast<CommonItem*>(item);
        EXPECT_NE(c->ItemId(), kWristband);
        EXPECT_EQ(c->MergeLevel(), 3);
        ++adWeapons;
      }
    }
    EXPECT_EQ(adPieces, 1);
    // An upper bound and not an exact count, as the advert piece also takes up one of the three
    // places. When an advert weapon does appear it is at level 3, whatever its offer said.
    EXPECT_LE(adWeapons, 1);
    EXPECT_GE(knapsack->AdSlotCooldown(), 2);
    EXPECT_LE(knapsack->AdSlotCooldown(), 3);
  }
}

// The first argument is the summed width of the items. Two items of 300 with a gap of 30 take 330
// and start at -165, centred. Four items of 1000 with that gap would take 1090, more than the 1040
// between the edges, so they start at -520 and share the remaining 40 over three gaps, 13.33 each.
TEST(IdleRow, LaysItemsOutCentredOrSpreadToTheEdges) {
  const auto four = GameKnapsack::LayoutIdleRow(1000, 4);
  EXPECT_FLOAT_EQ(four.start, -520);
  EXPECT_NEAR(four.gap, 40.0f / 3, 1e-4f);
  const auto two = GameKnapsack::LayoutIdleRow(300, 2);
  EXPECT_FLOAT_EQ(two.start, -165);
  EXPECT_FLOAT_EQ(two.gap, 30);
}

TEST_F(PhaseTest, TheMergeHintPairsAnIdleItemWithItsPartner) {
  // The idle wristband has a partner on the grid from the start, yet the first hint must be the
  // pair of idle shurikens.
  CommonItem* placed = Put(kWristband, 1, {1, 2});
  knapsack->SetItems({{kShuriken, 1}, {kWristband, 1}, {kShuriken, 1}});
  auto pair = knapsack->ConnectItems();
  ASSERT_TRUE(pair.has_value());
  EXPECT_EQ(pair->first, knapsack->IdleItems()[0]);
  EXPECT_EQ(pair->second, knapsack->IdleItems()[2]);
  EXPECT_TRUE(knapsack->ConnectLine()->Showed());
  // The idle wristband pairs with the placed one once the shurikens are gone.
  knapsack->IdleItems()[0]->Hide();
  knapsack->SetItems({{kWristband, 1}});
  pair = knapsack->ConnectItems();
  ASSERT_TRUE(pair.has_value());
  EXPECT_EQ(pair->second, placed);
  // With the merge tutorial completed no hint is shown.
  Save().GetData<GameProgressData>()->CompletedMergeTutorial = true;
  knapsack->Hide();
  knapsack->gameObject()->SetActive(true);
  // Two equal shurikens would make a pair, so the completed tutorial is what must keep the line
  // hidden here.
  knapsack->SetItems({{kShuriken, 1}, {kShuriken, 1}});
  EXPECT_FALSE(knapsack->ConnectLine()->Showed());
}

// ---- pieces and the active area ----

class PieceTest : public PhaseTest {
 protected:
  // The outline does not move with the active area, so the cell root's offset is left out, unlike
  // in ScreenOfCell.
  eng::Vector2 OutlineScreen(Int2 p) { return ScreenOf(knapsack->SlotCenter(p)); }
  // Reads the outline cell, which has its own colour constants. There is no warning state for
  // pieces: a cell is good, bad or untouched.
  PreviewStates Outline(Int2 p) {
    const eng::Color c = knapsack->VirtualSlotAt(p)->color();
    if (c == GameKnapsackVirtualSlot::PreviewCorrectColor) return PreviewStates::Correct;
    if (c == GameKnapsackVirtualSlot::PreviewErrorColor) return PreviewStates::Error;
    return PreviewStates::None;
  }
  // Item id 0 creates an expansion piece and the third argument is then its shape instead of a
  // merge level. The cast relies on that.
  SlotItem* Piece(int shape) { return static_cast<SlotItem*>(knapsack->CreateItem(0, 0, shape, false)); }
  // Stops short of the release, so that the caller can inspect the outline and then call
  // UnselectItem. Selecting a piece zooms the view out, and the screen point is worked out after
  // that has finished; taken earlier it would belong to the old zoom.
  void DropPiece(SlotItem* piece, Int2 anchor) {
    knapsack->SelectItem(piece);
    Settle();  // zoomed out
    knapsack->PreviewSlotItem(OutlineScreen(anchor), piece->UnitSlots(), true);
  }
};

// Placing a piece has two stages: the release only reserves its cells, and the confirm button
// turns them into active ones and uses the piece up.
TEST_F(PieceTest, PiecesGoOnlyOntoInactiveCellsAndActivateThemOnConfirm) {
  SlotItem* piece = Piece(1);  // two cells side by side
  knapsack->AddItemToIdleArea(piece);
  // Half over the active area: the inactive half shows Error and the release sends it back.
  DropPiece(piece, {0, 4});
  EXPECT_EQ(Outline({0, 4}), PreviewStates::Error);
  EXPECT_FALSE(knapsack->SlotPreviewInfos()[1].isContains);
  knapsack->UnselectItem(piece);
  EXPECT_TRUE(IsIdle(piece));
  EXPECT_FALSE(knapsack->SlotAt({0, 4})->IsReserve());

  DropPiece(piece, {0, 5});
  EXPECT_EQ(Outline({0, 5}), PreviewStates::Correct);
  EXPECT_EQ(Outline({1, 5}), PreviewStates::Correct);
  knapsack->UnselectItem(piece);
  EXPECT_TRUE(IsPlaced(piece));
  // Until the confirmation the cells are reserved but not visible, and the piece counts as placed.
  EXPECT_TRUE(knapsack->SlotAt({1, 5})->IsReserve());
  EXPECT_FALSE(knapsack->SlotAt({1, 5})->IsVisible());
  knapsack->OnConfirmSlotItemButtonClick();
  EXPECT_TRUE(knapsack->SlotAt({0, 5})->IsVisible());
  EXPECT_TRUE(knapsack->SlotAt({1, 5})->IsVisible());
  EXPECT_FALSE(knapsack->SlotAt({1, 5})->IsReserve());
  EXPECT_FALSE(piece->Activity);
  EXPECT_TRUE(knapsack->EquippedItems().empty());
  EXPECT_TRUE(knapsack->IsZoomin());
}

class AreaTest : public PieceTest {
 protected:
  // Press on a cell, move by whole cells, release: through the pointer, as a finger does.
  void MoveArea(Int2 from, Int2 by) {
    // The zoom is set at once, because both screen points below are computed from the current
    // view.
    knapsack->ZoomOut(true);
    const eng::Vector2 start = OutlineScreen(from);
    const eng::Vector2 end = OutlineScreen({from.x + by.x, from.y + by.y});
    input_.PushMouseButton(start.x, start.y, true);
    // Queued input takes effect in a frame, so the press is ticked in before the area is picked
    // up, and the movement before it is let go.
    engine_.Tick(1.0f / 60);
    knapsack->SelectSlotRoot(knapsack->SlotAt(from));
    input_.PushMouseMove(end.x, end.y);
    engine_.Tick(1.0f / 60);
    knapsack->UnselectSlotRoot(knapsack->SlotAt(from));
    input_.PushMouseButton(end.x, end.y, false);
    Settle();
  }
  // The cells come row by row from the lowest y, with x rising inside a row. The comparisons below
  // depend on that order.
  std::vector<Int2> Active() { return knapsack->GetActiveSlots(); }
};

TEST_F(AreaTest, MovingTheAreaCarriesItsItems) {
  CommonItem* left = Put(kShuriken, 1, {1, 3});
  CommonItem* right = Put(kWristband, 1, {2, 3});
  // Grabbing (2, 3) and moving by (1, 0) shifts the columns 1..3 to 2..4. Each item keeps its
  // place within the area, so the one at (1, 3) ends at (2, 3).
  MoveArea({2, 3}, {1, 0});
  EXPECT_EQ(Active(), (std::vector<Int2>{{2, 2}, {3, 2}, {4, 2}, {2, 3}, {3, 3}, {4, 3}, {2, 4}, {3, 4}, {4, 4}}));
  EXPECT_EQ(At({2, 3}), left);
  EXPECT_EQ(At({3, 3}), right);
  EXPECT_EQ(At({1, 3}), nullptr);
  EXPECT_EQ(left->TakenSlots(), std::vector<GameKnapsackSlot*>{knapsack->SlotAt({2, 3})});

  // A move off the layout changes nothing; a move by zero cells is valid and changes nothing.
  const auto before = Active();
  // The area already reaches the last column, 4. One more step would put part of it off the
  // layout, so the whole move is refused.
  MoveArea({4, 3}, {1, 0});
  EXPECT_EQ(Active(), before);
  MoveArea({3, 3}, {0, 0});
  EXPECT_EQ(Active(), before);
  EXPECT_EQ(At({3, 3}), right);
}

// ---- the level record ----

LevelRecordData RecordOf(GameKnapsack* k) {
  LevelRecordData record;
  record.ActiveGrids = k->GetActiveSlots();
  record.EquippedItems = k->GetItemRecords(true);
  record.IdleItems = k->GetItemRecords(false);
  // Through the saved text, as a restart reads it.
  LevelRecordData read;
  // The copy that was read back is returned, not the original, so a field lost in the text shows
  // up in the callers' comparisons.
  EXPECT_GE(read.FromJson(nlohmann::json::parse(record.ToJson())), 0);
  return read;
}

TEST_F(AreaTest, TheRecordRestoresTheBackpackExactly) {
  Put(kKnife, 2, {2, 3});
  Put(kGlove, 1, {1, 2});
  // The area goes up by one row before the save, so the record differs from the default layout
  // that the restored knapsack starts with.
  MoveArea({2, 2}, {0, 1});
  knapsack->SetItems({{kShuriken, 1}});
  knapsack->AddItemToIdleArea(Make(kShuriken, 3, true));
  // An advert piece of shape 4, so the idle row mixes a plain item, an advert item and a piece.
  knapsack->AddItemToIdleArea(knapsack->CreateItem(0, 0, 4, true));
  const LevelRecordData record = RecordOf(knapsack);

  // A second, independent knapsack. It is first given the default area, which the record then has
  // to replace.
  GameKnapsack* restored = testing_backpack::MakeKnapsack(engine_.GetScene());
  restored->InitKnapsack({3, 3}, {});
  restored->InitFormRecord(record);
  EXPECT_EQ(restored->GetActiveSlots(), knapsack->GetActiveSlots());
  EXPECT_EQ(restored->GetItemRecords(true), knapsack->GetItemRecords(true));
  EXPECT_EQ(restored->GetItemRecords(false), knapsack->GetItemRecords(false));
  const auto idle = restored->IdleItems();
  ASSERT_EQ(idle.size(), 3u);
  EXPECT_TRUE(idle[1]->IsAdItem || idle[2]->IsAdItem);
}

TEST_F(PhaseTest, MalformedRecordsAreDroppedWithAWarning) {
  struct Case {
    const char* name;
    ItemRecord record;
    bool placed;  // it survives on the grid
    bool idle;    // it survives in the idle row
  };
  // A record begins with its cells, the item id and the merge level. (0, 0) lies on the grid but
  // outside the area, and (7, 3) not even on the grid. The knife stands upright, so two cells side
  // by side are not its shape. With id 0 the 2 is a shape, and such a piece was laid down but not
  // yet confirmed.
  const Case cases[] = {
      {"sound", {std::vector<Int2>{{2, 3}}, kShuriken, 1, 0, false}, true, false},
      {"cell outside the grid", {std::vector<Int2>{{7, 3}}, kShuriken, 1, 0, false}, false, false},
      {"cell outside the active area", {std::vector<Int2>{{0, 0}}, kShuriken, 1, 0, false}, false, false},
      {"merge level 0", {std::vector<Int2>{{2, 3}}, kShuriken, 0, 0, false}, false, false},
      {"merge level past the top", {std::vector<Int2>{{2, 3}}, kShuriken, 99, 0, false}, false, false},
      {"no cells", {std::nullopt, kShuriken, 1, 0, false}, false, false},
      {"cells not of its shape", {std::vector<Int2>{{1, 2}, {2, 2}}, kKnife, 1, 0, false}, false, false},
      {"a pending piece goes back to the idle row", {std::nullopt, 0, 2, 0, false}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LevelRecordData record;
    record.ActiveGrids = std::vector<Int2>{{1, 2}, {2, 2}, {3, 2}, {1, 3}, {2, 3}, {3, 3}, {1, 4}, {2, 4}, {3, 4}};
    record.EquippedItems = std::vector<ItemRecord>{c.record};
    record.IdleItems = std::vector<ItemRecord>{};
    knapsack->InitKnapsack({3, 3}, {});
    // Starts after the reset, so the lines it holds come from restoring this case's record.
    eng::LogCapture capture;
    knapsack->InitFormRecord(record);
    EXPECT_EQ(knapsack->EquippedItems().size(), c.placed ? 1u : 0u);
    EXPECT_EQ(knapsack->IdleItems().size(), c.idle ? 1u : 0u);
    if (!c.placed && !c.idle) {
      EXPECT_TRUE(std::any_of(capture.Lines().begin(), capture.Lines().end(),
                              [](const eng::LogCapture::Line& l) { return l.level >= eng::LogLevel::Warning; }));
    }
  }
  // Two records on the same cell: the second is dropped.
  LevelRecordData overlap;
  // The area is this single cell, and both records are valid on their own. The earlier one in the
  // list keeps the cell.
  overlap.ActiveGrids = std::vector<Int2>{{2, 3}};
  overlap.EquippedItems = std::vector<ItemRecord>{{std::vector<Int2>{{2, 3}}, kShuriken, 1, 0, false},
                                                  {std::vector<Int2>{{2, 3}}, kWristband, 1, 0, false}};
  knapsack->InitKnapsack({3, 3}, {});
  knapsack->InitFormRecord(overlap);
  ASSERT_EQ(knapsack->EquippedItems().size(), 1u);
  EXPECT_EQ(static_cast<CommonItem*>(At({2, 3}))->ItemId(), kShuriken);
}

// What the level record reads of the battle and the hero; the coins count the saves.
struct SavedBattle final : ILevelRecordGame, ILevelRecordHero {
  // Raised before each save, so the value in a record tells which save it came from. The other
  // answers are constant.
  int coin = 0;
  GameMode GetGameMode() const override { return GameMode::CommonMode; }
  int LevelId() const override { return 10001; }
  int Round() const override { return 2; }
  int BattleCoin() const override { return coin; }
  int PlayerLevel() const override { return 1; }
  int PlayerExp() const override { return 0; }
  bool GetBlackboardBool(std::string_view) const override { return false; }
  int GetBlackboardInt(std::string_view) const override { return 0; }
  std::vector<int> AcquiredAbilityIds() const override { return {}; }
  PlayerHpStats GetHpStats() const override { return {}; }
};

// Killing the game at random moments of a backpack phase that saves after every step: the record on
// disk is always whole and never older than the last save that completed, and the next start
// rebuilds exactly that backpack.
TEST_F(AreaTest, AKilledBackpackPhaseResumesFromTheLastCompletedSave) {
  // The seed is fixed, so the choices repeat from run to run, but the moment of the kill still
  // depends on the machine's timing.
  std::mt19937 random(20261227);
  // The coin value of the last record found on disk. The next child counts on from it, so the
  // values keep growing over the rounds and an old record can be told from a new one.
  int lastSeen = 0;
  int roundsWithPlacedItems = 0;
  for (int round = 0; round < 100; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const unsigned seed = random();
    // The child works on its own copy of the engine and the backpack. The parent's objects stay as
    // they were, and the two share just the settings file and the pipe.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipeFds[0]);
      std::mt19937 steps(seed);
      SavedBattle battle;
      battle.coin = lastSeen;
      GameKnapsackSeam seam(knapsack);
      const Int2 offers[] = {{kShuriken, 1}, {kWristband, 1}, {kGlove, 1}, {kKnife, 1}, {0, 0}, {0, 3}};
      // There is no way out of this loop but the kill or a failed write.
      for (;;) {
        // Of ten values, 0 and 1 bring new offers, 2 to 8 drag an idle item and 9 moves the area.
        // An empty idle row forces new offers, which also keeps the index range in the drag branch
        // valid.
        const int op = std::uniform_int_distribution<int>(0, 9)(steps);
        if (op < 2 || knapsack->IdleItems().empty()) {
          std::vector<Int2> set;
          for (int i = 0; i < 3; ++i) set.push_back(offers[std::uniform_int_distribution<int>(0, 5)(steps)]);
          knapsack->SetItems(set);
        } else if (op < 9) {
          const auto idle = knapsack->IdleItems();
          Item* item = idle[std::uniform_int_distribution<size_t>(0, idle.size() - 1)(steps)];
          const bool piece = dynamic_cast<SlotItem*>(item) != nullptr;
          const std::vector<Int2> active = knapsack->GetActiveSlots();
          // Equipment mostly onto the active area, pieces anywhere.
          const Int2 cell = !piece && !active.empty() && steps() % 5 != 0
                                ? active[std::uniform_int_distribution<size_t>(0, active.size() - 1)(steps)]
                                : Int2{std::uniform_int_distribution<int>(0, 4)(steps),
                                       std::uniform_int_distribution<int>(0, 6)(steps)};
          if (piece) {
            knapsack->SelectItem(item);
            Settle(12);
            knapsack->PreviewSlotItem(OutlineScreen(cell), item->UnitSlots(), true);
            knapsack->UnselectItem(item);
            // Half of the pieces are left unconfirmed, so that saves with a pending piece occur
            // too.
            if (steps() % 2) knapsack->OnConfirmSlotItemButtonClick();
          } else {
            Drop(item, cell);
          }
        } else {
          MoveArea({2, 3}, {std::uniform_int_distribution<int>(-1, 1)(steps),
                            std::uniform_int_distribution<int>(-1, 1)(steps)});
        }
        ++battle.coin;
        // The same object is passed twice because it answers for both the battle and the hero.
        PersistentDataExtension::SaveLevelRecord(Save(), &battle, &battle, &seam);
        const int saved = battle.coin;
        // The number is sent after the save has returned, so each value the parent reads stands
        // for a finished save. The child leaves by _exit so that it does not run the parent's test
        // and exit handlers.
        if (write(pipeFds[1], &saved, sizeof saved) != sizeof saved) _exit(1);
      }
    }
    // The parent must drop its own write end, or the draining loop after the kill would never see
    // the end of the pipe and would wait forever.
    close(pipeFds[1]);
    // The kill falls after a random number of completed saves and a random moment into the next
    // step, however fast the machine is.
    int completed = lastSeen;
    const int wanted = std::uniform_int_distribution<int>(0, 6)(random);
    // Each read blocks until the child has finished another save, so the wait follows the child's
    // progress and not the clock.
    for (int value, n = 0; n < wanted && read(pipeFds[0], &value, sizeof value) == sizeof value; ++n) completed = value;
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 8000)(random)));
    kill(child, SIGKILL);
    int status = 0;
    // Waiting for the child makes sure that nothing is writing the file any more when it is read
    // below.
    waitpid(child, &status, 0);
    // Numbers sent between the last read and the kill are still in the pipe. They are drained so
    // that completed is the newest save reported.
    for (int value; read(pipeFds[0], &value, sizeof value) == sizeof value;) completed = value;
    close(pipeFds[0]);

    // The file as it lies on disk.
    const auto doc = nlohmann::json::parse(testing_progress::ReadText(dir_ / "data" / "settings.json"), nullptr, false);
    ASSERT_TRUE(doc.is_object()) << "torn settings file";
    const auto it = doc.find("PersistentLevelRecordData");
    ASSERT_TRUE(it == doc.end() || it->is_string());
    LevelRecordData onDisk;
    if (it != doc.end()) {
      // The record is stored as JSON text inside a string of the settings document, so it is
      // parsed a second time.
      ASSERT_GE(onDisk.FromJson(nlohmann::json::parse(it->get<std::string>(), nullptr, false)), 0);
    }
    // Killed before its first save: the record is the one the battle began with.
    if (completed == lastSeen && (it == doc.end() || !onDisk.HasBattle)) continue;
    // Not an equality: the child may be killed after a save reached the disk but before its number
    // reached the pipe, which leaves the file one ahead.
    EXPECT_GE(onDisk.Coin, completed) << "an older save than the last completed one";

    // The next start reads that record and the backpack comes back as it was saved.
    engine_.GetScene().Destroy(knapsack->gameObject());
    framework_->Procedure().Shutdown();
    Restart();
    const LevelRecordData* record = Save().GetData<LevelRecordData>();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->Coin, onDisk.Coin);
    EXPECT_TRUE(record->HasBattle);
    GameKnapsack* resumed = testing_backpack::MakeKnapsack(engine_.GetScene());
    resumed->InitKnapsack({3, 3}, {});
    resumed->InitFormRecord(*record);
    EXPECT_EQ(resumed->GetActiveSlots(), record->ActiveGrids.value_or(std::vector<Int2>{}));
    std::vector<ItemRecord> placed, idle = record->IdleItems.value_or(std::vector<ItemRecord>{});
    std::vector<ItemRecord> pending;
    // A record with id 0 among the equipped ones is an unconfirmed piece. It comes back in the
    // idle row, so it is moved to that side of the expectation.
    for (const ItemRecord& r : record->EquippedItems.value_or(std::vector<ItemRecord>{}))
      (r.ItemId == 0 ? pending : placed).push_back(r);
    idle.insert(idle.end(), pending.begin(), pending.end());
    EXPECT_EQ(resumed->GetItemRecords(true), placed);
    if (!placed.empty()) ++roundsWithPlacedItems;
    // Compares the number of items and not their order, as the returned pieces need not stand
    // where this list puts them.
    EXPECT_EQ(resumed->GetItemRecords(false).size(), idle.size());
    engine_.GetScene().Destroy(resumed->gameObject());
    lastSeen = onDisk.Coin;
    framework_->Procedure().Shutdown();
    Restart();
    // Each child starts from a fresh 3 x 3 backpack, not from the resumed one, while lastSeen
    // carries the count on.
    EnterBattle();
  }
  // These two bounds guard against a run that passes without testing much: the hundred rounds must
  // have saved more than a hundred times, and more than half of them must have restored placed
  // items.
  EXPECT_GT(lastSeen, 100) << "the children hardly saved";
  EXPECT_GT(roundsWithPlacedItems, 50) << "the saved backpacks were mostly empty";
}

}  // namespace
}  // namespace ashgrave

namespace ashgrave {
namespace {

// What the battle reads of each placed item: the hero's HP from the items and the weapons on its back.
TEST_F(PhaseTest, ThePlacedItemsTellTheBattleTheirHealthDisplayAndPicture) {
  CommonItem* knife = Put(kKnife, 2, {1, 2});
  CommonItem* wristband = Put(kWristband, 1, {3, 2});
  const std::vector<PlacedItemView> views = knapsack->PlacedItemViews();
  // The views follow the order in which the items were placed here: the knife first, the wristband
  // second.
  ASSERT_EQ(views.size(), 2u);
  EXPECT_GT(views[1].currentHp, 0);
  EXPECT_EQ(views[1].currentHp, wristband->GetCurrentHp());
  const PlacedItemView& view = views.front();
  EXPECT_EQ(view.item, knife);
  EXPECT_EQ(view.currentHp, knife->GetCurrentHp());
  EXPECT_EQ(view.displayValue, knife->Config()->DisplayValue());
  EXPECT_EQ(view.quality, static_cast<int>(knife->Config()->Quality()));
  // The picture depends on the merge level as well as the name, so the knife's level 2 is passed
  // along.
  EXPECT_EQ(view.iconAsset, AssetUtility::GetItemDisplayAsset(knife->Config()->Name(), 2));
  EXPECT_FALSE(view.isAdvanced);
}

}  // namespace
}  // namespace ashgrave
