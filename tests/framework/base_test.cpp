/*
 * Checks how BaseComponent controls the engine's time scale: game speed, pause and resume, and the
 * refusal of bad settings. Each test gets its own clock, engine and component. The tests change
 * the component and then read the result from both the component and the engine's time, which must
 * agree.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "framework/BaseComponent.h"

namespace {

using fw::BaseComponent;

class BaseComponentTest : public ::testing::Test {
 protected:
  // Members are built in this order: the engine takes the clock's address, and the component takes
  // the engine.
  eng::ManualClock clock;
  eng::Engine engine{&clock};
  BaseComponent base{engine};
};

// Pausing is a state, not a counter. The first pause remembers the running speed, a second one
// must not overwrite it with 0, and one resume is enough to undo both.
TEST_F(BaseComponentTest, PausingIsNotCounted) {
  struct Step {
    const char* what;
    std::function<void(BaseComponent&)> act;
    float speed;
  };
  // The steps form one sequence, each starting from the state the last one left. The speed 4 set
  // while paused is not remembered, so the resume after speed 0 returns to 2, stored by the last
  // pause that found the game running.
  const Step steps[] = {
      {"battle at x2", [](BaseComponent& b) { b.SetGameSpeed(2); }, 2},
      {"pause form opens", [](BaseComponent& b) { b.PauseGame(); }, 0},
      {"dialog opens over it and pauses too", [](BaseComponent& b) { b.PauseGame(); }, 0},
      {"dialog closes: the first resume un-pauses", [](BaseComponent& b) { b.ResumeGame(); }, 2},
      {"pause form closes: nothing left to resume", [](BaseComponent& b) { b.ResumeGame(); }, 2},
      {"pause again", [](BaseComponent& b) { b.PauseGame(); }, 0},
      {"speed set while paused", [](BaseComponent& b) { b.SetGameSpeed(4); }, 4},
      {"resume while running does nothing", [](BaseComponent& b) { b.ResumeGame(); }, 4},
      {"stopped by speed 0", [](BaseComponent& b) { b.SetGameSpeed(0); }, 0},
      {"resume brings the speed from before the last pause", [](BaseComponent& b) { b.ResumeGame(); }, 2},
      {"x4", [](BaseComponent& b) { b.SetGameSpeed(4); }, 4},
      {"forced resume always restores", [](BaseComponent& b) { b.ResumeGame(true); }, 2},
      {"negative speed", [](BaseComponent& b) { b.SetGameSpeed(-3); }, 0},
      {"pause while stopped keeps the remembered speed", [](BaseComponent& b) { b.PauseGame(); }, 0},
      {"forced resume", [](BaseComponent& b) { b.ResumeGame(true); }, 2},
      {"back to normal", [](BaseComponent& b) { b.ResetNormalGameSpeed(); }, 1},
  };
  for (const Step& step : steps) {
    step.act(base);
    EXPECT_FLOAT_EQ(base.GameSpeed(), step.speed) << step.what;
    EXPECT_FLOAT_EQ(engine.GetTime().timeScale, step.speed) << step.what;
    // Paused simply means speed 0, however it was reached, so SetGameSpeed(0) and a negative
    // speed, which becomes 0, count as well.
    EXPECT_EQ(base.IsGamePaused(), step.speed == 0) << step.what;
    EXPECT_EQ(base.IsNormalGameSpeed(), step.speed == 1) << step.what;
  }
}

TEST_F(BaseComponentTest, PausedGameTimeStandsStillWhileUnscaledTimeRuns) {
  base.PauseGame();
  engine.Tick(0.5f);
  EXPECT_FLOAT_EQ(engine.GetTime().deltaTime, 0);
  EXPECT_FLOAT_EQ(engine.GetTime().unscaledDeltaTime, 0.5f);
  // The pause happened at the default speed 1, so the next tick of 0.5 gives the full 0.5 of game
  // time.
  base.ResumeGame();
  engine.Tick(0.5f);
  EXPECT_FLOAT_EQ(engine.GetTime().deltaTime, 0.5f);
}

TEST_F(BaseComponentTest, SettingsHaveDefaultsAndRefuseBadValues) {
  eng::LogCapture log;
  EXPECT_TRUE(base.EditorResourceMode());
  base.SetEditorResourceMode(false);
  EXPECT_FALSE(base.EditorResourceMode());

  // Speed 2 differs from the default, which shows that NaN leaves the old value alone instead of
  // resetting it. Unlike a negative speed, NaN is refused with an error.
  base.SetGameSpeed(2);
  base.SetGameSpeed(std::nanf(""));
  EXPECT_FLOAT_EQ(base.GameSpeed(), 2);
  EXPECT_TRUE(log.Has(eng::LogLevel::Error, "Game speed is invalid"));

  EXPECT_EQ(base.FrameRate(), 60);
  base.SetFrameRate(30);
  base.SetFrameRate(0);
  EXPECT_EQ(base.FrameRate(), 30);
  EXPECT_TRUE(log.Has(eng::LogLevel::Error, "Frame rate '0' is invalid"));
}

}  // namespace
