/*
 * Checks how a RectTransform turns anchors, pivot, anchored position and size delta into a rect, a
 * local position and corner offsets, and how writes through offsets or world position lead back to
 * the anchored values. A shared canvas fixture supplies the parent rect, and a table of anchor
 * layouts is run through it in both directions. The remaining tests change one thing at a time on
 * a live hierarchy, so their later expectations build on the values set earlier in the same test.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "engine/Scene.h"

namespace eng {
namespace {

// Between 1024 and 2048 neighbouring floats lie about 1.2e-4 apart, so for coordinates that large
// this tolerance accepts only an exact match.
constexpr float kTol = 1e-4f;

void ExpectNear(Vector2 actual, Vector2 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, kTol) << what;
  EXPECT_NEAR(actual.y, expected.y, kTol) << what;
}

void ExpectRect(const Rect& actual, const Rect& expected) {
  EXPECT_NEAR(actual.x, expected.x, kTol);
  EXPECT_NEAR(actual.y, expected.y, kTol);
  EXPECT_NEAR(actual.width, expected.width, kTol);
  EXPECT_NEAR(actual.height, expected.height, kTol);
}

// A 1080 x 1920 canvas with its pivot in the middle: its rect runs from (-540, -960) to (540, 960).
struct Canvas {
  Scene scene;
  RectTransform* root = nullptr;
  Canvas() {
    root = scene.CreateObject("Canvas", nullptr, true)->rectTransform();
    root->set_sizeDelta({1080, 1920});
  }
  RectTransform* Child(Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 anchored, Vector2 size,
                       RectTransform* parent = nullptr) {
    RectTransform* rt = scene.CreateObject("child", (parent ? parent : root)->gameObject(), true)->rectTransform();
    rt->set_anchorMin(anchorMin);
    rt->set_anchorMax(anchorMax);
    rt->set_pivot(pivot);
    rt->set_anchoredPosition(anchored);
    rt->set_sizeDelta(size);
    return rt;
  }
};

// The table fills this by position, so field order matters: five inputs, then the expected
// results. The rect is relative to the pivot, localPosition is measured from the parent's pivot,
// and each offset runs from its anchor corner to the matching rect corner. In the bottom edge case
// the width is 1080 - 100 = 980, and offsetMin.x is 0 - 0.5 * -100 = 50.
struct AnchorCase {
  const char* name;
  Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  Rect rect;
  Vector2 localPosition, offsetMin, offsetMax;
};

const AnchorCase kAnchors[] = {
    {"point anchor in the middle",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {10, 20},
     {100, 50},
     {-50, -25, 100, 50},
     {10, 20},
     {-40, -5},
     {60, 45}},
    {"point anchor at the top right corner, pivot there too",
     {1, 1},
     {1, 1},
     {1, 1},
     {-10, -10},
     {200, 100},
     {-200, -100, 200, 100},
     {530, 950},
     {-210, -110},
     {-10, -10}},
    {"stretched both ways with a margin",
     {0, 0},
     {1, 1},
     {0.5f, 0.5f},
     {0, 0},
     {-20, -40},
     {-530, -940, 1060, 1880},
     {0, 0},
     {10, 20},
     {-10, -20}},
    {"stretched along the bottom edge",
     {0, 0},
     {1, 0},
     {0.5f, 0},
     {0, 30},
     {-100, 80},
     {-490, 0, 980, 80},
     {0, -930},
     {50, 30},
     {-50, 110}},
    {"stretched along the left edge, pivot off centre",
     {0, 0.25f},
     {0, 0.75f},
     {0, 0.25f},
     {5, 0},
     {300, 0},
     {0, -240, 300, 960},
     {-535, -240},
     {5, 0},
     {305, 0}},
};

class Anchors : public testing::TestWithParam<AnchorCase> {};

TEST_P(Anchors, RectPositionAndOffsets) {
  const AnchorCase& c = GetParam();
  Canvas canvas;
  RectTransform* rt = canvas.Child(c.anchorMin, c.anchorMax, c.pivot, c.anchoredPosition, c.sizeDelta);
  ExpectRect(rt->rect(), c.rect);
  ExpectNear(rt->localPosition().xy(), c.localPosition, "local position");
  ExpectNear(rt->offsetMin(), c.offsetMin, "offsetMin");
  ExpectNear(rt->offsetMax(), c.offsetMax, "offsetMax");

  // Writing the offsets back into a fresh rect gives the same placement.
  RectTransform* copy = canvas.Child(c.anchorMin, c.anchorMax, c.pivot, {7, -3}, {11, 13});
  // The copy starts from an unrelated position and size, so a match can only come from the two
  // offset writes. In the first case they give a size delta of 60 - (-40) = 100 across and an
  // anchored x halfway between, 10.
  copy->set_offsetMin(c.offsetMin);
  copy->set_offsetMax(c.offsetMax);
  ExpectRect(copy->rect(), c.rect);
  ExpectNear(copy->anchoredPosition(), c.anchoredPosition, "anchored position from offsets");
  ExpectNear(copy->sizeDelta(), c.sizeDelta, "size delta from offsets");
}

// GoogleTest wants unique, alphanumeric test names, so spaces and commas are dropped; two cases
// differing only in those would collide.
INSTANTIATE_TEST_SUITE_P(Cases, Anchors, testing::ValuesIn(kAnchors), [](const auto& info) {
  std::string name;
  for (const char* p = info.param.name; *p; ++p)
    if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
  return name;
});

TEST(RectTransform, SettingOneOffsetKeepsTheOppositeCorner) {
  Canvas canvas;
  RectTransform* rt = canvas.Child({0, 0}, {1, 1}, {0.3f, 0.8f}, {4, 6}, {-50, -60});
  // Starts at (4 + 0.7 * -50, 6 + 0.2 * -60) = (-31, -6); the off-centre pivot means position and
  // size must both change to hold this corner.
  const Vector2 upperRight = rt->offsetMax();
  rt->set_offsetMin({25, 35});
  ExpectNear(rt->offsetMin(), {25, 35}, "moved corner");
  ExpectNear(rt->offsetMax(), upperRight, "kept corner");
  const Vector2 lowerLeft = rt->offsetMin();
  rt->set_offsetMax({-5, -15});
  ExpectNear(rt->offsetMin(), lowerLeft, "kept corner");
  ExpectRect(rt->rect(), {-0.3f * 1050, -0.8f * 1870, 1080 - 25 - 5, 1920 - 35 - 15});
}

TEST(RectTransform, ChildRectsFollowTheirParentsSize) {
  Canvas canvas;
  RectTransform* panel = canvas.Child({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-80, -80});
  // The panel is 1000 x 1840, so its top edge, where the bar's pivot sits, is at 920.
  RectTransform* bar = canvas.Child({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 120}, panel);
  ExpectRect(bar->rect(), {-500, -120, 1000, 120});
  ExpectNear(bar->localPosition().xy(), {0, 920}, "top of the panel");

  canvas.root->set_sizeDelta({1080, 2400});
  ExpectNear(bar->localPosition().xy(), {0, 1160}, "moves with a taller canvas");
  EXPECT_NEAR(bar->rect().width, 1000, kTol);

  // The horizontal anchors span the panel's 1000 units, so a width of 400 is stored as -600; the
  // vertical anchors coincide, so the height is stored as it is.
  bar->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 400);
  bar->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 50);
  ExpectRect(bar->rect(), {-200, -50, 400, 50});
  ExpectNear(bar->sizeDelta(), {-600, 50}, "size delta against stretched anchors");
}

TEST(RectTransform, WorldPositionAgreesWithTheTransformChain) {
  Canvas canvas;
  canvas.root->set_pivot({0, 0});  // the canvas from (0, 0) to (1080, 1920) in world units
  RectTransform* corner = canvas.Child({1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 100});
  EXPECT_NEAR(corner->position().x, 1070, kTol);
  EXPECT_NEAR(corner->position().y, 1900, kTol);
  // With the pivot at the top right, the rect's max is (0, 0) locally and must land on the
  // position itself.
  const Vector3 topRight = corner->TransformPoint(Vector3(corner->rect().max()));
  EXPECT_NEAR(topRight.x, 1070, kTol);
  EXPECT_NEAR(topRight.y, 1900, kTol);

  corner->set_position({500, 500, 0});
  ExpectNear(corner->anchoredPosition(), {500 - 1080, 500 - 1920}, "placed through world position");
  corner->set_localScale({2, 2, 1});
  // Scaling works about the pivot: 500 - 2 * 100 = 300.
  const Vector3 lowerLeft = corner->TransformPoint(Vector3(corner->rect().min()));
  EXPECT_NEAR(lowerLeft.x, 300, kTol);
  EXPECT_NEAR(lowerLeft.y, 300, kTol);
}

TEST(RectTransform, AUiObjectUnderAWorldObjectPlacesAgainstAnEmptyRect) {
  Scene scene;
  GameObject* world = scene.CreateObject("World");
  world->transform()->set_localPosition({5, 5, 0});
  RectTransform* rt = scene.CreateObject("Label", world, true)->rectTransform();
  // Stretched anchors add nothing here because the parent has no rect, so the size delta is the
  // whole size and the position is 5 + 1, 5 + 2.
  rt->set_anchorMin({0, 0});
  rt->set_anchorMax({1, 1});
  rt->set_sizeDelta({40, 10});
  rt->set_anchoredPosition({1, 2});
  ExpectRect(rt->rect(), {-20, -5, 40, 10});
  ExpectNear(rt->position().xy(), {6, 7}, "world position");
}

}  // namespace
}  // namespace eng
