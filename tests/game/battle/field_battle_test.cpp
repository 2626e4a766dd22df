// A chapter battle on the real level field: the scene loads the floor and the hero, a wave sends the
// round's monsters, and killing them all ends the round into the next backpack phase.

#include <gtest/gtest.h>

#include <climits>

#include "framework/DataNodeComponent.h"
#include "game/battle/CommonGame.h"
#include "game/battle/Enemy.h"
#include "game/battle/FieldFixture.h"
#include "game/battle/FieldSeams.h"
#include "game/battle_ui/AbilityFrame.h"
#include "game/battle_ui/UpgradeForm.h"
#include "game/progress/CurrencyData.h"
#include "game/progress/PersistentDataComponent.h"
#include "game/progress/PersistentDataExtension.h"
#include "game/shell/GameEntry.h"
#include "game/ui_base/UIExtension.h"

namespace ashgrave::testing_field {
namespace {

// Plays chapter battles from loading to the end, with CommonGame running on the real level scene.
// Initialize starts the loading, and a battle may be started only once the state is Running. From
// then on Frame moves the scene and the battle together, while KillAll stands in for the player's
// weapons. A round ends when InBattle turns false, and the next backpack phase follows after a
// delay that has to be stepped through as well.
class FieldBattleTest : public FieldFixture {
 protected:
  FieldBattleTest() {
    battle_.SetSeams({&field_, nullptr, nullptr, nullptr});
    BattleHooks::SetCurrentGameOverride(&battle_);
  }
  // Runs before the members and the fixture are destroyed, so the battle shuts down while its seam
  // and the framework still exist.
  ~FieldBattleTest() override { battle_.Shutdown(); }

  // A frame as the battle procedure runs it: the scene, then the battle while it runs.
  // The player takes the first ability a level-up offers, so the paused wave goes on.
  void Frame() {
    Step();
    if (UpgradeForm* form = UIExtension::GetUIForm<UpgradeForm>(EnumUIForm::UpgradeForm);
        form && !form->Frames().empty() && !form->Abilities().empty())
      if (AbilityFrame* card = form->Frames().front().Get()) form->OnAbilityButtonClick(*card, card->AbilityId());
    // The state is read after the step and the ability choice, so the battle gets no update in a
    // frame that leaves it paused or over.
    if (battle_.GetState() == GameStates::Running) battle_.OnUpdate(kFrame, kFrame);
  }
  bool FramesUntil(const std::function<bool()>& done, int maxFrames) {
    // The condition is tested before each frame and once more after the last, so one already true
    // costs no frame and one met in the final frame still counts.
    for (int i = 0; i < maxFrames && !done(); ++i) Frame();
    return done();
  }

  int Alive() const {
    int alive = 0;
    for (const auto& enemy : LevelSceneManager::I()->GetEnemySpawner()->Enemies())
      if (enemy && enemy->Activity() && !enemy->IsDeath()) ++alive;
    return alive;
  }
  void KillAll() {
    // A corpse stays active until its hide delay is over, so IsDeath keeps it from being hit
    // again. Half of INT_MAX kills outright and leaves room for additions to the damage.
    for (const auto& enemy : Spawner().Enemies())
      if (enemy && enemy->Activity() && !enemy->IsDeath()) enemy->TakeDamage(INT_MAX / 2, false, false);
  }

  // Declared before battle_, which is given its address, so it is destroyed after it.
  LevelSceneSeam field_;
  CommonGame battle_;
};

TEST_F(FieldBattleTest, AWaveOfRealMonstersKilledEndsTheRoundIntoTheNextBackpackPhase) {
  battle_.Initialize(GameMode::CommonMode, 1);
  // Loading takes several frames; the hero may be used only after this wait.
  ASSERT_TRUE(StepUntil([&] { return battle_.GetState() == GameStates::Running; }));
  ASSERT_NE(Hero(), nullptr);
  EXPECT_EQ(Hero()->GetHp(), 100);
  EXPECT_FALSE(Hero()->gameObject()->activeSelf()) << "the hero waits out the backpack phase hidden";
  EXPECT_EQ(battle_.Round(), 1);

  battle_.StartBattle();
  EXPECT_TRUE(battle_.InBattle());
  EXPECT_TRUE(Hero()->gameObject()->activeSelf());
  ASSERT_TRUE(StepUntil([&] { return Alive() > 0; })) << "the round's first monster comes at once";

  // Kill each monster as it comes until the spawner has sent the whole wave and its corpses are gone.
  ASSERT_TRUE(FramesUntil(
      [&] {
        // Killing inside the condition clears new monsters before each frame, so they get at most
        // a frame to walk.
        KillAll();
        return !battle_.InBattle();
      },
      60 * 120));
  EXPECT_EQ(battle_.SliverCoin(), Spawner().LastRoundHasBoss() ? 20 : 10);
  // A fresh counter stands at level 1 with 0 experience, a sum of 1. Experience alone could be 0
  // again right after a level-up, but level 2 with 0 gives 2.
  EXPECT_GT(battle_.GetExpCounter().currentExp + battle_.GetExpCounter().currentLevel, 1)
      << "the killed monsters gave experience";
  EXPECT_EQ(battle_.Round(), 1) << "the next phase waits for the round-end delay";

  // A condition that is never true runs out the whole time, about 126 frames, to get past the
  // round-end delay.
  FramesUntil([] { return false; }, static_cast<int>(2.1f / kFrame));
  EXPECT_EQ(battle_.Round(), 2);
  EXPECT_FALSE(Hero()->gameObject()->activeSelf());
  EXPECT_FALSE(Spawner().Activity());
}

TEST_F(FieldBattleTest, LevelOneIsWonByClearingEveryWaveOfRealMonsters) {
  battle_.Initialize(GameMode::CommonMode, 1);
  ASSERT_TRUE(StepUntil([&] { return battle_.GetState() == GameStates::Running; }));
  const int rounds = battle_.RoundMax();
  ASSERT_GT(rounds, 0);
  for (int round = 1; round <= rounds; ++round) {
    ASSERT_EQ(battle_.Round(), round);
    battle_.StartBattle();
    ASSERT_TRUE(FramesUntil(
        [&] {
          KillAll();
          return !battle_.InBattle();
        },
        60 * 180))
        << "round " << round;
    EXPECT_FALSE(Hero()->IsDeath()) << "killed at the top, no monster reached the hero";
    // Waits for either sign, since the last round is followed by the end of the battle and not by
    // another backpack phase.
    ASSERT_TRUE(FramesUntil([&] { return battle_.Round() != round || battle_.GetState() == GameStates::GameOver; },
                            static_cast<int>(2.5f / kFrame)));
  }
  EXPECT_EQ(battle_.GetState(), GameStates::GameOver);
  // Round stands one past the last when every round is passed, so the rounds passed are Round() -
  // 1.
  EXPECT_EQ(battle_.Round(), rounds + 1);
  PersistentDataComponent& save = *GameEntry::PersistentData();
  EXPECT_EQ(PersistentDataExtension::GetCurrentLevelIndex(save), 2) << "level 1 is passed";
  EXPECT_GT(save.GetData<CurrencyData>()->GoldCoin, 0) << "a full pass pays its Money";
  EXPECT_GT(battle_.GetExpCounter().currentLevel, 1);
}

TEST_F(FieldBattleTest, TheHerosDeathWithoutARevivalEndsTheBattleLost) {
  battle_.Initialize(GameMode::CommonMode, 1);
  ASSERT_TRUE(StepUntil([&] { return battle_.GetState() == GameStates::Running; }));
  // Set before the blow, as the death looks for a revival at once.
  framework_->DataNode().SetData("Battle.CanComeback", fw::Variable(false));
  battle_.StartBattle();
  Hero()->TakeDamage(101, true, false);
  EXPECT_TRUE(Hero()->IsDeath());
  // No frame is stepped after the blow of 101 against 100 hit points: the battle is over by the
  // time TakeDamage returns.
  EXPECT_EQ(battle_.GetState(), GameStates::GameOver);
}

}  // namespace
}  // namespace ashgrave::testing_field
