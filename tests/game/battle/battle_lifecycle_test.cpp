// A chapter level and a challenge run headless from the battle procedure: loading, rounds, the
// single revival, the result with its rewards and records, and the way back to the menu.

#include <gtest/gtest.h>

#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "framework/DataNodeComponent.h"
#include "framework/LocalizationComponent.h"
#include "game/battle/BattleFixture.h"
#include "game/battle/ChallengeGame.h"
#include "game/battle/CommonGame.h"
#include "game/battle/DataNodeKeys.h"
#include "game/battle/abilities/Constant.h"
#include "game/battle_ui/GameForm.h"
#include "game/progress/CurrencyData.h"
#include "game/shell/GameEntry.h"

namespace ashgrave::testing_battle {
namespace {

class BattleLifecycleTest : public BattleFixture {
 protected:
  BattleLifecycleTest() {
    engine_.SetRandom(&seeded_);
    GameEntry::OpenSdk = false;
    // Not the first run: the menu procedure waits for a battle to be started.
    Progress().FirstEnterGameFlag = true;
    StartProcedures();
    Frames(2);
  }
  ~BattleLifecycleTest() override { GameEntry::OpenSdk = true; }

  void Enter(GameMode mode, int levelIndex) {
    Menu().StartGame(mode, levelIndex);
    Frames(3);
    ASSERT_TRUE(IsCurrent<ProcedureGame>());
    ASSERT_NE(Game(), nullptr);
    ASSERT_EQ(Game()->GetState(), GameStates::Running);
  }
  // The start button, the wave (over at once with the stand-in spawner) and the round's end delay.
  void PlayRound() {
    Game()->StartBattle();
    ASSERT_TRUE(Game()->InBattle());
    Frame();
    ASSERT_FALSE(Game()->InBattle()) << "the wave is over";
    Wait(GameBase::RoundEndDelayMs + 50);
  }
  bool CanComeback() { return GameEntry::DataNode()->GetData<bool>(Constant::DataNode::CanComeback, false); }
  int Money() { return Save().GetData<CurrencyData>()->GoldCoin; }

  eng::SeededRandom seeded_{20261227};
};

TEST_F(BattleLifecycleTest, LevelOneIsLostAfterTheOneRevivalAndThenWon) {
  Enter(GameMode::CommonMode, 1);
  GameBase& game = *Game();
  EXPECT_EQ(game.Round(), 1);
  EXPECT_EQ(game.RoundMax(), 10);
  EXPECT_EQ(game.SliverCoin(), 0);
  EXPECT_TRUE(CanComeback());

  PlayRound();
  EXPECT_EQ(game.Round(), 2);
  EXPECT_EQ(game.SliverCoin(), GameBase::BaseCoinEarn);
  PlayRound();
  ASSERT_EQ(game.Round(), 3);

  // Death in the third wave: the revive form is offered once.
  game.StartBattle();
  EXPECT_TRUE(Record().HasBattle);
  EXPECT_EQ(Record().PassedRound, 3);
  game.GameOver();
  Frames(2);
  ASSERT_EQ(OpenedRecords::Get().comeback.size(), 1u);
  EXPECT_FALSE(CanComeback());
  EXPECT_EQ(game.GetState(), GameStates::Running);
  const int coinsBefore = game.SliverCoin();
  OpenedRecords::Get().comeback.back()->OnSuccess();
  EXPECT_EQ(game.Round(), 3) << "the same round again";
  EXPECT_FALSE(game.InBattle());
  EXPECT_EQ(game.SliverCoin(), coinsBefore + ConfigHelper::getComebackCoinNumber());
  EXPECT_EQ(game.Player()->Hp(), game.Player()->HpMax());

  // The second death ends the level at once.
  game.StartBattle();
  game.GameOver();
  EXPECT_EQ(game.GetState(), GameStates::GameOver);
  Frames(2);
  EXPECT_EQ(OpenedRecords::Get().comeback.size(), 1u);
  ASSERT_EQ(OpenedRecords::Get().gameEnd.size(), 1u);
  const GameEndFormParam lost = OpenedRecords::Get().gameEnd.back();
  EXPECT_FALSE(lost.Win);
  EXPECT_EQ(lost.Type, 0);
  EXPECT_EQ(lost.HightestRound, 2);
  ASSERT_FALSE(lost.Rewards.empty());
  EXPECT_EQ(lost.Rewards.front().RewardType, CurrencyTypes::Money);
  EXPECT_EQ(lost.Rewards.front().Quantity, 20);  // 2 of 10 rounds of 100
  EXPECT_EQ(Money(), 20);
  EXPECT_FALSE(Record().HasBattle);
  EXPECT_EQ(Progress().HightestRound, 2);
  EXPECT_EQ(Progress().RefreshMechanismReduceByFail[0], 1);
  EXPECT_EQ(Progress().CurrentLevelIndex, 1);

  // Kills after the result open no level-up form and count nothing.
  game.AddExp(1000);
  EXPECT_EQ(game.GetExpCounter().currentLevel, 1);

  Battle().GotoMenu();
  Frames(2);
  ASSERT_TRUE(IsCurrent<ProcedureMain>());
  EXPECT_EQ(ProcedureGame::CurrentGame(), nullptr);

  // Again, to a win: every round cleared.
  Enter(GameMode::CommonMode, 1);
  ASSERT_EQ(Game(), &game) << "one game object per mode";
  EXPECT_EQ(game.Round(), 1);
  EXPECT_EQ(game.SliverCoin(), 0);
  EXPECT_TRUE(CanComeback()) << "a new battle has its revival again";
  for (int round = 1; round <= 10; ++round) {
    ASSERT_EQ(game.Round(), round);
    PlayRound();
  }
  EXPECT_EQ(game.GetState(), GameStates::GameOver);
  EXPECT_EQ(game.Round(), 11);
  Frames(2);
  ASSERT_EQ(OpenedRecords::Get().gameEnd.size(), 2u);
  const GameEndFormParam won = OpenedRecords::Get().gameEnd.back();
  EXPECT_TRUE(won.Win);
  EXPECT_EQ(won.HightestRound, 10);
  ASSERT_FALSE(won.Rewards.empty());
  EXPECT_EQ(won.Rewards.front().Quantity, 100);
  EXPECT_EQ(Money(), 120);
  EXPECT_EQ(Progress().CurrentLevelIndex, 2);
  EXPECT_EQ(Progress().RefreshMechanismReduceByFail[0], 0) << "a win clears the failures";
  EXPECT_FALSE(Record().HasBattle);
  // Past round 3 the pause hint and past round 5 the merge hint count as shown.
  EXPECT_TRUE(Progress().CompletedPauseFormTutorial);
  EXPECT_TRUE(Progress().CompletedMergeTutorial);
  Battle().GotoMenu();
  Frames(2);
  EXPECT_TRUE(IsCurrent<ProcedureMain>());
}

TEST_F(BattleLifecycleTest, AChallengeStartsWithThirtyCoinsAndSpendsOneTryOnItsScore) {
  const int tries = Progress().ChallengeRemainTimes;
  Enter(GameMode::ChallengeMode, 101);
  GameBase& game = *Game();
  EXPECT_EQ(game.SliverCoin(), 30);
  PlayRound();
  PlayRound();
  game.StartBattle();
  GameEntry::DataNode()->SetData(Constant::DataNode::CanComeback, fw::Variable(false));
  game.GameOver();
  Frames(2);
  ASSERT_EQ(OpenedRecords::Get().gameEnd.size(), 1u);
  const GameEndFormParam& end = OpenedRecords::Get().gameEnd.back();
  EXPECT_EQ(end.Type, 1);
  // Two of 15 rounds passed, nothing of the third killed: ceiling(533.33...) down to 530.
  EXPECT_EQ(end.ChallengeScore, 530);
  EXPECT_EQ(Progress().TodayChallengeScore, 530);
  EXPECT_EQ(Progress().ChallengeRemainTimes, tries - 1);
  EXPECT_FALSE(Record().HasBattle);
}

}  // namespace
}  // namespace ashgrave::testing_battle

namespace ashgrave::testing_battle {
namespace {

// The home button inside the coin-bag and round-end windows: nothing of the abandoned battle runs.
TEST_F(BattleLifecycleTest, ReturningHomeInsideTheTimerWindowsLeavesNoRecordAndNoBackpackPhase) {
  Enter(GameMode::CommonMode, 1);
  GameBase& game = *Game();
  EXPECT_TRUE(game.HasPendingTimers()) << "the coin bags pay after 500 ms";
  Wait(200);
  game.OnReturnHome();
  EXPECT_FALSE(game.HasPendingTimers());
  Battle().GotoMenu();
  Wait(GameBase::CoinBagDelayMs + 100);
  EXPECT_FALSE(Record().HasBattle) << "the payout would have saved the battle";

  Enter(GameMode::CommonMode, 1);
  game.StartBattle();
  Frame();
  ASSERT_FALSE(game.InBattle());
  ASSERT_TRUE(game.HasPendingTimers()) << "the next backpack phase comes after 2000 ms";
  Wait(1000);
  game.OnReturnHome();
  EXPECT_FALSE(Record().HasBattle);
  EXPECT_EQ(Progress().HightestRound, 0) << "round 1 was not passed";
  Battle().GotoMenu();
  Wait(GameBase::RoundEndDelayMs + 100);
  EXPECT_EQ(game.Round(), 1) << "no backpack phase of the abandoned battle";
  EXPECT_FALSE(Record().HasBattle);
}

TEST_F(BattleLifecycleTest, LevelsGainedOpenTheLevelUpFormOrAddToItsPendingCount) {
  Enter(GameMode::CommonMode, 1);
  GameBase& game = *Game();
  const int need = game.GetExpCounter().nextLevelExpNeed;  // 8 at level 1, 12 at level 2
  game.AddExp(need + 12);                                  // two levels at once
  EXPECT_EQ(game.GetExpCounter().currentLevel, 3);
  EXPECT_EQ(game.GetExpCounter().currentExp, 0);
  Frames(2);
  ASSERT_EQ(OpenedRecords::Get().levelUps, std::vector<int>{2});
  game.AddExp(game.GetExpCounter().nextLevelExpNeed);
  EXPECT_EQ(OpenedRecords::Get().levelUps, (std::vector<int>{2, -1})) << "added to the open form";
  game.AddExp(0);
  EXPECT_EQ(OpenedRecords::Get().levelUps.size(), 2u);
}

// Without the revive form's template the offer can not be shown: the death stands and the result
// is settled, instead of a battle that waits for an answer forever.
TEST_F(BattleLifecycleTest, ADeathWhoseReviveFormCanNotOpenLosesTheLevel) {
  std::filesystem::remove(dir_ / "Assets/GameMain/UI/UIForms/ComebackForm.prefab");
  Enter(GameMode::CommonMode, 1);
  GameBase& game = *Game();
  game.StartBattle();
  game.GameOver();
  EXPECT_EQ(game.GetState(), GameStates::Running) << "the offer is asked for";
  Frames(3);
  EXPECT_EQ(game.GetState(), GameStates::GameOver);
  ASSERT_EQ(OpenedRecords::Get().gameEnd.size(), 1u);
  EXPECT_FALSE(OpenedRecords::Get().gameEnd.back().Win);
  EXPECT_FALSE(Record().HasBattle);
}

// A battle that ended in a wave leaves nothing of it to the next battle of its mode.
TEST_F(BattleLifecycleTest, ABattleLostInAWaveLeavesNoWaveToTheNextOne) {
  Enter(GameMode::CommonMode, 1);
  GameBase& game = *Game();
  game.StartBattle();
  GameEntry::DataNode()->SetData(Constant::DataNode::CanComeback, fw::Variable(false));
  game.GameOver();
  ASSERT_EQ(game.GetState(), GameStates::GameOver);
  Battle().GotoMenu();
  Frames(2);
  Enter(GameMode::CommonMode, 1);
  EXPECT_FALSE(game.InBattle());
  EXPECT_EQ(game.SlotProbabilityUp(), 0);
  // A wave left running would end as a cleared round in this battle's first backpack phase.
  Wait(GameBase::RoundEndDelayMs + 100);
  EXPECT_EQ(game.Round(), 1);
  EXPECT_EQ(game.SliverCoin(), 0);
}

// A timer of an earlier battle finds a new battle of its mode running: it must not act on it.
TEST_F(BattleLifecycleTest, ATimerOfAnEarlierBattleDoesNotActOnTheNextOne) {
  Enter(GameMode::CommonMode, 1);
  GameBase& game = *Game();
  game.StartBattle();
  Frame();
  ASSERT_TRUE(game.HasPendingTimers());
  // Leaving without the home button (the battle-end form's way): the procedure shuts the game down.
  Battle().GotoMenu();
  Frames(2);
  Enter(GameMode::CommonMode, 1);
  Wait(GameBase::RoundEndDelayMs + 100);
  EXPECT_EQ(game.Round(), 1);
}

TEST_F(BattleLifecycleTest, ARestoredBattleKeepsItsRoundCoinsAndAbilitiesAndPaysNoCoinBags) {
  LevelRecordData& record = Record();
  record.HasBattle = true;
  record.LevelType = 0;
  record.LevelId = 10001;
  record.PassedRound = 4;
  record.Coin = 17;
  record.CanComeback = false;
  record.PlayerLevel = 3;
  record.PlayerExp = 2;
  record.PlayerHpStats = PlayerHpStats{40, 120, 0, 0};
  record.Abilities = std::vector<int>{40103, 40004};  // coins per round up; coins once
  CommonGame game;
  game.InitializeByRecord(record);
  Frames(2);  // the battle form is missing here: its failed opening lets the battle run
  ASSERT_EQ(game.GetState(), GameStates::Running);
  EXPECT_EQ(game.Round(), 4);
  EXPECT_EQ(game.SliverCoin(), 17) << "the one-shot coin ability pays nothing again";
  EXPECT_EQ(game.GetExpCounter().currentLevel, 3);
  EXPECT_EQ(game.Player()->Hp(), 40);
  EXPECT_EQ(game.Player()->HpMax(), 120);
  EXPECT_EQ(game.AcquiredAbilityIds(), (std::vector<int>{40103, 40004}));
  EXPECT_GT(game.GetAbilityCenter().GetParam(Constant::Ability::ParamCoinUp), 0.0f);
  EXPECT_FALSE(CanComeback());
  EXPECT_FALSE(game.HasPendingTimers()) << "no coin-bag payout at a restored battle's first phase";
}

}  // namespace
}  // namespace ashgrave::testing_battle

namespace ashgrave::testing_battle {
namespace {

// With the battle form's template: it shows what the battle tells it, and once the form manager has
// closed it the battle no longer reaches it.
class BattleFormTest : public BattleLifecycleTest {
 protected:
  static void WriteForm(const std::filesystem::path& dir) {
    std::ofstream(dir / "Assets/GameMain/UI/UIForms/GameForm.prefab") << R"({"name": "GameForm", "rect": {},
        "components": [{"type": "Ashgrave.GameForm", "roundText": "Round", "sliverCoinText": "Coin",
                        "healthText": "Health", "levelText": "Level"}],
        "children": [{"name": "Round", "rect": {}, "components": [{"type": "Label"}]},
                     {"name": "Coin", "rect": {}, "components": [{"type": "Label"}]},
                     {"name": "Health", "rect": {}, "components": [{"type": "Label"}]},
                     {"name": "Level", "rect": {}, "components": [{"type": "Label"}]}]})";
  }
  BattleFormTest() { WriteForm(dir_); }
  std::string Text(const char* path) {
    GameForm* form = UIExtension::GetUIForm<GameForm>(EnumUIForm::GameForm);
    return form ? form->transform()->Find(path)->gameObject()->GetComponent<eng::Label>()->text() : "<no form>";
  }
};

TEST_F(BattleFormTest, TheFormShowsTheBattleAndIsLetGoWhenClosed) {
  GameEntry::Localization()->AddRawString("Game.Title", "Round {0}");
  Enter(GameMode::CommonMode, 1);
  GameBase& game = *Game();
  ASSERT_NE(game.Form(), nullptr);
  EXPECT_NE(Text("Round").find("1/10"), std::string::npos) << Text("Round");
  EXPECT_EQ(Text("Coin"), "0");
  EXPECT_EQ(Text("Health"), "100");
  EXPECT_EQ(Text("Level"), "1");
  PlayRound();
  EXPECT_NE(Text("Round").find("2/10"), std::string::npos) << Text("Round");
  EXPECT_EQ(Text("Coin"), "10");

  UIExtension::CloseUIForm(EnumUIForm::GameForm);
  Frames(2);
  EXPECT_EQ(game.Form(), nullptr);
  game.AddSliverCoin(5);  // reaches no closed form
  EXPECT_EQ(game.SliverCoin(), 15);
}

}  // namespace
}  // namespace ashgrave::testing_battle
