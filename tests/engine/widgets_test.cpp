/*
 * Exercises the UI widgets from JSON template to pixel. Templates become objects in the fixture's
 * scene, and the tests then read back properties, meshes, draw order, raycast hits or pixels of an
 * offscreen frame. The two mesh tests for images and gradients skip the template, create their
 * objects directly and look at the vertices. The scene belongs to the fixture, so each test starts
 * with a new one, while the sprite resolver is set on the Image class and has to be cleared by the
 * test that sets it.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/Canvas.h"
#include "engine/ClassRegistry.h"
#include "engine/Graphic.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Template.h"
#include "engine/Window.h"

namespace eng {
namespace {

class WidgetsTest : public ::testing::Test {
 protected:
  // Templates refer to components by type name, so the names have to be registered before Build
  // instantiates anything.
  void SetUp() override { RegisterWidgets(); }
  GameObject* Build(const char* text) { return Instantiate(scene, nlohmann::json::parse(text)); }
  // The path is relative to root and its parts are joined by slashes. A path that leads nowhere
  // gives null instead of a crash, which is why several callers assert the result before using it.
  template <class T>
  T* Get(GameObject* root, const char* path) {
    Transform* t = root->transform()->Find(path);
    return t ? t->gameObject()->GetComponent<T>() : nullptr;
  }
  // The colour of one pixel of an offscreen frame of the reference size.
  std::array<int, 4> PixelAt(int x, int y) {
    // The window has the size of the reference area, so one reference unit covers one pixel and
    // layout positions can be used as pixel positions.
    auto window = Window::OpenOffscreen(1080, 1920);
    Renderer renderer(scene, window.get());
    renderer.Draw();
    std::vector<unsigned char> rgba;
    window->ReadPixels(rgba);
    // Pixels lie row after row, four bytes each. For (540, 960) the offset is (960 * 1080 + 540) *
    // 4 = 4149360. The callers sample at half height, where it makes no difference whether rows
    // run up or down.
    const unsigned char* p = &rgba[(static_cast<size_t>(y) * 1080 + static_cast<size_t>(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
  Scene scene;
};

TEST_F(WidgetsTest, TemplatesNameTheWidgetsAndSetTheirProperties) {
  // Checked before anything is built, so that a missing registration is reported by its name.
  for (const char* name : {"Canvas", "CanvasGroup", "Image", "Label", "Gradient", "MeshGraphic", "SpriteRenderer"})
    EXPECT_TRUE(ClassRegistry<Component>::Has(name)) << name;
  // The values are chosen to be told apart from likely defaults, so a property the template reader
  // skips shows up below. The Chinese text also checks that UTF-8 passes through unchanged.
  GameObject* root = Build(R"({"name": "Form", "rect": {"sizeDelta": [10, 10]},
    "components": [{"type": "Canvas", "sortingOrder": 3}, {"type": "CanvasGroup", "alpha": 0.5, "interactable": false}],
    "children": [
      {"name": "Bar", "rect": {}, "components": [{"type": "Image", "color": "#00FF0080", "imageType": "Filled",
        "fillMethod": "Radial360", "fillAmount": 0.25, "fillOrigin": 2, "fillClockwise": false, "preserveAspect": true,
        "sprite": "Assets/GameMain/UI/bar.png", "raycastTarget": false, "gray": 1}]},
      {"name": "Text", "rect": {}, "components": [{"type": "Label", "text": "你好", "fontSize": 48, "alignment": "LowerRight",
        "wrap": false, "richText": false, "lineSpacing": 1.5, "fontStyle": "Bold"}]}
    ]})");
  ASSERT_NE(root, nullptr);
  auto* canvas = root->GetComponent<Canvas>();
  EXPECT_EQ(canvas->sortingOrder, 3);
  // The template asks for a size of 10 by 10, but the Canvas on the root overrides it with the
  // reference size.
  EXPECT_EQ(root->rectTransform()->rect().size(), kReferenceSize) << "a root canvas is the reference area";
  EXPECT_FLOAT_EQ(root->GetComponent<CanvasGroup>()->alpha, 0.5f);
  EXPECT_FALSE(root->GetComponent<CanvasGroup>()->interactable);

  auto* bar = Get<Image>(root, "Bar");
  ASSERT_NE(bar, nullptr);
  // Eight hex digits carry alpha last: 0x80 is 128, so alpha is 128 / 255, about 0.5.
  EXPECT_EQ(bar->color(), (Color{0, 1, 0, 128 / 255.0f}));
  EXPECT_EQ(bar->type, Image::Type::Filled);
  EXPECT_EQ(bar->fillMethod, Image::FillMethod::Radial360);
  EXPECT_FLOAT_EQ(bar->fillAmount, 0.25f);
  EXPECT_EQ(bar->fillOrigin, 2);
  EXPECT_FALSE(bar->fillClockwise);
  EXPECT_TRUE(bar->preserveAspect);
  EXPECT_FALSE(bar->raycastTarget());
  EXPECT_EQ(bar->spritePath(), "Assets/GameMain/UI/bar.png");
  EXPECT_FLOAT_EQ(bar->gray(), 1);

  auto* text = Get<Label>(root, "Text");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text(), "你好");
  EXPECT_EQ(text->fontSize(), 48);
  // The single alignment string "LowerRight" is split into a horizontal and a vertical part.
  EXPECT_EQ(text->horizontalAlign(), HorizontalAlign::Right);
  EXPECT_EQ(text->verticalAlign(), VerticalAlign::Bottom);
  EXPECT_FALSE(text->wrap());
  EXPECT_FALSE(text->richText());
  EXPECT_FLOAT_EQ(text->lineSpacing(), 1.5f);
  EXPECT_TRUE(text->bold());
}

// Each request gets a number, and a completion is accepted only while its number is still the
// current one. This keeps a slow, outdated load from replacing a newer sprite.
TEST_F(WidgetsTest, SpriteRequestsLetTheNewestWinAndTheResolverSeesPaths) {
  std::vector<std::pair<Image*, std::string>> asked;
  // The resolver holds a reference to the local list and is shared by all images, so it must be
  // cleared before this test returns. It stays set during Build because that is when the
  // template's sprite path is resolved.
  Image::SetSpriteResolver([&](Image& image, const std::string& path) { asked.emplace_back(&image, path); });
  GameObject* root = Build(R"({"name": "I", "rect": {}, "components": [{"type": "Image", "sprite": "a.png"}]})");
  Image::SetSpriteResolver(nullptr);
  auto* image = root->GetComponent<Image>();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].first, image);
  EXPECT_EQ(asked[0].second, "a.png");

  // Only the identity of the two sprites matters here, so the textures carry no pixel data.
  auto first = Sprite::FromTexture(std::make_shared<Texture>(4, 4, std::vector<std::uint8_t>{}));
  auto second = Sprite::FromTexture(std::make_shared<Texture>(8, 8, std::vector<std::uint8_t>{}));
  const int old = image->BeginSpriteRequest();
  const int latest = image->BeginSpriteRequest();
  // The newer request is answered first on purpose. The older answer then arrives late, is
  // refused, and leaves the second sprite in place.
  EXPECT_TRUE(image->CompleteSpriteRequest(latest, second));
  EXPECT_FALSE(image->CompleteSpriteRequest(old, first)) << "a late answer to an older request";
  EXPECT_EQ(image->sprite(), second);
  // A sprite set directly wins over a request still under way.
  const int pending = image->BeginSpriteRequest();
  // Setting a sprite by hand also makes the pending request outdated, so its later completion
  // returns false and changes nothing.
  image->set_sprite(first);
  EXPECT_FALSE(image->CompleteSpriteRequest(pending, second));
  EXPECT_EQ(image->sprite(), first);
}

// Grey is stored in the material, and materials can be shared between images. SetGray therefore
// gives the image a copy of its own before writing, which is checked on the objects and then on
// rendered pixels.
TEST_F(WidgetsTest, GreyOnOneImageLeavesAnotherSharingItsSpriteAlone) {
  std::vector<std::uint8_t> red;
  // Sixteen opaque red pixels of four bytes fill the 4 x 4 texture.
  for (int i = 0; i < 16; ++i) red.insert(red.end(), {255, 0, 0, 255});
  auto sprite = Sprite::FromTexture(std::make_shared<Texture>(4, 4, red));
  GameObject* root = Build(R"({"name": "Form", "rect": {}, "components": [{"type": "Canvas"}], "children": [
      {"name": "A", "rect": {"anchoredPosition": [-200, 0], "sizeDelta": [100, 100]}, "components": [{"type": "Image"}]},
      {"name": "B", "rect": {"anchoredPosition": [200, 0], "sizeDelta": [100, 100]}, "components": [{"type": "Image"}]}]})");
  auto* a = Get<Image>(root, "A");
  auto* b = Get<Image>(root, "B");
  a->set_sprite(sprite);
  b->set_sprite(sprite);
  // Both images point at this one material, the situation in which writing grey in place would
  // also turn B grey.
  auto shared = std::make_shared<ImageMaterial>();
  a->set_material(shared);
  b->set_material(shared);

  a->SetGray(1);
  EXPECT_FLOAT_EQ(a->gray(), 1);
  EXPECT_FLOAT_EQ(b->gray(), 0);
  EXPECT_FLOAT_EQ(shared->gray, 0) << "the shared material is copied, not changed";
  EXPECT_NE(a->material(), b->material());
  // After the first SetGray the image already owns its material, so the second call must write to
  // that same object and not copy again.
  const auto mine = a->material();
  a->SetGray(0.5f);
  EXPECT_EQ(a->material(), mine) << "an image's own copy is reused";

  // Back to full grey, since the reuse check above left it at a half.
  a->SetGray(1);
  // The images sit 200 units left and right of the centre and are 100 wide, so these two points
  // are the middles of A and B.
  const auto greyPixel = PixelAt(540 - 200, 960);
  const auto redPixel = PixelAt(540 + 200, 960);
  EXPECT_EQ(greyPixel[0], greyPixel[1]) << "grey: no hue left";
  EXPECT_EQ(greyPixel[1], greyPixel[2]);
  // With the common luma weight for red, 0.299 * 255 is about 76. The tolerance leaves room for
  // rounding and slightly different weights.
  EXPECT_NEAR(greyPixel[0], 76, 2) << "the luminance of red";
  EXPECT_EQ(redPixel, (std::array<int, 4>{255, 0, 0, 255}));
}

// Alpha is the product of the groups from the object upwards: 0.5 * 0.5 = 0.25 for Dot. Own sets
// ignoreParentGroups, so the walk ends at its own group and gives 0.8.
TEST_F(WidgetsTest, CanvasGroupsMultiplyAlphaAndGateRaycasts) {
  GameObject* root =
      Build(R"({"name": "Form", "rect": {}, "components": [{"type": "Canvas"}, {"type": "CanvasGroup", "alpha": 0.5}],
    "children": [{"name": "Panel", "rect": {"sizeDelta": [400, 400]}, "components": [{"type": "CanvasGroup", "alpha": 0.5}],
      "children": [{"name": "Dot", "rect": {"sizeDelta": [100, 100]}, "components": [{"type": "Image", "color": "#FFFFFF"}]},
                   {"name": "Own", "rect": {"anchoredPosition": [150, 0], "sizeDelta": [50, 50]},
                    "components": [{"type": "CanvasGroup", "alpha": 0.8, "ignoreParentGroups": true}, {"type": "Image"}]}]}]})");
  GameObject* dot = root->transform()->Find("Panel/Dot")->gameObject();
  GameObject* own = root->transform()->Find("Panel/Own")->gameObject();
  EXPECT_FLOAT_EQ(CanvasGroup::AlphaOf(dot), 0.25f);
  EXPECT_FLOAT_EQ(CanvasGroup::AlphaOf(own), 0.8f);

  std::vector<std::pair<std::string, float>> drawn;
  // Checks that the drawing walk hands out the same combined alpha as AlphaOf, and visits siblings
  // in template order.
  Renderer::ForEachGraphic(scene,
                           [&](Graphic& g, Canvas&, float alpha, const Rect*) { drawn.emplace_back(g.name(), alpha); });
  EXPECT_EQ(drawn, (std::vector<std::pair<std::string, float>>{{"Dot", 0.25f}, {"Own", 0.8f}}));
  // White at alpha 0.25 over black gives 0.25 * 255 = 63.75, hence 64 with one step of tolerance.
  // Own lies 125 to 175 units to the right and does not touch this pixel.
  EXPECT_NEAR(PixelAt(540, 960)[0], 64, 1) << "white at a quarter over black";

  auto* image = dot->GetComponent<Image>();
  // Raycast takes a world point, so the middle of the reference area is converted first.
  const Vector2 centre = root->GetComponent<Canvas>()->ReferenceToWorld({540, 960});
  EXPECT_TRUE(image->Raycast(centre));
  // Dot is 100 wide and reaches 50 units from its centre, so an offset of 60 misses it.
  EXPECT_FALSE(image->Raycast(centre + Vector2{60, 0})) << "outside its rect";
  // The flag is cleared on the parent Panel, not on Dot, to show that an ancestor group can stop
  // the hit. Interactability is a separate flag and stays true.
  root->transform()->Find("Panel")->gameObject()->GetComponent<CanvasGroup>()->blocksRaycasts = false;
  EXPECT_FALSE(image->Raycast(centre)) << "a group that lets rays through";
  EXPECT_TRUE(CanvasGroup::InteractableOf(dot));
}

// Hits come back from front to back: higher sorting order first, then later siblings before
// earlier ones within a canvas.
TEST_F(WidgetsTest, RaycastsFindTheTopMostHitsFirst) {
  // All children are centred and overlap. Glass and Ghost's child lie over Card but must never be
  // reported, the first because it is no raycast target, the second because its parent group lets
  // rays through.
  Build(R"({"name": "Low", "rect": {}, "components": [{"type": "Canvas"}], "children": [
    {"name": "Back", "rect": {"sizeDelta": [1080, 1920]}, "components": [{"type": "Image"}]},
    {"name": "Glass", "rect": {"sizeDelta": [500, 500]}, "components": [{"type": "Image", "raycastTarget": false}]},
    {"name": "Card", "rect": {"sizeDelta": [400, 400]}, "components": [{"type": "Image"}]},
    {"name": "Ghost", "rect": {"sizeDelta": [300, 300]}, "components": [{"type": "CanvasGroup", "blocksRaycasts": false}],
     "children": [{"name": "Inside", "rect": {"sizeDelta": [300, 300]}, "components": [{"type": "Image"}]}]},
    {"name": "Wedge", "rect": {"sizeDelta": [200, 200]}, "components": [{"type": "MeshGraphic",
      "vertices": [[-100, -100], [100, -100], [-100, 100]], "triangles": [0, 1, 2]}]}]})");
  Build(R"({"name": "High", "rect": {}, "components": [{"type": "Canvas", "sortingOrder": 1}], "children": [
    {"name": "Corner", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [100, 100]},
     "components": [{"type": "Image"}]}]})");
  // Turns the hits into names, keeping their order, so that a failure prints something readable.
  auto names = [&](Vector2 ref) {
    std::vector<std::string> out;
    for (Graphic* g : Renderer::RaycastAll(scene, ref)) out.push_back(g->name());
    return out;
  };
  using Names = std::vector<std::string>;
  // The wedge's long edge is the line x + y = 0 around its centre. (-50, -50) lies on the filled
  // side, (50, 50) on the empty side, though both are inside its 200 x 200 rect.
  EXPECT_EQ(names({540 - 50, 960 - 50}), (Names{"Wedge", "Card", "Back"})) << "on the wedge's triangle";
  EXPECT_EQ(names({540 + 50, 960 + 50}), (Names{"Card", "Back"})) << "beside the triangle, in its rect";
  EXPECT_EQ(names({50, 50}), (Names{"Corner", "Back"})) << "the higher canvas first";
  // The reference area is 1080 wide, so x = 2000 is off every graphic and the list is empty.
  EXPECT_EQ(names({2000, 50}), Names{});
}

// The hit test of a MeshGraphic uses its triangles, not its rect, and works in the object's own
// space, so rotation counts.
TEST_F(WidgetsTest, MeshGraphicsHitOnlyTheirTriangles) {
  GameObject* root = Build(R"({"name": "Form", "rect": {}, "components": [{"type": "Canvas"}], "children": [
    {"name": "Tri", "rect": {"sizeDelta": [200, 200]}, "components": [{"type": "MeshGraphic",
      "vertices": [[-100, -100], [100, -100], [-100, 100]], "colors": ["#FF0000", "#00FF00", "#0000FF"],
      "triangles": [0, 1, 2, 0, 1, 7]}]}]})");
  auto* mesh = Get<MeshGraphic>(root, "Tri");
  ASSERT_NE(mesh, nullptr);
  // The second triangle names vertex 7 while only 0 to 2 exist. It is dropped as a whole, leaving
  // the three indices of the first.
  EXPECT_EQ(mesh->triangles().size(), 3u) << "the triangle with a bad index is dropped";
  EXPECT_TRUE(mesh->RaycastContains({-50, -50}));
  EXPECT_FALSE(mesh->RaycastContains({50, 50})) << "inside the rect, outside the triangle";
  // Half a turn about the centre maps the point (50, 50) to (-50, -50) in the mesh's own space,
  // which is inside the triangle.
  root->transform()->Find("Tri")->set_localRotation(180);
  EXPECT_TRUE(mesh->RaycastContains({50, 50})) << "raycasts follow the transform";
}

// The mesh an image makes for a 200 x 100 rect centred on its pivot.
UiMesh MeshOf(Image& image) {
  // Each call starts from an empty mesh, so bounds and vertex counts belong to one image state
  // only.
  UiMesh mesh;
  image.PopulateMesh(mesh);
  return mesh;
}

// One image is taken through its types in turn. Settings carry over from step to step, so the
// order of the blocks matters.
TEST_F(WidgetsTest, ImagesFillSliceAndKeepAspect) {
  GameObject* object = scene.CreateObject("I", nullptr, true);
  object->rectTransform()->set_sizeDelta({200, 100});
  auto* image = object->AddComponent<Image>();
  std::vector<std::uint8_t> px(40 * 20 * 4, 255);
  // The sprite is 40 x 20 pixels with a border of 5 on every side. The border matters for the
  // sliced part, the 2:1 shape for the aspect part.
  image->set_sprite(Sprite::FromTexture(std::make_shared<Texture>(40, 20, px), {5, 5, 5, 5}));

  // Bounds are x, y, width and height, measured from the pivot in the middle of the 200 x 100
  // rect.
  struct FillCase {
    Image::FillMethod method;
    int origin;
    float amount;
    Rect bounds;
  };
  // A horizontal quarter is 0.25 * 200 = 50 wide: origin 0 starts at the left edge, x = -100, and
  // origin 1 ends at the right edge, so it begins at x = 50. For vertical fills origin 0 is the
  // bottom and origin 1 the top.
  const FillCase fills[] = {
      {Image::FillMethod::Horizontal, 0, 0.25f, {-100, -50, 50, 100}},
      {Image::FillMethod::Horizontal, 1, 0.25f, {50, -50, 50, 100}},
      {Image::FillMethod::Vertical, 0, 0.5f, {-100, -50, 200, 50}},
      {Image::FillMethod::Vertical, 1, 0.5f, {-100, 0, 200, 50}},
      // From the bottom, clockwise: a quarter turn sweeps the lower-left quarter.
      {Image::FillMethod::Radial360, 0, 0.25f, {-100, -50, 100, 50}},
      {Image::FillMethod::Radial360, 0, 1.0f, {-100, -50, 200, 100}},
  };
  image->type = Image::Type::Filled;
  for (const auto& f : fills) {
    image->fillMethod = f.method;
    image->fillOrigin = f.origin;
    image->fillAmount = f.amount;
    const Rect b = MeshOf(*image).Bounds();
    EXPECT_NEAR(b.x, f.bounds.x, 1e-3f) << static_cast<int>(f.method) << " " << f.origin;
    EXPECT_NEAR(b.y, f.bounds.y, 1e-3f) << static_cast<int>(f.method) << " " << f.origin;
    EXPECT_NEAR(b.width, f.bounds.width, 1e-3f) << static_cast<int>(f.method) << " " << f.origin;
    EXPECT_NEAR(b.height, f.bounds.height, 1e-3f) << static_cast<int>(f.method) << " " << f.origin;
  }
  // An empty fill gives no vertices at all, rather than pieces of zero size.
  image->fillAmount = 0;
  EXPECT_TRUE(MeshOf(*image).vertices.empty());

  // fillAmount is still 0 here, yet the full mesh is expected: the amount counts only for the
  // Filled type.
  image->type = Image::Type::Sliced;
  const UiMesh sliced = MeshOf(*image);
  // Three columns by three rows give nine pieces, each with four vertices of its own. In a piece,
  // vertex 0 is the lower-left corner and vertex 2 the one opposite.
  ASSERT_EQ(sliced.vertices.size(), 9u * 4);
  // The lower-left corner piece keeps the border's size and the sprite's corner pixels.
  const Rect corner{sliced.vertices[0].position.x, sliced.vertices[0].position.y,
                    sliced.vertices[2].position.x - sliced.vertices[0].position.x,
                    sliced.vertices[2].position.y - sliced.vertices[0].position.y};
  EXPECT_EQ(corner, (Rect{-100, -50, 5, 5}));
  EXPECT_NEAR(sliced.vertices[0].uv.x, 0, 1e-6f);
  EXPECT_NEAR(sliced.vertices[0].uv.y, 1, 1e-6f) << "the bottom row of the file";
  // The texture's v coordinate grows downwards, so the bottom is 1. The border ends 5 pixels in: u
  // = 5 / 40 = 0.125 and v = (20 - 5) / 20 = 0.75.
  EXPECT_NEAR(sliced.vertices[2].uv.x, 5.0f / 40, 1e-6f);
  EXPECT_NEAR(sliced.vertices[2].uv.y, 15.0f / 20, 1e-6f);

  image->type = Image::Type::Simple;
  image->preserveAspect = true;
  // In a 200 x 200 rect a 2:1 sprite keeps the full width and takes half the height, so y runs
  // from -50 to 50.
  object->rectTransform()->set_sizeDelta({200, 200});
  EXPECT_EQ(MeshOf(*image).Bounds(), (Rect{-100, -50, 200, 100})) << "a 2:1 sprite centred in a square";
}

// ModifyMesh is called by hand on the mesh the image made. A simple image has vertices only at its
// corners, so each one must carry exactly one end colour and no mixture.
TEST_F(WidgetsTest, GradientsRunFromOneEdgeToTheOther) {
  GameObject* object = scene.CreateObject("G", nullptr, true);
  auto* image = object->AddComponent<Image>();
  auto* gradient = object->AddComponent<Gradient>();
  gradient->from = {1, 0, 0, 1};
  gradient->to = {0, 0, 1, 1};
  UiMesh mesh = MeshOf(*image);
  gradient->ModifyMesh(mesh);
  for (const auto& v : mesh.vertices) EXPECT_EQ(v.color, v.position.y > 0 ? gradient->from : gradient->to);
  gradient->direction = Gradient::Direction::Horizontal;
  // Built anew, because the first pass has already coloured the old vertices.
  mesh = MeshOf(*image);
  gradient->ModifyMesh(mesh);
  for (const auto& v : mesh.vertices) EXPECT_EQ(v.color, v.position.x < 0 ? gradient->from : gradient->to);
}

}  // namespace
}  // namespace eng
