/*
 * Checks the cover effect, a blend of a visual towards a flat colour, by drawing real frames
 * offscreen and reading pixels back. The fixture builds a scene with a camera and a half-opaque
 * picture; a test sets the cover on a sprite or a skeleton, calls Draw, then samples fixed points
 * with At. One table of cases serves sprites and skeletons alike, so both must blend the same way.
 * Drawing needs an offscreen window of 1080 x 1920, the size the sampled positions are worked out
 * for.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/Camera.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "engine/SpriteRenderer.h"
#include "engine/Window.h"

namespace eng {
namespace {

TEST(Material, KeepsPropertiesByNameOrId) {
  const int cover = Material::PropertyToID("_Cover");
  EXPECT_EQ(Material::PropertyToID("_Cover"), cover);
  EXPECT_NE(Material::PropertyToID("_CoverColor"), cover);

  Material m;
  EXPECT_EQ(m.GetFloat(cover), 0) << "unset";
  EXPECT_EQ(m.GetColor("_CoverColor"), Color::White()) << "unset";
  m.SetFloat("_Cover", 0.7f);
  // Written through the id after the name, so the value read back by name shows that both reach
  // one slot.
  m.SetFloat(cover, 0.3f);
  m.SetColor("_CoverColor", {1, 0, 0, 1});
  EXPECT_FLOAT_EQ(m.GetFloat("_Cover"), 0.3f) << "the name and its id are one property";
  EXPECT_EQ(m.GetColor(Material::PropertyToID("_CoverColor")), (Color{1, 0, 0, 1}));
  EXPECT_EQ(m.GetFloat("_CoverColor"), 0) << "floats and colours are apart";
}

// A 100 x 100 picture, opaque red on its left half and clear on its right, one unit wide through a
// camera of 100 pixels a unit, over a blue background: it covers pixels 490..590 of the 1080 x 1920
// target around the centre.
constexpr int kOpaqueX = 515, kClearX = 565, kOutsideX = 700, kY = 960;

// The rows are alike, so it does not matter which way up the texture is drawn. The picture starts
// at pixel 490: x = 515 falls in column 25, which is opaque, and x = 565 in column 75, which is
// clear.
std::shared_ptr<Sprite> HalfRedPicture() {
  std::vector<std::uint8_t> px;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) px.insert(px.end(), {255, 0, 0, static_cast<std::uint8_t>(x < 50 ? 255 : 0)});
  return Sprite::FromTexture(std::make_shared<Texture>(100, 100, std::move(px)));
}

struct Rgb {
  int r, g, b;
};

class CoverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObject* eye = scene.CreateObject("Camera");
    auto* camera = eye->AddComponent<Camera>();
    // The view is 2 * 9.6 = 19.2 units high, and 1920 / 19.2 gives the 100 pixels a unit.
    camera->set_orthographicSize(9.6f);
    camera->set_backgroundColor({0, 0, 1, 1});
    eye->transform()->set_position({0, 0, -10});
    picture = HalfRedPicture();
    // Answers at once and only for the path "picture"; for another path `done` is not called. The
    // path must match the one MakeSkeleton writes into its rig.
    BatchedGraphic::SetSpriteLoader([this](const std::string& path, auto done) {
      if (path == "picture") done(picture);
    });
  }
  // The loader is static and captures this fixture, so it has to be taken out before the fixture
  // dies.
  void TearDown() override { BatchedGraphic::SetSpriteLoader(nullptr); }

  SpriteRenderer* MakeSprite() {
    auto* s = scene.CreateObject("Sprite")->AddComponent<SpriteRenderer>();
    s->sprite = picture;
    return s;
  }
  // A one-part rig whose part shows the picture, or without a sprite a plain red unit square.
  SkeletonAnimation* MakeSkeleton(bool textured) {
    auto* s = scene.CreateObject("Skeleton")->AddComponent<SkeletonAnimation>();
    auto rig = nlohmann::json::parse(R"({"bones": [{"name": "root"}],
        "parts": [{"name": "body", "bone": "root", "width": 1, "height": 1, "color": "#FF0000"}]})");
    // The part's own colour is the same red as the picture, so the opaque half looks alike with
    // and without a sprite.
    if (textured) rig["parts"][0]["sprite"] = "picture";
    s->SetSkeletonData(SkeletonData::Parse(rig));
    return s;
  }

  // Each call opens a new window and renderer, so nothing of an earlier frame shows through. The
  // pixels go to `rgba` and not to a return value because ASSERT macros need a void function.
  void Draw() {
    auto window = Window::OpenOffscreen(1080, 1920);
    ASSERT_NE(window, nullptr);
    Renderer renderer(scene, window.get());
    renderer.Draw();
    ASSERT_TRUE(window->ReadPixels(rgba).has_value());
  }
  Rgb At(int x, int y) const {
    // Four bytes a pixel, row after row: (515, 960) starts at (960 * 1080 + 515) * 4 = 4149260.
    // The alpha byte is left out of the result.
    const unsigned char* p = &rgba[(static_cast<size_t>(y) * 1080 + static_cast<size_t>(x)) * 4];
    return {p[0], p[1], p[2]};
  }
  static std::string Show(Rgb c) { return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b); }
  // Within two steps per channel: blending rounds.
  void ExpectNear(Rgb got, Rgb want, const char* where) const {
    EXPECT_TRUE(std::abs(got.r - want.r) <= 2 && std::abs(got.g - want.g) <= 2 && std::abs(got.b - want.b) <= 2)
        << where << ": got " << Show(got) << ", want " << Show(want);
  }

  Scene scene;
  std::shared_ptr<Sprite> picture;
  std::vector<unsigned char> rgba;
};

struct CoverCase {
  const char* what;
  float cover;
  Color coverColor;
  float alpha;  // of the visual's own colour
  Rgb opaque;   // where the picture is opaque
};

// The expected colours are what remains over the blue background. Half way from red to white is
// 255, 127.5, 127.5, rounded to 128. Green at alpha 0.5 over blue keeps half of each, giving 0,
// 128, 128.
const CoverCase kCoverCases[] = {
    {"no cover", 0, {0, 1, 0, 1}, 1, {255, 0, 0}},
    {"full cover is a flat silhouette", 1, {0, 1, 0, 1}, 1, {0, 255, 0}},
    {"half way", 0.5f, {1, 1, 1, 1}, 1, {255, 128, 128}},
    {"the cover colour's alpha is not used", 1, {0, 1, 0, 0.25f}, 1, {0, 255, 0}},
    {"strength above 1 counts as 1", 3, {0, 1, 0, 1}, 1, {0, 255, 0}},
    {"strength below 0 counts as 0", -1, {0, 1, 0, 1}, 1, {255, 0, 0}},
    {"a half-faded visual keeps its alpha under the cover", 1, {0, 1, 0, 1}, 0.5f, {0, 128, 128}},
};

TEST_F(CoverTest, ASpriteBlendsTowardsItsCoverColourWhereItIsOpaque) {
  SpriteRenderer* s = MakeSprite();
  for (const CoverCase& c : kCoverCases) {
    SCOPED_TRACE(c.what);
    s->material.SetFloat("_Cover", c.cover);
    s->material.SetColor("_CoverColor", c.coverColor);
    s->color = {1, 1, 1, c.alpha};
    Draw();
    ExpectNear(At(kOpaqueX, kY), c.opaque, "opaque");
    // The cover follows the picture's alpha: even at full strength the clear half must show the
    // background, not a green square.
    ExpectNear(At(kClearX, kY), {0, 0, 255}, "transparent");
    ExpectNear(At(kOutsideX, kY), {0, 0, 255}, "outside");
  }
}

TEST_F(CoverTest, ASkeletonPartBlendsTowardsItsCoverColour) {
  for (bool textured : {true, false}) {
    SCOPED_TRACE(textured ? "sprite part" : "plain part");
    SkeletonAnimation* s = MakeSkeleton(textured);
    for (const CoverCase& c : kCoverCases) {
      SCOPED_TRACE(c.what);
      s->material.SetFloat("_Cover", c.cover);
      s->material.SetColor("_CoverColor", c.coverColor);
      s->set_color({1, 1, 1, c.alpha});
      Draw();
      ExpectNear(At(kOpaqueX, kY), c.opaque, "opaque");
      // A plain part is opaque all over.
      ExpectNear(At(kClearX, kY), textured ? Rgb{0, 0, 255} : c.opaque, "right half");
      ExpectNear(At(kOutsideX, kY), {0, 0, 255}, "outside");
    }
    // The next skeleton stands at the same place, so this one must stop drawing before that is
    // sampled.
    s->gameObject()->SetActive(false);
  }
}

TEST_F(CoverTest, ACoverChangesOnlyTheVisualItIsSetOn) {
  SpriteRenderer* covered = MakeSprite();
  SpriteRenderer* plain = MakeSprite();
  // Two units left is 200 pixels, so this sprite covers 290..390 and is sampled at 315, again in
  // its opaque half.
  plain->transform()->set_position({-2, 0, 0});
  covered->material.SetFloat("_Cover", 1);
  covered->material.SetColor("_CoverColor", {0, 1, 0, 1});
  Draw();
  ExpectNear(At(kOpaqueX, kY), {0, 255, 0}, "covered");
  ExpectNear(At(kOpaqueX - 200, kY), {255, 0, 0}, "the other sprite of the same picture");
}

}  // namespace
}  // namespace eng
