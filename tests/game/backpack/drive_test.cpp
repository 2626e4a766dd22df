// The real game wired as the app wires it, drawn offscreen, for a new player in the first backpack
// phase: a scripted finger drags offers into the backpack, merges two equal items and places more,
// through the input driver as a player's touches. The frames are saved as PNG beside this binary
// (backpack-*.png).

#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/Canvas.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/RectTransform.h"
#include "engine/Renderer.h"
#include "engine/Transform.h"
#include "engine/TweenManager.h"
#include "engine/UIEvents.h"
#include "engine/Window.h"
#include "framework/Framework.h"
#include "framework/LocalizationComponent.h"
#include "framework/ProcedureComponent.h"
#include "framework/ServiceOrder.h"
#include "game/GameBootFixture.h"
#include "game/backpack/CommonItem.h"
#include "game/backpack/GameKnapsack.h"
#include "game/backpack/GameKnapsackSlot.h"
#include "game/backpack/ItemConnectLine.h"
#include "game/backpack/SlotItem.h"
#include "game/battle/GameBase.h"
#include "game/battle_ui/GameForm.h"
#include "game/battle_ui/ItemAdvanceForm.h"
#include "game/progress/CurrencyData.h"
#include "game/progress/PersistentDataComponent.h"
#include "game/shell/GameEntry.h"
#include "game/shell/procedures/ProcedureGame.h"
#include "game/shell/procedures/ProcedurePreload.h"
#include "game/shell/procedures/Procedures.h"
#include "game/ui_base/UIExtension.h"
#include "sdk/DesktopHost.h"
#include "sdk/FrameworkBackends.h"
#include "sdk/QuorloSdk.h"

namespace ashgrave {
namespace {

namespace fs = std::filesystem;

class BackpackDriveTest : public testing_boot::GameBootFixture {
 protected:
  void Boot(fw::Language language) { BootGame(language, {}, "ashgrave-backpack"); }

  void Shot(const std::string& name) { SaveFrame("backpack-" + name); }

  GameForm* Battle() { return UIExtension::GetUIForm<GameForm>(EnumUIForm::GameForm); }
  GameKnapsack* Knapsack() {
    GameForm* form = Battle();
    return form ? form->HostedKnapsack() : nullptr;
  }
  eng::Vector2 PixelOfWorld(eng::Vector2 world) { return Knapsack()->WorldToScreen(world); }
  // The centre of a cell on the screen.
  eng::Vector2 PixelOfCell(Int2 p) {
    GameKnapsackSlot* slot = Knapsack()->SlotAt(p);
    return PixelOfWorld(slot->transform()->position().xy());
  }
  // Drags an item by its box centre so that its anchor lands on `anchor`.
  void DragItem(Item* item, Int2 anchor) { DragItemToCell(*Knapsack(), *item, anchor); }
  CommonItem* Idle(int itemId, int level) {
    for (Item* item : Knapsack()->IdleItems())
      if (auto* c = dynamic_cast<CommonItem*>(item); c && c->ItemId() == itemId && c->MergeLevel() == level) return c;
    return nullptr;
  }
};

constexpr int kShuriken = 1003, kWristband = 1006, kKnife = 1001, kGlove = 1005;

TEST_F(BackpackDriveTest, AScriptedPlayerPlacesAndMergesByTouch) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  Boot(fw::Language::English);
  ASSERT_TRUE(RunUntil([this] {
    GameBase* game = ProcedureGame::CurrentGame();
    return game && game->GetState() == GameStates::Running && Knapsack() && !UIExtension::HasLoadingForm();
  })) << "the first backpack phase never showed";
  Tick(30);
  GameKnapsack* knapsack = Knapsack();
  EXPECT_FALSE(knapsack->IdleItems().empty()) << "the phase begins with free offers";
  Shot("1-offers");
  // Nothing placed: the start button refuses.
  Click(Battle()->StartButton());
  EXPECT_TRUE(Battle()->InBackpackPhase());

  // Offers a tutorial would give; the rest is done by the finger.
  ProcedureGame::CurrentGame()->SetItems({{kShuriken, 1}, {kShuriken, 1}, {kWristband, 1}, {kGlove, 1}});
  Tick(30);
  ASSERT_TRUE(knapsack->ConnectItems().has_value()) << "the two shurikens are hinted";

  CommonItem* first = Idle(kShuriken, 1);
  ASSERT_NE(first, nullptr);
  DragItem(first, {1, 4});
  EXPECT_EQ(knapsack->SlotAt({1, 4})->CurrentItem(), first);
  CommonItem* second = Idle(kShuriken, 1);
  ASSERT_NE(second, nullptr);
  DragItem(second, {1, 4});
  EXPECT_EQ(first->MergeLevel(), 2) << "dropped on its equal, it merged";
  EXPECT_FALSE(second->Activity);

  CommonItem* glove = Idle(kGlove, 1);
  ASSERT_NE(glove, nullptr);
  DragItem(glove, {2, 2});
  EXPECT_EQ(knapsack->SlotAt({3, 2})->CurrentItem(), glove);
  CommonItem* wristband = Idle(kWristband, 1);
  ASSERT_NE(wristband, nullptr);
  DragItem(wristband, {1, 2});
  EXPECT_EQ(knapsack->SlotAt({1, 2})->CurrentItem(), wristband);

  ProcedureGame::CurrentGame()->SetItems({{kKnife, 1}, {kShuriken, 2}, {kWristband, 1}, {0, 1}});
  Tick(30);
  CommonItem* knife = Idle(kKnife, 1);
  ASSERT_NE(knife, nullptr);
  DragItem(knife, {3, 3});
  EXPECT_EQ(knapsack->SlotAt({3, 4})->CurrentItem(), knife);
  EXPECT_EQ(knapsack->EquippedItems().size(), 4u);
  // The idle level 2 shuriken and the placed one make the hinted pair.
  const auto pair = knapsack->ConnectItems();
  ASSERT_TRUE(pair.has_value());
  EXPECT_EQ(pair->second, first);
  EXPECT_TRUE(knapsack->ConnectLine()->LineVisible());
  Tick(30);
  Shot("2-filled-with-hint");

  // An expansion piece of two cells side by side onto the inactive row above the area; while the
  // backpack is zoomed out the area is dragged one cell to the right; the confirm button makes the
  // piece's cells active.
  SlotItem* piece = nullptr;
  for (Item* item : knapsack->IdleItems())
    if (auto* p = dynamic_cast<SlotItem*>(item)) piece = p;
  ASSERT_NE(piece, nullptr);
  const auto outline = [&](Int2 p) { return PixelOfWorld(knapsack->VirtualSlotAt(p)->transform()->position().xy()); };
  const eng::Vector2 pieceOffset =
      outline({0, 0}) -
      PixelOfWorld(knapsack->VirtualSlotAt({0, 0})->transform()->position().xy() - piece->GetCenterOffset());
  // Held by its first cell; the piece then follows the finger by the centre of its box.
  Drag(PixelOfWorld(piece->GetWorldPosition()), outline({0, 5}) + pieceOffset);
  EXPECT_FALSE(knapsack->IsZoomin());
  ASSERT_TRUE(knapsack->SlotAt({1, 5})->IsReserve()) << "the piece waits on its cells";
  Drag(outline({2, 3}), outline({3, 3}));
  EXPECT_EQ(knapsack->SlotAt({2, 4})->CurrentItem(), first) << "the items moved with the area";
  EXPECT_EQ(knapsack->SlotAt({4, 4})->CurrentItem(), knife);
  Shot("3-piece-and-moved-area");
  Click(knapsack->confirmSlotItemButton.Get());
  EXPECT_TRUE(knapsack->IsZoomin());
  EXPECT_EQ(
      knapsack->GetActiveSlots(),
      (std::vector<Int2>{{2, 2}, {3, 2}, {4, 2}, {2, 3}, {3, 3}, {4, 3}, {2, 4}, {3, 4}, {4, 4}, {0, 5}, {1, 5}}));
  Shot("4-confirmed");

  // A full-level merge opens the advance choice; the left form is taken.
  GameEntry::PersistentData()->GetData<CurrencyData>()->ItemBaseLevelDic[kShuriken] = 3;
  CommonItem::ReadMergeLevelMax();
  ProcedureGame::CurrentGame()->SetItems(
      {{kShuriken, CommonItem::MergeLevelMax()}, {kShuriken, CommonItem::MergeLevelMax()}});
  Tick(30);
  CommonItem* top = Idle(kShuriken, CommonItem::MergeLevelMax());
  ASSERT_NE(top, nullptr);
  DragItem(top, {3, 3});
  CommonItem* other = Idle(kShuriken, CommonItem::MergeLevelMax());
  ASSERT_NE(other, nullptr);
  DragItem(other, {3, 3});
  ItemAdvanceForm* choice = nullptr;
  ASSERT_TRUE(RunUntil([&] {
    choice = UIExtension::GetUIForm<ItemAdvanceForm>(EnumUIForm::ItemAdvanceForm);
    return choice && choice->AssetsLoaded();
  })) << "the advance choice never showed";
  Tick(30);
  Shot("5-advance-choice");
  Click(choice->LeftSelectButton(), 90);
  EXPECT_EQ(knapsack->PendingAdvanceItem(), nullptr);
  EXPECT_FALSE(other->Activity);
  EXPECT_EQ(knapsack->SlotAt({3, 3})->CurrentItem(), top);
  EXPECT_TRUE(top->IsAdvanced());

  Click(Battle()->StartButton());
  // With items placed the wave starts (the stand-in spawner of this build ends it at once).
  EXPECT_FALSE(Battle()->InBackpackPhase());
  EXPECT_TRUE(knapsack->IdleItems().empty()) << "the unplaced offers are gone with the wave";
}

}  // namespace
}  // namespace ashgrave
