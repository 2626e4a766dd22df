// What a battle reports and asks of the advertising: the backpack phase's reports, the wave's time
// steps, and the interstitial that the first backpack phase skips and a revival's asks for.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/battle/BattleFixture.h"
#include "game/battle/BattleStandIns.h"
#include "game/services/SdkProbe.h"
#include "sdk/KVItems.h"

namespace ashgrave::testing_battle {
namespace {

// A wave that never ends by itself.
class EndlessScene final : public ILevelScene {
 public:
  // Complete() is constantly false, so the battle never sees the wave as over and only the test
  // can end it, here through GameOver.
  class Spawner final : public IEnemySpawner {
   public:
    void StartSpawn(const std::vector<int>&, const std::vector<int>&, eng::Vector2) override {}
    void StopSpawn() override {}
    void PauseAction() override {}
    bool Complete() const override { return false; }
    void ResetComplete() override {}
    bool LastRoundHasBoss() const override { return false; }
    float GetDeathEnemyPercent() const override { return 0; }
    eng::Vector2 GetLastDeathEnemyPosition() const override { return {}; }
  };
  // Calls done before it returns, so loading takes no frames of its own.
  void LoadLevel(const std::string&, std::function<void()> done) override { done(); }
  void Clear() override {}
  void HideMergeLine() override {}
  IPlayer* GetPlayer() override { return &player; }
  IEnemySpawner* GetEnemySpawner() override { return &spawner; }
  // Held by value: the pointers from GetPlayer and GetEnemySpawner are valid only as long as this
  // scene.
  StandInPlayer player;
  Spawner spawner;
};

class BattleReportsTest : public BattleFixture {
 protected:
  BattleReportsTest() {
    Progress().FirstEnterGameFlag = true;
    StartProcedures();
    Frames(2);
    // Runs before a test calls StartGame, so the battle loads the endless scene from its start.
    Battle().SetSeams({&scene_, nullptr, nullptr, nullptr});
  }
  // The "action" of every "level" event, in order.
  std::vector<std::string> Actions() {
    std::vector<std::string> actions;
    for (const auto& call : bench_.Probe().tracks) {
      if (call.eventName != "level") continue;
      if (const quorlo::KVValue* action = call.items.Find(quorlo::KV("action")))
        if (const auto* text = std::get_if<std::string>(action)) actions.push_back(*text);
    }
    return actions;
  }
  // Compares the whole text, so a count of atk_1 would not take in atk_12.
  int Count(const std::string& action) {
    const std::vector<std::string> all = Actions();
    return static_cast<int>(std::count(all.begin(), all.end(), action));
  }

  // Constructed before the constructor's body, so the probe already exists when StartProcedures
  // runs.
  testing_services::SdkProbeBench bench_;
  EndlessScene scene_;
};

TEST_F(BattleReportsTest, BackpackPhasesAndWavesReportAndOnlyLaterPhasesAskForAnInterstitial) {
  Menu().StartGame(GameMode::CommonMode, 1);
  Frames(3);
  ASSERT_NE(Game(), nullptr);
  GameBase& game = *Game();
  ASSERT_EQ(game.GetState(), GameStates::Running);
  EXPECT_EQ(Count("wave_in"), 1);
  EXPECT_EQ(Count("hp_1"), 1) << "the hero's full health";
  EXPECT_TRUE(bench_.Probe().intersScenes.empty()) << "the first backpack phase asks for none";

  game.StartBattle();
  Frame();
  EXPECT_EQ(Count("atk_0"), 1) << "the first time step comes in the wave's first frame";
  // 6.1 s is past the step at 6 and well short of the one at 12, so a step reported too early
  // would show.
  Wait(6100);
  EXPECT_EQ(Count("atk_6"), 1);
  EXPECT_EQ(Count("atk_12"), 0);

  game.GameOver();
  Frames(2);
  EXPECT_EQ(Count("ue_revive"), 1);
  ASSERT_EQ(OpenedRecords::Get().comeback.size(), 1u);
  OpenedRecords::Get().comeback.back()->OnSuccess();
  // The whole list is compared: one request in total, so neither the first backpack phase nor the
  // wave added one. No frame runs after OnSuccess, so the new phase must start within that call.
  EXPECT_EQ(bench_.Probe().intersScenes, std::vector<std::string>{"GameBackpack"}) << "a revival's phase asks";
  EXPECT_EQ(Count("wave_in"), 2);
}

}  // namespace
}  // namespace ashgrave::testing_battle
