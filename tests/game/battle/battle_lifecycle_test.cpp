// A chapter level and a challenge run headless from the battle procedure: loading, rounds, the
// single revival, the result with its rewards and records, and the way back to the menu.

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "framework/DataNodeComponent.h"
#include "game/battle/ChallengeGame.h"
#include "game/battle/CommonGame.h"
#include "game/battle/DataNodeKeys.h"
#include "game/progress/CurrencyData.h"
#include "game/battle/BattleFixture.h"

namespace ashgrave::testing_battle {
namespace {

class ComebackStandIn : public VGuiForm {
 protected:
  void OnOpen(void* userData) override {
    VGuiForm::OnOpen(userData);
    const auto* param = UserDataAs<ComebackFormParam>(userData);
    if (param) OpenedRecords::Get().comeback.push_back(std::make_shared<ComebackFormParam>(*param));
  }
};
ENG_REGISTER_CLASS(eng::Component, "AshgraveTest.ComebackStandIn", ComebackStandIn);

class GameEndStandIn : public VGuiForm {
 protected:
  void OnOpen(void* userData) override {
    VGuiForm::OnOpen(userData);
    if (const auto* param = UserDataAs<GameEndFormParam>(userData)) OpenedRecords::Get().gameEnd.push_back(*param);
  }
};
ENG_REGISTER_CLASS(eng::Component, "AshgraveTest.GameEndStandIn", GameEndStandIn);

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
