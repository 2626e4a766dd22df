/*
 * Checks loading and unloading of scene assets by running a SceneComponent against real JSON files
 * in a temporary folder. A load or unload is requested first, then Frame() ticks the engine until
 * the result shows up. Results are read in two ways: by looking up objects by name in the engine's
 * scene, and through the journal that the fixture's event subscriptions fill. Expectations placed
 * before the Frame() calls therefore describe the pending state, and those after them the finished
 * one.
 */
#include "engine/Scene.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "framework/EventComponent.h"
#include "framework/ResourceComponent.h"
#include "framework/SceneComponent.h"
#include "framework/ServiceOrder.h"

namespace fw {
namespace {

namespace fs = std::filesystem;

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "ashgrave-scene-XXXXXX").string();
    // mkdtemp rewrites the X's in place, so pattern holds the real folder name only after this
    // call succeeds.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    resources_.SetContentRoot(dir_);
    Put("Level.scene", R"({"objects": [{"name": "Floor"}, {"name": "Spawn", "children": [{"name": "Lane"}]}]})");
    Put("Other.scene", R"({"objects": [{"name": "Camera"}]})");
    Put("Broken.scene", R"({"objects": )");
    engine_.AddService(eng::FramePhase::Services, ServiceOrder::Resource, &resources_);
    engine_.AddService(eng::FramePhase::Services, ServiceOrder::Event, &events_);
    // The journal keeps events in the order they are delivered, so comparing the whole vector also
    // catches extra, missing or swapped events.
    events_.Subscribe<LoadSceneSuccessEventArgs>(
        [this](const void*, const LoadSceneSuccessEventArgs& e) { journal_.push_back("loaded " + e.SceneAssetName); });
    events_.Subscribe<LoadSceneFailureEventArgs>(
        [this](const void*, const LoadSceneFailureEventArgs& e) { journal_.push_back("failed " + e.SceneAssetName); });
    events_.Subscribe<UnloadSceneSuccessEventArgs>([this](const void*, const UnloadSceneSuccessEventArgs& e) {
      journal_.push_back("unloaded " + e.SceneAssetName);
    });
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  void Put(const std::string& name, const std::string& text) {
    fs::create_directories(dir_ / "Assets/GameMain/Scenes");
    std::ofstream(dir_ / "Assets/GameMain/Scenes" / name) << text;
  }
  static std::string Path(const std::string& name) { return "Assets/GameMain/Scenes/" + name + ".scene"; }
  void Frame() { engine_.Tick(1.0f / 60); }
  bool Exists(const char* name) { return engine_.GetScene().Find(name) != nullptr; }

  fs::path dir_;
  eng::ManualClock clock_{0};
  eng::Engine engine_{&clock_};
  ResourceComponent resources_;
  EventComponent events_;
  // Built from the engine's scene, the events and the resources, so it must be declared after
  // them: members are constructed in declaration order.
  SceneComponent scenes_{engine_.GetScene(), events_, resources_};
  std::vector<std::string> journal_;
};

TEST_F(SceneTest, AScenesObjectsArriveOnALaterFrameAndLeaveWithIt) {
  ASSERT_TRUE(scenes_.LoadScene(Path("Level")));
  EXPECT_TRUE(scenes_.SceneIsLoading(Path("Level")));
  EXPECT_FALSE(Exists("Floor"));
  {
    eng::LogCapture log;
    EXPECT_FALSE(scenes_.LoadScene(Path("Level")));  // once at a time
    EXPECT_FALSE(scenes_.LoadScene(""));
    // One warning for the repeated load and one for the empty name; the first load stays pending.
    EXPECT_EQ(log.Count(eng::LogLevel::Warning, ""), 2);
  }
  Frame();
  Frame();
  EXPECT_TRUE(scenes_.SceneIsLoaded(Path("Level")));
  EXPECT_TRUE(Exists("Floor"));
  EXPECT_TRUE(Exists("Spawn"));
  EXPECT_EQ(scenes_.GetLoadedSceneAssetNames(), (std::vector<std::string>{Path("Level")}));

  ASSERT_TRUE(scenes_.UnloadScene(Path("Level")));
  Frame();
  EXPECT_FALSE(Exists("Floor"));
  EXPECT_FALSE(scenes_.SceneIsLoaded(Path("Level")));
  EXPECT_EQ(journal_, (std::vector<std::string>{"loaded " + Path("Level"), "unloaded " + Path("Level")}));
}

TEST_F(SceneTest, MissingOrMalformedScenesFailAndAnUnloadWhileLoadingCancels) {
  eng::LogCapture log;
  ASSERT_TRUE(scenes_.LoadScene(Path("Missing")));
  ASSERT_TRUE(scenes_.LoadScene(Path("Broken")));
  ASSERT_TRUE(scenes_.LoadScene(Path("Other")));
  // Cancelled before a frame has run, so this scene leaves no trace: no journal entry, no Camera
  // object and no place in either list.
  EXPECT_TRUE(scenes_.UnloadScene(Path("Other")));
  Frame();
  Frame();
  EXPECT_EQ(journal_, (std::vector<std::string>{"failed " + Path("Missing"), "failed " + Path("Broken")}));
  EXPECT_FALSE(Exists("Camera"));
  EXPECT_TRUE(scenes_.GetLoadedSceneAssetNames().empty());
  EXPECT_TRUE(scenes_.GetLoadingSceneAssetNames().empty());
  // By now the scene is neither loading nor loaded, so there is nothing to unload.
  EXPECT_FALSE(scenes_.UnloadScene(Path("Other")));
}

}  // namespace
}  // namespace fw
