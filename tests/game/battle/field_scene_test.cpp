// The level scene: loading the field, fitting the camera, the hero and the monster template kept
// for the run.

#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/Sprite.h"
#include "engine/SpriteRenderer.h"
#include "game/battle/FieldFixture.h"

namespace ashgrave::testing_field {
namespace {

using FieldSceneTest = FieldFixture;

TEST_F(FieldSceneTest, TheFirstBattleLoadsBackgroundHeroAndTemplateAndLaterOnesOnlyTheBackground) {
  ASSERT_TRUE(LoadField("graveyard"));
  ASSERT_NE(Hero(), nullptr);
  EXPECT_FALSE(Hero()->gameObject()->activeSelf()) << "the hero waits hidden for the first wave";
  ASSERT_NE(Spawner().enemyTemplate, nullptr);
  Player* hero = Hero();

  Scene().Clear();
  EXPECT_EQ(Scene().floor->sprite, nullptr);
  // The second battle is ready in the frames its background takes, with the same hero.
  bool loaded = false;
  Scene().LoadLevelScene("volcano", [&loaded] { loaded = true; });
  EXPECT_FALSE(loaded) << "the background arrives on a later frame";
  EXPECT_TRUE(StepUntil([&] { return loaded; }, 5));
  EXPECT_EQ(Hero(), hero);
}

TEST_F(FieldSceneTest, EveryShippedBackgroundLoads) {
  for (const char* name : {"grassland", "graveyard", "swamp", "canyon", "volcano", "frostland", "ashwaste"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(LoadField(name));
    EXPECT_NE(Scene().floor->sprite, nullptr);
  }
}

TEST_F(FieldSceneTest, TheCameraShowsTheFloorsWidthWithItsBottomOnTheFloorsBottom) {
  eng::Camera& camera = *Scene().gameCamera;
  camera.SetViewport({0, 0}, {1080, 2340});
  // A floor 1080 pixels wide and 1920 high at 100 pixels a unit: 10.8 by 19.2 units.
  auto texture = std::make_shared<eng::Texture>(1080, 1920, std::vector<std::uint8_t>(1080 * 1920 * 4, 255));
  Scene().SetFloorSprite(eng::Sprite::FromTexture(texture));
  EXPECT_FLOAT_EQ(camera.orthographicSize(), 2340.0f / 1080.0f * 10.8f * 0.5f);  // 11.7
  const eng::Rect view = Scene().WorldRect();
  EXPECT_NEAR(view.yMin(), -9.6f, 1e-4f) << "the bottom of the view meets the bottom of the floor";
  EXPECT_NEAR(view.width, 10.8f, 1e-4f);
  EXPECT_NEAR(camera.transform()->position().z, -10, 1e-6f);
}

TEST_F(FieldSceneTest, ScrollingWaitsForTheBackgroundAndMovesByTheScreenScale) {
  const float y0 = Scene().transform()->position().y;
  Scene().MoveTo(500, true);
  EXPECT_EQ(Scene().transform()->position().y, y0) << "no floor yet: nothing moves";

  ASSERT_TRUE(LoadField());
  Scene().MoveTo(500, true);
  EXPECT_NEAR(Scene().transform()->position().y, y0 + Scene().ScreenScale() * 5, 1e-4f);
  Scene().MoveTo(0, false);
  Step(30);  // 0.35 s of scrolling and more
  EXPECT_NEAR(Scene().transform()->position().y, y0, 1e-4f);
}

}  // namespace
}  // namespace ashgrave::testing_field
