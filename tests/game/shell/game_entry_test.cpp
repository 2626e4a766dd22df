/*
 * Checks the static GameEntry accessors against a real engine and framework. For each test the
 * fixture builds a framework over a temporary folder and passes it with the engine to
 * GameEntry::Start. The tests then compare the accessors with the framework's own components, run
 * a timer through engine ticks and shut the bindings down. Time moves only when a test advances
 * the manual clock, and timers notice it at the next Tick.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "engine/Engine.h"
#include "framework/Framework.h"
#include "framework/ProcedureComponent.h"
#include "game/shell/GameEntry.h"
#include "game/shell/TimerComponent.h"

namespace ashgrave {
namespace {

class GameEntryTest : public ::testing::Test {
 protected:
  GameEntryTest() {
    fw::FrameworkOptions options;
    options.dataDir = dir_;
    options.contentDir = dir_;
    framework_ = std::make_unique<fw::Framework>(engine_, options);
    GameEntry::Start(engine_, *framework_);
  }
  // The bindings go first, while the objects they point to still exist, and the folder goes last.
  // After the shutdown test this is a second Shutdown, so the call has to bear repeating.
  ~GameEntryTest() override {
    GameEntry::Shutdown();
    framework_.reset();
    std::filesystem::remove_all(dir_);
  }

  // mkdtemp replaces the X characters in place, so the pattern must be a writable string. A
  // failure gives an empty path.
  std::filesystem::path dir_ = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "ashgrave-game-entry-XXXXXX").string();
    return mkdtemp(pattern.data()) ? std::filesystem::path(pattern) : std::filesystem::path();
  }();
  eng::ManualClock clock_{0};
  eng::Engine engine_{&clock_};
  std::unique_ptr<fw::Framework> framework_;
};

TEST_F(GameEntryTest, BindsTheServicesThatExistAndLeavesTheOthersNull) {
  EXPECT_EQ(GameEntry::Engine(), &engine_);
  EXPECT_EQ(GameEntry::Base(), &framework_->Base());
  EXPECT_EQ(GameEntry::Config(), &framework_->Config());
  EXPECT_EQ(GameEntry::DataNode(), &framework_->DataNode());
  EXPECT_EQ(GameEntry::DataTable(), &framework_->DataTable());
  EXPECT_EQ(GameEntry::Event(), &framework_->Event());
  EXPECT_EQ(GameEntry::Fsm(), &framework_->Fsm());
  EXPECT_EQ(GameEntry::Localization(), &framework_->Localization());
  EXPECT_EQ(GameEntry::ObjectPool(), &framework_->ObjectPool());
  EXPECT_EQ(GameEntry::Procedure(), &framework_->Procedure());
  EXPECT_EQ(GameEntry::Resource(), &framework_->Resource());
  EXPECT_EQ(GameEntry::Setting(), &framework_->Setting());
  EXPECT_EQ(GameEntry::WebRequest(), &framework_->WebRequest());
  EXPECT_NE(GameEntry::Timer(), nullptr);
  EXPECT_NE(GameEntry::Operation(), nullptr);
  EXPECT_EQ(GameEntry::UI(), &framework_->UI());
  EXPECT_EQ(GameEntry::Sound(), &framework_->Sound());
  EXPECT_EQ(GameEntry::Entity(), &framework_->Entity());
  EXPECT_EQ(GameEntry::Debugger(), &framework_->Debugger());
  EXPECT_EQ(GameEntry::Scene(), &framework_->Scene());
  EXPECT_NE(GameEntry::PersistentData(), nullptr);
  EXPECT_NE(GameEntry::DateTime(), nullptr);
  EXPECT_EQ(GameEntry::Guide(), nullptr);
  EXPECT_EQ(GameEntry::Download(), nullptr);
  EXPECT_EQ(GameEntry::FileSystem(), nullptr);
  EXPECT_EQ(GameEntry::Network(), nullptr);
}

TEST_F(GameEntryTest, TheTimerRunsOnTheEngineClockThroughTheFrameLoop) {
  int fired = 0;
  GameEntry::Timer()->AddOnceTimer(2000, [&] { ++fired; });
  // The game is paused: wall-clock timers go on regardless.
  GameEntry::Engine()->SetTimeScale(0);
  // 119 frames of 1/60 s come to about 1983 ms, just short of the 2000 ms deadline; the 120th
  // frame below reaches it.
  for (int i = 0; i < 119; ++i) {
    clock_.AdvanceSeconds(1.0 / 60.0);
    engine_.Tick(1.0f / 60.0f);
  }
  EXPECT_EQ(fired, 0);
  clock_.AdvanceSeconds(1.0 / 60.0);
  engine_.Tick(1.0f / 60.0f);
  EXPECT_EQ(fired, 1);
}

TEST_F(GameEntryTest, ShutdownForgetsEveryBindingAndStopsTheTimer) {
  int fired = 0;
  GameEntry::Timer()->AddOnceTimer(10, [&] { ++fired; });
  GameEntry::Shutdown();
  EXPECT_EQ(GameEntry::Timer(), nullptr);
  EXPECT_EQ(GameEntry::Base(), nullptr);
  // 100 ms is well past the 10 ms deadline, so a timer still attached to the engine would fire in
  // this tick.
  clock_.AdvanceMs(100);
  engine_.Tick(0.1f);
  EXPECT_EQ(fired, 0);
}

}  // namespace
}  // namespace ashgrave
