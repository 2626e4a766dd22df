/*
 * Loads PNG files through the resource service with the sprite decoder registered, and checks the
 * sprite size, the failure status and the optional nine-slice border. The images are real: an
 * offscreen window of known size saves its frame to a temporary content root, so the expected
 * sprite size is the window size. The first test goes through callbacks and a tick, the second
 * loads at once. The decoder has to be registered before a load is asked for.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "engine/Engine.h"
#include "engine/Window.h"
#include "framework/ResourceComponent.h"
#include "framework/SpriteAsset.h"

namespace fw {
namespace {

namespace fs = std::filesystem;

TEST(SpriteAsset, PngFilesLoadAsSpritesAndBrokenOnesFail) {
  std::string pattern = (fs::temp_directory_path() / "ashgrave-sprite-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path root = pattern;
  fs::create_directories(root / "Assets/GameMain/Sprites");
  // A real PNG: an offscreen frame saved by the engine.
  auto window = eng::Window::OpenOffscreen(8, 6);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(window->SaveScreenshot((root / "Assets/GameMain/Sprites/good.png").string()));
  std::ofstream(root / "Assets/GameMain/Sprites/bad.png") << "not an image";

  eng::Engine engine;
  ResourceComponent resources;
  resources.SetContentRoot(root);
  RegisterSpriteDecoder(resources);
  std::shared_ptr<const SpriteAsset> good;
  // Starts as Success, so the check at the end also fails if the failure callback never runs.
  LoadResourceStatus badStatus = LoadResourceStatus::Success;
  LoadAssetCallbacks goodCallbacks;
  goodCallbacks.success = [&](const std::string&, const AssetPtr& asset, float, void*) {
    good = std::dynamic_pointer_cast<const SpriteAsset>(asset);
  };
  LoadAssetCallbacks badCallbacks;
  badCallbacks.failure = [&](const std::string&, LoadResourceStatus status, const std::string&, void*) {
    badStatus = status;
  };
  resources.LoadAsset("Assets/GameMain/Sprites/good.png", 0, goodCallbacks);
  resources.LoadAsset("Assets/GameMain/Sprites/bad.png", 0, badCallbacks);
  // Both answers are expected from this single tick. The callbacks write to locals by reference,
  // so it has to run inside this scope.
  resources.Tick(engine.GetTime());

  ASSERT_NE(good, nullptr);
  ASSERT_NE(good->Sprite(), nullptr);
  EXPECT_FLOAT_EQ(good->Sprite()->size().x, 8);
  EXPECT_FLOAT_EQ(good->Sprite()->size().y, 6);
  EXPECT_EQ(badStatus, LoadResourceStatus::AssetError);
  fs::remove_all(root);
}

}  // namespace
}  // namespace fw

namespace fw {
namespace {

TEST(SpriteAsset, BordersComeFromTheSideFileWhenTheyFit) {
  std::string pattern = (std::filesystem::temp_directory_path() / "ashgrave-border-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const std::filesystem::path root = pattern;
  const std::filesystem::path dir = root / "Assets/GameMain/Sprites";
  std::filesystem::create_directories(dir);
  auto window = eng::Window::OpenOffscreen(10, 8);
  ASSERT_NE(window, nullptr);
  struct Case {
    const char* name;
    const char* side;  // null: no side file
    eng::SpriteBorder expected;
  };
  // The image is 10 by 8. In "sliced", left 3 and right 4 leave 3 columns for the centre and the
  // border is kept. In "too_wide", 5 and 5 use up all 10, so the border falls back to zeros.
  const Case cases[] = {
      {"plain", nullptr, {}},
      {"sliced", R"({"left": 3, "bottom": 2, "right": 4, "top": 1})", {3, 2, 4, 1}},
      {"too_wide", R"({"left": 5, "bottom": 1, "right": 5, "top": 1})", {}},
      {"negative", R"({"left": -1, "bottom": 1, "right": 1, "top": 1})", {}},
      {"missing_key", R"({"left": 1, "bottom": 1, "right": 1})", {}},
      {"not_json", "{left", {}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(window->SaveScreenshot((dir / (std::string(c.name) + ".png")).string()));
    // The side file sits beside the image under the same stem: sliced.png goes with
    // sliced.border.json.
    if (c.side) std::ofstream(dir / (std::string(c.name) + ".border.json")) << c.side;
  }
  ResourceComponent resources;
  resources.SetContentRoot(root);
  RegisterSpriteDecoder(resources);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const AssetPtr asset = resources.LoadAssetNow(std::string("Assets/GameMain/Sprites/") + c.name + ".png");
    const auto* sprite = dynamic_cast<const SpriteAsset*>(asset.get());
    // A side file that can not be used costs only the border; the sprite itself must still load.
    ASSERT_NE(sprite, nullptr);
    const eng::SpriteBorder& b = sprite->Sprite()->border;
    EXPECT_EQ(b.left, c.expected.left);
    EXPECT_EQ(b.bottom, c.expected.bottom);
    EXPECT_EQ(b.right, c.expected.right);
    EXPECT_EQ(b.top, c.expected.top);
  }
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace fw
