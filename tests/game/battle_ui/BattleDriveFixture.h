#pragma once
// The booted game (GameBootFixture) played as a player plays a battle: the offers are dragged from
// the idle row into the backpack by a scripted finger, the start button is pressed, and the wave is
// watched until the round ends, a level-up choice being answered by a tap on a card. Nothing here
// calls into the battle to move it on; the test decides what to do with a revival offer.

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "game/GameBootFixture.h"
#include "game/backpack/CommonItem.h"
#include "game/backpack/GameKnapsack.h"
#include "game/backpack/GameKnapsackSlot.h"
#include "game/backpack/SlotItem.h"
#include "game/battle/GameBase.h"
#include "game/battle/abilities/AbilityFactory.h"
#include "game/battle_ui/AbilityFrame.h"
#include "game/battle_ui/ComebackForm.h"
#include "game/battle_ui/GameForm.h"
#include "game/battle_ui/PopupSupport.h"
#include "game/battle_ui/UpgradeForm.h"
#include "game/data/DRAbility.h"
#include "game/shell/procedures/ProcedureGame.h"
#include "game/ui_base/UIExtension.h"

namespace ashgrave::testing_boot {

class BattleDriveFixture : public GameBootFixture {
 protected:
  GameBase* Game() const { return ProcedureGame::CurrentGame(); }
  GameForm* Form() const { return UIExtension::GetUIForm<GameForm>(EnumUIForm::GameForm); }
  GameKnapsack* Knapsack() const {
    GameForm* form = Form();
    return form ? form->HostedKnapsack() : nullptr;
  }

  // A running battle in its backpack phase, its form loaded and no loading screen over it.
  bool InBackpackPhase() const {
    GameBase* game = Game();
    GameForm* form = Form();
    return game && game->GetState() == GameStates::Running && !game->InBattle() && form && form->AssetsLoaded() &&
           form->InBackpackPhase() && Knapsack() && !UIExtension::HasLoadingForm();
  }

  // A simulated advertisement takes its seconds of unscaled time; the player waits it out.
  // The host hears of an advertisement a frame or two after the game asks for it.
  void WaitForAdvertisement() {
    Tick(5);
    EXPECT_TRUE(RunUntil([this] { return !host_->AdvertisementPlaying(); }, 60 * 60)) << "an endless advertisement";
  }

  // The panels slide at a phase change; a press on a button that moves under the finger is no tap.
  void WaitForStillButton(const eng::Button* button) {
    ASSERT_NE(button, nullptr);
    eng::Vector3 last = button->transform()->position();
    int still = 0;
    for (int i = 0; i < 120 && still < 3; ++i) {
      Tick();
      const eng::Vector3 now = button->transform()->position();
      still = now.x == last.x && now.y == last.y ? still + 1 : 0;
      last = now;
    }
  }

  // ---- the wave ----
  enum class WaveEnd { NextBackpackPhase, RevivalOffered, BattleOver, TimedOut };
  // Presses the start button and lets the wave run undrawn until the round's next backpack phase,
  // a revival offer or the battle's end, tapping a card of every level-up choice on the way.
  WaveEnd PlayWave(const std::function<void()>& eachFrame = {}, int maxFrames = 60 * 240) {
    GameBase& game = *Game();
    const int round = game.Round();
    WaitForAdvertisement();
    WaitForStillButton(Form()->StartButton());
    Click(Form()->StartButton(), 2);
    EXPECT_TRUE(game.InBattle()) << "the start button started round " << round;
    const bool drawing = drawing_;
    SetDrawing(false);
    WaveEnd end = WaveEnd::TimedOut;
    for (int frame = 0; frame < maxFrames; ++frame) {
      Tick();
      if (eachFrame) eachFrame();
      if (AnswerLevelUp()) continue;
      if (Loaded<ComebackForm>(EnumUIForm::ComebackForm)) {
        end = WaveEnd::RevivalOffered;
        break;
      }
      if (game.GetState() == GameStates::GameOver) {
        end = WaveEnd::BattleOver;
        break;
      }
      if (game.Round() != round && InBackpackPhase()) {
        end = WaveEnd::NextBackpackPhase;
        break;
      }
    }
    SetDrawing(drawing);
    return end;
  }

  // ---- the finger ----
  eng::Vector2 PixelOfWorld(eng::Vector2 world) const { return Knapsack()->WorldToScreen(world); }
  eng::Vector2 PixelOfCell(Int2 p) const { return PixelOfWorld(Knapsack()->SlotAt(p)->transform()->position().xy()); }
  // Drags an item by its box centre so that its anchor lands on the cell `anchor`.
  void DragItem(Item* item, Int2 anchor) { DragItemToCell(*Knapsack(), *item, anchor); }

  // ---- where an offer goes ----
  // A placed equal the item merges into (same row and level, not advanced, not at the top level
  // unless `advance`), or null.
  CommonItem* MergePartner(const CommonItem& item, bool advance) const {
    if (item.IsAdvanced() || (item.IsFullLevel() && !advance)) return nullptr;
    for (Item* placed : Knapsack()->EquippedItems())
      if (auto* c = dynamic_cast<CommonItem*>(placed); c && c != &item && item.CanMerge(c)) return c;
    return nullptr;
  }
  // The first anchor (row by row from the top) whose cells of the item's shape are all active and
  // empty, or none.
  std::optional<Int2> FreeAnchor(const Item& item) const {
    GameKnapsack* k = Knapsack();
    const std::span<const Int2> shape = item.UnitSlots();
    for (int y = GameKnapsack::itemLayout.y - 1; y >= 0; --y)
      for (int x = 0; x < GameKnapsack::itemLayout.x; ++x) {
        bool fits = !shape.empty();
        for (const Int2 p : shape) {
          const GameKnapsackSlot* slot = k->SlotAt({x + p.x - shape[0].x, y + p.y - shape[0].y});
          fits = fits && slot && slot->IsVisible() && !slot->IsFull();
        }
        if (fits) return Int2{x, y};
      }
    return std::nullopt;
  }
  // Every equipment offer of the idle row that can go somewhere is dragged there by the finger:
  // onto a placed equal (a merge) or onto free cells. Advert offers and expansion pieces stay.
  // Answers how many drags placed or merged their item; stops after `limit` of them.
  int PlaceOffers(bool advance = false, int limit = std::numeric_limits<int>::max()) {
    int placed = 0;
    std::vector<const Item*> tried;
    for (bool progress = true; progress && placed < limit;) {
      progress = false;
      for (Item* idle : Knapsack()->IdleItems()) {
        auto* item = dynamic_cast<CommonItem*>(idle);
        if (!item || item->IsAdItem || std::find(tried.begin(), tried.end(), item) != tried.end()) continue;
        tried.push_back(item);
        std::optional<Int2> anchor;
        if (CommonItem* partner = MergePartner(*item, advance))
          anchor = partner->TakenSlots().front()->UnitPoint();
        else
          anchor = FreeAnchor(*item);
        if (!anchor) continue;
        DragItem(item, *anchor);
        Tick(40);  // a merge flies into its target first
        if (!Contains(Knapsack()->IdleItems(), item)) ++placed;
        progress = true;
        break;  // the idle row was laid out again
      }
    }
    return placed;
  }
  static bool Contains(const std::vector<Item*>& items, const Item* item) {
    return std::find(items.begin(), items.end(), item) != items.end();
  }

  // ---- level-up choices ----
  // The first offered card whose ability this build can make, or the first card.
  static size_t MakeableCard(const UpgradeForm& form) {
    for (size_t i = 0; i < form.Abilities().size(); ++i)
      if (const DRAbility* row = PopupSupport::AbilityRow(form.Abilities()[i]); row && AbilityFactory::GetAbility(*row))
        return i;
    return 0;
  }
  // A loaded level-up form with its cards grown in, or null.
  UpgradeForm* ShownUpgradeForm() const {
    UpgradeForm* form = UIExtension::GetUIForm<UpgradeForm>(EnumUIForm::UpgradeForm);
    return form && form->AssetsLoaded() && !form->Frames().empty() ? form : nullptr;
  }
  // Taps a card of an open level-up form, once it has shown for a moment; answers whether it did.
  bool AnswerLevelUp() {
    UpgradeForm* form = ShownUpgradeForm();
    if (!form) return false;
    Tick(40);
    form = ShownUpgradeForm();
    if (!form || form->Frames().empty()) return false;
    const size_t card = MakeableCard(*form);
    if (card >= form->Frames().size() || !form->Frames()[card]) return false;
    Click(form->Frames()[card]->gameObject(), 60);
    ++levelUpsAnswered_;
    return true;
  }

  int levelUpsAnswered_ = 0;
  eng::SeededRandom seeded_{20261227};
};

}  // namespace ashgrave::testing_boot
