// The small visual helpers: sizing by sprite aspect, the turning axis, the image-and-label row and
// the looping motions' response to being disabled.

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/TweenManager.h"
#include "game/ui_base/visual/ImageExtension.h"
#include "game/ui_base/visual/ImageTextCombine.h"
#include "game/ui_base/visual/MoveSelf.h"
#include "game/ui_base/visual/RotateSelf.h"

namespace ashgrave {
namespace {

// Only the rect is filled in, since the sizing depends on nothing but the sprite's width and
// height.
std::shared_ptr<eng::Sprite> SpriteOf(float w, float h) {
  auto sprite = std::make_shared<eng::Sprite>();
  sprite->rect = {0, 0, w, h};
  return sprite;
}

TEST(ImageExtensionTest, TheLongerSideTakesTheMaximumAndTheOtherKeepsTheAspect) {
  struct Case {
    float w, h, max;
    eng::Vector2 size;
  };
  // For 200x100 with a maximum of 100 the width is longer, so it becomes 100 and the height 100 *
  // 100 / 200 = 50. For 100x400 with 80 the height leads and the width becomes 20.
  const Case cases[] = {{64, 64, 100, {100, 100}}, {200, 100, 100, {100, 50}}, {100, 400, 80, {20, 80}}};
  eng::Scene scene;
  for (const Case& c : cases) {
    auto* image = scene.CreateObject("Icon", nullptr, true)->AddComponent<eng::Image>();
    auto sprite = SpriteOf(c.w, c.h);
    ImageExtension::SetSizeWithSprite(image, sprite, c.max);
    EXPECT_FLOAT_EQ(image->gameObject()->rectTransform()->rect().width, c.size.x) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(image->gameObject()->rectTransform()->rect().height, c.size.y) << c.w << "x" << c.h;
    EXPECT_EQ(image->sprite(), sprite);
  }
  ImageExtension::SetSizeWithSprite(nullptr, SpriteOf(1, 1), 10);  // nothing, no crash
}

TEST(RotateSelfTest, OnlyTheForwardAndBackAxesTurnAndAnUnknownAxisTurnsNothing) {
  eng::Scene scene;
  auto* rotate = scene.CreateObject("Spinner")->AddComponent<RotateSelf>();
  // Each pair is an axis number and its expected turn: 2 and 3 give a full turn in opposite
  // directions, the rest give none.
  const std::pair<int, float> cases[] = {{0, 0}, {2, 360}, {3, -360}, {4, 0}, {6, 0}, {-1, 0}};
  for (const auto& [axis, degrees] : cases) {
    rotate->axis = static_cast<Axis>(axis);
    EXPECT_FLOAT_EQ(rotate->TurnDegrees(), degrees) << axis;
  }
}

TEST(ImageTextCombineTest, ImagesAreCentredInARowAndIgnoredChildrenStayPut) {
  eng::Scene scene;
  eng::GameObject* row = scene.CreateObject("Row", nullptr, true);
  row->rectTransform()->set_sizeDelta({600, 100});
  auto add = [&](const char* name, float width, eng::Vector2 at) {
    eng::GameObject* child = scene.CreateObject(name, row, true);
    child->AddComponent<eng::Image>();
    child->rectTransform()->set_sizeDelta({width, 50});
    child->rectTransform()->set_anchoredPosition(at);
    return child->rectTransform();
  };
  eng::RectTransform* a = add("A", 100, {});
  // Placed off centre on both axes, so a layout that touched it would show in x or in y.
  eng::RectTransform* kept = add("IgnoreMe", 100, {300, 7});
  eng::RectTransform* b = add("B", 60, {});
  auto* combine = row->AddComponent<ImageTextCombine>();
  // Collect gathers the cells that Layout then places, so it has to run first.
  combine->Collect();
  combine->Layout();
  // 100 + 20 + 60 = 180 wide, from -90.
  EXPECT_FLOAT_EQ(a->anchoredPosition().x, -40);
  // A covers -90 to 10 with its centre at -40. After the gap of 20, B covers 30 to 90, so its
  // centre is 60.
  EXPECT_FLOAT_EQ(b->anchoredPosition().x, 60);
  EXPECT_FLOAT_EQ(kept->anchoredPosition().x, 300);
  EXPECT_FLOAT_EQ(kept->anchoredPosition().y, 7);
  // A hidden cell takes no room.
  a->gameObject()->SetActive(false);
  // Layout checks visibility itself, so no new Collect is needed: B alone is 60 wide, from -30 to
  // 30, centred on 0.
  combine->Layout();
  EXPECT_FLOAT_EQ(b->anchoredPosition().x, 0);
}

TEST(MoveSelfTest, DisablingAndEnablingKeepsTheRunningMotionUnlessTold) {
  eng::Scene scene;
  // MoveSelf is not handed this manager. The test creates it before StartMove and moves its time
  // on by hand.
  eng::TweenManager tweens;
  eng::GameObject* object = scene.CreateObject("Mover", nullptr, true);
  auto* move = object->AddComponent<MoveSelf>();
  move->target = {0, 50};
  move->StartMove();
  ASSERT_TRUE(move->Moving());
  tweens.Update(0.3f);
  const eng::Vector2 midway = object->rectTransform()->anchoredPosition();
  move->set_enabled(false);
  move->set_enabled(true);
  EXPECT_TRUE(move->Moving());
  // No tween update runs between the two readings, so y must match exactly. A restart on enabling
  // would have put it back.
  EXPECT_EQ(object->rectTransform()->anchoredPosition().y, midway.y) << "not put back to its start";
  // With this flag off, disabling the component ends the motion instead of letting it run on.
  move->runInDisable = false;
  move->set_enabled(false);
  EXPECT_FALSE(move->Moving());
}

}  // namespace
}  // namespace ashgrave
