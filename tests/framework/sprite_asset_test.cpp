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
