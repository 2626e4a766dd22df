// A wave in progress drawn offscreen and saved as <build>/tests/battle-wave.png, so anyone can look
// at the field as a player sees it: the background, the hero and the monsters walking down.

#include <gtest/gtest.h>

#include <filesystem>
#include <system_error>

#include "engine/Renderer.h"
#include "engine/Window.h"
#include "game/battle/FieldFixture.h"

namespace ashgrave::testing_field {
namespace {

using WaveScreenshotTest = FieldFixture;

TEST_F(WaveScreenshotTest, AWaveInProgressIsSavedAsAPicture) {
  std::unique_ptr<eng::Window> window = eng::Window::OpenOffscreen(1080, 1920);
  if (!window) GTEST_SKIP() << "no offscreen drawing here";
  eng::Renderer renderer(engine_.GetScene(), window.get());
  StartWave();
  // Lanes and places at random, but the same on every run.
  for (int i = 0; i < 64; ++i) {
    random_.PushInt(i * 7 % 6);
    random_.PushFloat(0.5f);
  }
  // Minions, an archer, an elite and a boss.
  Spawner().StartSpawn({1001, 1004, 1006, 1011}, {5, 3, 1, 1}, {1, 1});
  Step(60 * 11);
  // Let the monsters' sprites arrive and one frame draw them.
  renderer.Draw();
  Step(2);
  renderer.Draw();
  std::error_code ec;
  const std::filesystem::path out =
      std::filesystem::read_symlink("/proc/self/exe", ec).parent_path() / "battle-wave.png";
  ASSERT_TRUE(window->SaveScreenshot(out.string())) << out;
  int walking = 0;
  for (const auto& e : Spawner().Enemies())
    if (e && (e->State() == EnemyStates::Walk || e->State() == EnemyStates::Attack)) ++walking;
  EXPECT_GE(walking, 5) << "the picture shows a wave under way";
}

}  // namespace
}  // namespace ashgrave::testing_field
