/*
 * Checks the orthographic camera's mapping between screen, viewport and world points, how the main
 * camera is chosen, and how a camera is built from a JSON template. The mapping tests go in both
 * directions, so a mistake in one conversion cannot be hidden by its inverse. Screen y grows
 * downward while world y grows upward, which is why the expected y values fall as the screen ones
 * rise.
 */
#include "engine/Camera.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/Scene.h"
#include "engine/Template.h"

namespace eng {
namespace {

constexpr float kTol = 1e-3f;

void ExpectNear(Vector3 actual, Vector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, kTol);
  EXPECT_NEAR(actual.y, expected.y, kTol);
  EXPECT_NEAR(actual.z, expected.z, kTol);
}

// A camera at (3, -2) seeing 10 units high through a 540 x 960 viewport letterboxed 10 px right and
// 20 px down: half width 5 * 540 / 960 = 2.8125.
struct View {
  Scene scene;
  Camera* camera = nullptr;
  View() {
    GameObject* object = scene.CreateObject("Main Camera");
    object->transform()->set_position({3, -2, -10});
    camera = object->AddComponent<Camera>();
    // The orthographic size is left at its default, and the expected edges rely on that being 5:
    // the top is at -2 + 5 = 3 and the bottom at -2 - 5 = -7.
    camera->SetViewport({10, 20}, {540, 960});
  }
};

struct Corner {
  const char* name;
  Vector3 screen;
  Vector3 world;
};

TEST(Camera, MapsScreenCornersToTheEdgesOfTheView) {
  View view;
  // The last row is a quarter of the way in: 10 + 540 / 4 = 145 and 20 + 960 / 4 = 260 on screen,
  // 3 - 2.8125 / 2 and 3 - 10 / 4 = 0.5 in the world. The z of a point passes through unchanged,
  // as the centre row shows with 1.
  const Corner corners[] = {
      {"top left", {10, 20, 0}, {3 - 2.8125f, 3, 0}},
      {"bottom right", {550, 980, 0}, {3 + 2.8125f, -7, 0}},
      {"centre", {280, 500, 1}, {3, -2, 1}},
      {"quarter from the top left", {145, 260, 0}, {3 - 1.40625f, 0.5f, 0}},
  };
  for (const auto& c : corners) {
    SCOPED_TRACE(c.name);
    ExpectNear(view.camera->ScreenToWorldPoint(c.screen), c.world);
    ExpectNear(view.camera->WorldToScreenPoint(c.world), c.screen);
  }
  // Viewport points grow upward from the lower left.
  ExpectNear(view.camera->ViewportToWorldPoint({0, 0, 0}), {3 - 2.8125f, -7, 0});
  ExpectNear(view.camera->ViewportToWorldPoint({1, 1, 0}), {3 + 2.8125f, 3, 0});
}

TEST(Camera, ScreenToWorldToScreenComesBackAfterTheCameraMovesAndZooms) {
  View view;
  view.camera->transform()->set_position({-40, 12.5f, 0});
  view.camera->set_orthographicSize(9.6f);
  view.camera->SetViewport({0, 0}, {1080, 1920});
  EXPECT_NEAR(view.camera->aspect(), 0.5625f, 1e-6f);
  // The last point lies outside the 1080 x 1920 viewport: the mapping must extend past the edges
  // and not clamp.
  for (Vector3 screen : {Vector3{0, 0, 0}, Vector3{1079, 3, 0}, Vector3{333.5f, 1777, 2}, Vector3{-50, 2500, 0}})
    ExpectNear(view.camera->WorldToScreenPoint(view.camera->ScreenToWorldPoint(screen)), screen);
}

TEST(Camera, MainIsTheFirstEnabledCameraOnAnActiveObject) {
  Scene scene;
  // The main camera is looked up statically, so this also needs the cameras of earlier tests to be
  // gone with their scenes.
  EXPECT_EQ(Camera::main(), nullptr);
  GameObject* first = scene.CreateObject("first");
  Camera* a = first->AddComponent<Camera>();
  Camera* b = scene.CreateObject("second")->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), a);
  a->set_enabled(false);
  EXPECT_EQ(Camera::main(), b);
  a->set_enabled(true);
  first->SetActive(false);
  EXPECT_EQ(Camera::main(), b);
  // The first camera is still enabled, but its object is inactive, so no candidate is left.
  scene.DestroyImmediate(b->gameObject());
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST(Camera, IsBuiltFromTemplatesByName) {
  Scene scene;
  GameObject* object = Instantiate(scene, nlohmann::json::parse(R"({"name": "Cam", "components": [
      {"type": "Camera", "orthographicSize": 7.5, "backgroundColor": "#102030"}]})"));
  ASSERT_NE(object, nullptr);
  Camera* camera = object->GetComponent<Camera>();
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->orthographicSize(), 7.5f);
  EXPECT_EQ(camera->backgroundColor(), *Color::FromHex("#102030"));
  EXPECT_EQ(Camera::main(), camera);
}

}  // namespace
}  // namespace eng
