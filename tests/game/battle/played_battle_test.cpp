// The battle's lifecycle in the real game, played through its own operations: level 1 from the
// first start, its offers dragged into the backpack by a finger, each wave started by the start
// button and fought by the bar of placed items against the real monsters, level-ups answered on the
// cards. Played fully it is won; with only the first offer placed the hero falls, and a declined
// revival loses the level.

#include <gtest/gtest.h>

#include <set>

#include "game/battle/DamageStatistician.h"
#include "game/battle_ui/BattleDriveFixture.h"
#include "game/battle_ui/EquippedItem.h"
#include "game/battle_ui/EquippedItemBar.h"
#include "game/battle_ui/GameEndForm.h"
#include "game/data/DRItem.h"
#include "game/progress/CurrencyData.h"
#include "game/progress/GameProgressData.h"
#include "game/progress/LevelRecordData.h"
#include "game/progress/PersistentDataComponent.h"
#include "game/progress/PersistentDataExtension.h"
#include "game/shell/GameEntry.h"

namespace ashgrave {
namespace {

class PlayedBattleTest : public testing_boot::BattleDriveFixture {
 protected:
  void SetUp() override {
    BootGame(fw::Language::English, {}, "ashgrave-played", &seeded_);
    SetDrawing(false);
    ASSERT_TRUE(RunUntil([this] { return InBackpackPhase(); }, 1200)) << "the first run goes straight into level 1";
    Tick(30);
    ASSERT_EQ(Game()->GameLevelIndex(), 1);
    moneyBefore_ = Currency().GoldCoin;
  }
  CurrencyData& Currency() { return *GameEntry::PersistentData()->GetData<CurrencyData>(); }
  GameProgressData& Progress() { return *GameEntry::PersistentData()->GetData<GameProgressData>(); }

  // The weapons the bar's cells fire for (armour only heals), read while the wave runs.
  void NoteFiringCells() {
    if (EquippedItemBar* bar = Form()->ItemBar())
      for (const EquippedItem* cell : bar->CurrentItems())
        if (const CommonItem* item = cell && cell->Activity() ? cell->Item() : nullptr;
            item && item->Config() && item->Config()->EquipmentType() != EquipmentTypes::Armor)
          firing_.insert(item->ItemId());
  }
  GameEndForm* EndForm() {
    GameEndForm* form = nullptr;
    RunUntil([&] { return (form = Loaded<GameEndForm>(EnumUIForm::GameEndForm)) != nullptr; }, 300);
    return form;
  }

  int moneyBefore_ = 0;
  std::set<int> firing_;
};

TEST_F(PlayedBattleTest, LevelOneIsWonWithEveryOfferPlacedByTouch) {
  GameBase& game = *Game();
  const int rounds = game.RoundMax();
  ASSERT_GT(PlaceOffers(), 0);
  WaveEnd end = WaveEnd::NextBackpackPhase;
  int played = 0;
  while (end == WaveEnd::NextBackpackPhase) {
    ++played;
    end = PlayWave([this] { NoteFiringCells(); });
    ASSERT_NE(end, WaveEnd::TimedOut) << "round " << game.Round();
    ASSERT_NE(end, WaveEnd::RevivalOffered) << "the hero fell in round " << game.Round();
    if (end == WaveEnd::NextBackpackPhase) {
      WaitForAdvertisement();
      PlaceOffers();
    }
  }
  ASSERT_EQ(end, WaveEnd::BattleOver);
  EXPECT_EQ(played, rounds);
  EXPECT_EQ(game.Round(), rounds + 1);
  GameEndForm* result = EndForm();
  ASSERT_NE(result, nullptr);
  EXPECT_TRUE(result->Win());

  // The monsters fell to what the bar's cells fired, each cell an item placed by the finger.
  ASSERT_FALSE(firing_.empty());
  for (int id : firing_) EXPECT_GT(game.GetDamageStatistician().GetDamage(id), 0) << "item " << id;
  EXPECT_GT(levelUpsAnswered_, 0);
  EXPECT_EQ(Currency().GoldCoin - moneyBefore_, 100) << "a full pass of level 1";
  EXPECT_EQ(Progress().CurrentLevelIndex, 2);
  EXPECT_FALSE(GameEntry::PersistentData()->GetData<LevelRecordData>()->HasBattle);
  EXPECT_TRUE(Progress().CompletedPauseFormTutorial) << "past round 3";
  EXPECT_TRUE(Progress().CompletedMergeTutorial) << "past round 5";
}

TEST_F(PlayedBattleTest, LevelOneIsLostWhenOnlyTheFirstOfferIsPlacedAndTheRevivalIsDeclined) {
  GameBase& game = *Game();
  ASSERT_EQ(PlaceOffers(false, 1), 1);
  const size_t placed = Knapsack()->EquippedItems().size();
  WaveEnd end = WaveEnd::NextBackpackPhase;
  while (end == WaveEnd::NextBackpackPhase) {
    end = PlayWave([this] { NoteFiringCells(); });
    WaitForAdvertisement();
  }
  ASSERT_EQ(end, WaveEnd::RevivalOffered) << "the first offer alone can not hold level 1";
  EXPECT_EQ(Knapsack()->EquippedItems().size(), placed);
  const int fellIn = game.Round();
  ASSERT_GT(fellIn, 1) << "they held the first waves";
  EXPECT_GE(firing_.size(), 1u);

  Click(Find(UIExtension::GetUIForm(EnumUIForm::ComebackForm)->gameObject(), "Popup/NoThanks"), 10);
  ASSERT_EQ(game.GetState(), GameStates::GameOver);
  GameEndForm* result = EndForm();
  ASSERT_NE(result, nullptr);
  EXPECT_FALSE(result->Win());
  // Money for the rounds passed, of the level's 100 for all ten.
  EXPECT_EQ(Currency().GoldCoin - moneyBefore_, 10 * (fellIn - 1));
  EXPECT_EQ(Progress().CurrentLevelIndex, 1);
  EXPECT_EQ(Progress().HightestRound, fellIn - 1);
  EXPECT_EQ(Progress().RefreshMechanismReduceByFail[0], 1);
  EXPECT_FALSE(GameEntry::PersistentData()->GetData<LevelRecordData>()->HasBattle);
}

}  // namespace
}  // namespace ashgrave
