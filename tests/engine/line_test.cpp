/*
 * Checks how a line component turns its two points into a band: the corners it produces, the
 * pixels it leaves and its behaviour inside a canvas. The tests share a fixture with one scene and
 * one camera. They read either corners, straight from the component and without a window, or
 * pixels from an offscreen frame. That frame is drawn on the first pixel read and then kept, so a
 * line must be fully set up before then.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/LineRenderer.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "engine/Window.h"

namespace eng {
namespace {

class LineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterWidgets();
    GameObject* eye = scene.CreateObject("Camera");
    // The orthographic size is half the visible height, so 19.2 units fill 1920 pixels.
    eye->AddComponent<Camera>()->set_orthographicSize(9.6f);  // 100 pixels a unit on 1080 x 1920
    eye->transform()->set_position({0, 0, -10});
  }
  LineRenderer& MakeLine(const char* name = "Line") { return *scene.CreateObject(name)->AddComponent<LineRenderer>(); }
  // The frame's RGB at a pixel.
  std::array<int, 3> Pixel(int x, int y) {
    if (rgba.empty()) {
      auto window = Window::OpenOffscreen(1080, 1920);
      // An ASSERT can't be used in a function that returns a value, so the failure is recorded
      // here and the next line leaves by hand.
      EXPECT_NE(window, nullptr);
      if (!window) return {};
      Renderer renderer(scene, window.get());
      renderer.Draw();
      window->ReadPixels(rgba);
    }
    // Four bytes a pixel in rows of 1080: pixel (540, 960) starts at (960 * 1080 + 540) * 4 =
    // 4149360.
    const size_t i = (static_cast<size_t>(y) * 1080 + static_cast<size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
  }
  // The band's corners in world space.
  static std::vector<Vector2> WorldCorners(LineRenderer& line) {
    std::vector<MeshBatch> batches;
    // The batches hold positions local to the line's object, so each is carried into world space
    // before the two modes can be compared.
    line.PopulateBatches(batches);
    std::vector<Vector2> out;
    for (const auto& b : batches)
      for (const auto& v : b.mesh.vertices) out.push_back(line.transform()->TransformPoint(Vector3(v.position)).xy());
    return out;
  }

  Scene scene;
  std::vector<unsigned char> rgba;
};

TEST_F(LineTest, DrawsABandBetweenItsPointsWithTheColourRunningAlongIt) {
  LineRenderer& line = MakeLine();
  line.SetPositions({-2, 0, 0}, {2, 0, 0});
  line.width = 0.5f;
  line.startColor = {1, 0, 0, 1};
  line.endColor = {0, 0, 1, 1};
  // Pixels: x 340..740, y 935..985.
  const auto nearStart = Pixel(345, 960);
  // Five pixels into a band of 400 the blend has barely begun: red is about 252 and blue about 3.
  EXPECT_GT(nearStart[0], 240);
  EXPECT_LT(nearStart[2], 15);
  const auto middle = Pixel(540, 960);
  EXPECT_NEAR(middle[0], 128, 10);
  EXPECT_NEAR(middle[2], 128, 10);
  EXPECT_GT(Pixel(735, 960)[2], 240);
  EXPECT_GT(Pixel(540, 938)[2], 0) << "inside the band's width";
  EXPECT_EQ(Pixel(540, 930), (std::array<int, 3>{0, 0, 0})) << "outside its width";
  EXPECT_EQ(Pixel(330, 960), (std::array<int, 3>{0, 0, 0})) << "before its start";
  EXPECT_EQ(Pixel(750, 960), (std::array<int, 3>{0, 0, 0})) << "past its end";
}

TEST_F(LineTest, WorldPointsIgnoreTheObjectAndLocalPointsFollowIt) {
  for (bool world : {true, false}) {
    SCOPED_TRACE(world ? "world" : "local");
    LineRenderer& line = MakeLine();
    line.useWorldSpace = world;
    line.width = 0.2f;
    line.SetPositions({0, 0, 0}, {0, 2, 0});
    line.transform()->set_position({3, 1, 0});
    line.transform()->set_localRotation(90);
    const auto corners = WorldCorners(line);
    ASSERT_EQ(corners.size(), 4u);
    // The corners come in pairs, two at the start and two at the end, so the middle of a pair is
    // the point the line was given.
    const Vector2 start = (corners[0] + corners[1]) * 0.5f;
    const Vector2 end = (corners[2] + corners[3]) * 0.5f;
    const Vector2 wantStart = world ? Vector2{0, 0} : Vector2{3, 1};
    // The local end (0, 2) turned by 90 degrees is (-2, 0); moved by (3, 1) it lands on (1, 1).
    const Vector2 wantEnd = world ? Vector2{0, 2} : Vector2{1, 1};  // turned a quarter to the left
    EXPECT_NEAR(start.x, wantStart.x, 1e-4f);
    EXPECT_NEAR(start.y, wantStart.y, 1e-4f);
    EXPECT_NEAR(end.x, wantEnd.x, 1e-4f);
    EXPECT_NEAR(end.y, wantEnd.y, 1e-4f);
    EXPECT_NEAR(Vector2::Distance(corners[0], corners[1]), 0.2f, 1e-4f) << "the width";
  }
}

TEST_F(LineTest, NothingIsDrawnForAPointLineOrNoWidthAndBadIndicesAreIgnored) {
  LineRenderer& line = MakeLine();
  // Two equal points give no direction to lay the width across.
  line.SetPositions({1, 1, 0}, {1, 1, 0});
  EXPECT_TRUE(WorldCorners(line).empty());
  // Gives the line a length again, so that the zero width alone accounts for the next empty
  // result.
  line.SetPosition(1, {2, 1, 0});
  line.width = 0;
  EXPECT_TRUE(WorldCorners(line).empty());
  int errors = 0;
  const int token = log::AddListener([&](LogLevel level, std::string_view) { errors += level == LogLevel::Error; });
  // The line has two points, so index 2 is the first one out of range. It must log one error and
  // leave the existing points alone.
  line.SetPosition(2, {9, 9, 9});
  // The listener refers to a local counter and must go before the test ends. Removing it here also
  // keeps the out-of-range read below out of the count.
  log::RemoveListener(token);
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(line.GetPosition(1), (Vector3{2, 1, 0}));
  EXPECT_EQ(line.GetPosition(2), Vector3::Zero());
}

TEST_F(LineTest, ATemplateLineInsideACanvasDrawsInReferenceUnits) {
  GameObject* form = Instantiate(scene, nlohmann::json::parse(R"({"name": "Form", "rect": {},
      "components": [{"type": "Canvas"}],
      "children": [{"name": "Hint", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0]},
        "components": [{"type": "LineRenderer", "width": 20, "startColor": "#00FF00", "endColor": "#00FF00",
                        "positions": [[-400, -660, 0], [400, -660, 0]], "sortingOrder": 2}]}]})"));
  ASSERT_NE(form, nullptr);
  auto* line = form->GetComponentInChildren<LineRenderer>();
  ASSERT_NE(line, nullptr);
  EXPECT_TRUE(line->useWorldSpace);
  EXPECT_EQ(line->sortingOrder, 2);
  EXPECT_EQ(line->GetPosition(1), (Vector3{400, -660, 0}));
  // Canvas world units to pixels of the full-size target (one pixel a reference unit, y down).
  const Canvas* canvas = form->GetComponent<Canvas>();
  // Reference y runs up and pixel y runs down, hence 1920 - y. Answers the green channel alone.
  auto green = [&](Vector2 world) {
    const Vector2 ref = canvas->WorldToReference(world);
    return Pixel(static_cast<int>(ref.x), static_cast<int>(1920 - ref.y))[1];
  };
  EXPECT_EQ(green({0, -660}), 255);
  // A width of 20 reaches 10 to each side of y = -660: -655 is inside and -645 is outside.
  EXPECT_EQ(green({-390, -655}), 255);
  EXPECT_EQ(green({0, -645}), 0) << "outside its width";
  EXPECT_EQ(green({420, -660}), 0) << "past its end";
}

}  // namespace
}  // namespace eng
