#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteRenderer.h"
#include "engine/Template.h"
#include "engine/Window.h"

namespace eng {
namespace {

TEST(Letterbox, MapsWindowPixelsToCanvasUnits) {
  struct Case {
    int width, height;
    float scale, offsetX, offsetY;
  };
  const Case cases[] = {
      {540, 960, 0.5f, 0, 0},     // the default window
      {1080, 1920, 1, 0, 0},      // the offscreen target
      {1000, 960, 0.5f, 230, 0},  // wider: bars left and right
      {540, 1200, 0.5f, 0, 120},  // taller: bars above and below
      {2160, 1920, 1, 540, 0},
  };
  for (const auto& c : cases) {
    const Letterbox box = Letterbox::Fit(c.width, c.height);
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    EXPECT_FLOAT_EQ(box.scale, c.scale);
    EXPECT_FLOAT_EQ(box.offsetX, c.offsetX);
    EXPECT_FLOAT_EQ(box.offsetY, c.offsetY);
    // The area's upper-left pixel is the canvas's top-left corner; y turns upward.
    const Vector2 topLeft = box.WindowToReference({c.offsetX, c.offsetY});
    EXPECT_NEAR(topLeft.x, 0, 1e-3f);
    EXPECT_NEAR(topLeft.y, 1920, 1e-3f);
    const Vector2 centre = box.WindowToReference({c.width / 2.0f, c.height / 2.0f});
    EXPECT_NEAR(centre.x, 540, 1e-3f);
    EXPECT_NEAR(centre.y, 960, 1e-3f);
    const Vector2 back = box.ReferenceToWindow({270, 480});
    EXPECT_NEAR(back.x, c.offsetX + 270 * c.scale, 1e-3f);
    EXPECT_NEAR(back.y, c.offsetY + (1920 - 480) * c.scale, 1e-3f);
    EXPECT_TRUE(box.WindowToReferenceInside({c.offsetX + 1, c.offsetY + 1}).has_value());
    EXPECT_FALSE(box.WindowToReferenceInside({c.offsetX - 1, c.height / 2.0f}).has_value()) << "left bar or outside";
    EXPECT_FALSE(box.WindowToReferenceInside({c.width / 2.0f, c.offsetY - 1}).has_value()) << "top bar or outside";
  }
  EXPECT_FALSE(Letterbox::Fit(0, 0).WindowToReferenceInside({0, 0}).has_value()) << "a minimised window";
}

// An offscreen frame of the given size, read back.
struct Frame {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgba;
  const unsigned char* At(int x, int y) const {
    return &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
  }
  bool Background(int x, int y, int bg = 0) const {
    const unsigned char* p = At(x, y);
    return p[0] == bg && p[1] == bg && p[2] == bg;
  }
};

class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterWidgets(); }
  Frame Render(int width, int height) {
    auto window = Window::OpenOffscreen(width, height);
    EXPECT_NE(window, nullptr);
    Frame frame;
    if (!window) return frame;
    Renderer renderer(scene, window.get());
    renderer.Draw();
    auto size = window->ReadPixels(frame.rgba);
    if (size) std::tie(frame.width, frame.height) = *size;
    return frame;
  }
  GameObject* Build(const char* text) { return Instantiate(scene, nlohmann::json::parse(text)); }

  Scene scene;
};

// A red image at the canvas's lower-left quarter and a label at its top.
const char* kForm = R"({
  "name": "Form",
  "rect": {},
  "components": [{"type": "Canvas"}],
  "children": [
    {"name": "Box", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                              "anchoredPosition": [100, 200], "sizeDelta": [300, 400]},
     "components": [{"type": "Image", "color": "#FF0000"}]},
    {"name": "Title", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                                "anchoredPosition": [0, -100], "sizeDelta": [-200, 200]},
     "components": [{"type": "Label", "text": "Ashgrave 灰烬", "fontSize": 96, "alignment": "MiddleCenter",
                     "color": "#FFFFFF"}]}
  ]})";

TEST_F(RenderTest, ATemplateDrawsWhereItsWidgetsStandAndNowhereElse) {
  ASSERT_NE(Build(kForm), nullptr);
  // Half the reference size: one pixel is two units.
  const Frame f = Render(540, 960);
  ASSERT_EQ(f.width, 540);
  // Image: x 100..400, y 200..600 units from the lower-left -> pixels x 50..200, y 660..760 from the top... of 960.
  const int boxLeft = 50, boxRight = 200, boxTop = 960 - 300, boxBottom = 960 - 100;
  // Label rect: x 100..980, y 1620..1820 units -> pixels x 50..490, y 50..150.
  const int labelLeft = 50, labelRight = 490, labelTop = 50, labelBottom = 150;
  int labelPixels = 0;
  for (int y = 0; y < f.height; ++y) {
    for (int x = 0; x < f.width; ++x) {
      const bool inBox = x >= boxLeft && x < boxRight && y >= boxTop && y < boxBottom;
      const bool inLabel = x >= labelLeft && x < labelRight && y >= labelTop && y < labelBottom;
      if (inBox) {
        const unsigned char* p = f.At(x, y);
        ASSERT_TRUE(p[0] == 255 && p[1] == 0 && p[2] == 0) << "box pixel " << x << "," << y;
      } else if (inLabel) {
        labelPixels += f.Background(x, y) ? 0 : 1;
      } else {
        ASSERT_TRUE(f.Background(x, y)) << "stray pixel at " << x << "," << y;
      }
    }
  }
  EXPECT_GT(labelPixels, 500) << "the label's glyphs";
}

TEST_F(RenderTest, LaterSiblingsAndHigherCanvasesDrawOnTop) {
  Build(R"({"name": "Top", "rect": {}, "components": [{"type": "Canvas", "sortingOrder": 5}],
            "children": [{"name": "Blue", "rect": {"sizeDelta": [200, 200]}, "components": [{"type": "Image", "color": "#0000FF"}]}]})");
  Build(R"({"name": "Under", "rect": {}, "components": [{"type": "Canvas"}],
            "children": [
              {"name": "Red", "rect": {"sizeDelta": [600, 600]}, "components": [{"type": "Image", "color": "#FF0000"}]},
              {"name": "Green", "rect": {"sizeDelta": [400, 400]}, "components": [{"type": "Image", "color": "#00FF00"}]},
              {"name": "Hidden", "active": false, "rect": {"sizeDelta": [1000, 1000]}, "components": [{"type": "Image"}]},
              {"name": "Off", "rect": {"sizeDelta": [1000, 1000]}, "components": [{"type": "Image", "enabled": false}]}
            ]})");
  const Frame f = Render(1080, 1920);
  auto rgb = [&](int x, int y) {
    const unsigned char* p = f.At(x, y);
    return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
  };
  EXPECT_EQ(rgb(540, 960), "0,0,255") << "the canvas sorted higher, though built first";
  EXPECT_EQ(rgb(540 + 150, 960), "0,255,0") << "the later sibling over the earlier";
  EXPECT_EQ(rgb(540 + 250, 960), "255,0,0");
  EXPECT_EQ(rgb(540 + 350, 960), "0,0,0") << "inactive objects and disabled images draw nothing";
}

TEST_F(RenderTest, SpritesKeepTheirOrientationAndRoundTripThroughPng) {
  // 4 x 4 in quarters: red, green on the top; blue, white below. (SDL's software renderer samples
  // 2 x 2 textures wrongly, and real sprites are larger.)
  std::vector<std::uint8_t> px;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      const bool right = x >= 2, bottom = y >= 2;
      const std::uint8_t r = (!right && !bottom) || (right && bottom) ? 255 : 0;
      const std::uint8_t g = (right && !bottom) || (right && bottom) ? 255 : 0;
      const std::uint8_t b = bottom ? 255 : 0;
      px.insert(px.end(), {r, g, b, 255});
    }
  auto sprite = Sprite::FromTexture(std::make_shared<Texture>(4, 4, px));
  GameObject* form = Build(R"({"name": "Form", "rect": {}, "components": [{"type": "Canvas"}],
                               "children": [{"name": "Pic", "rect": {"sizeDelta": [400, 400]}, "components": [{"type": "Image"}]}]})");
  form->transform()->Find("Pic")->gameObject()->GetComponent<Image>()->set_sprite(sprite);

  auto window = Window::OpenOffscreen(1080, 1920);
  ASSERT_NE(window, nullptr);
  Renderer renderer(scene, window.get());
  renderer.Draw();
  // One file per process: several test runs may share the temporary folder.
  const std::string path =
      (std::filesystem::temp_directory_path() / ("ashgrave-render-test-" + std::to_string(::getpid()) + ".png"))
          .string();
  ASSERT_TRUE(window->SaveScreenshot(path));
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(path);

  auto shot = DecodePng(bytes);
  ASSERT_NE(shot, nullptr);
  ASSERT_EQ(shot->texture->width(), 1080);
  ASSERT_EQ(shot->texture->height(), 1920);
  auto rgb = [&](int x, int y) {
    const std::uint8_t* p = &shot->texture->pixels()[(static_cast<size_t>(y) * 1080 + static_cast<size_t>(x)) * 4];
    return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
  };
  // The image spans pixels 340..740 x 760..1160; sample each quarter away from the filtered seams.
  EXPECT_EQ(rgb(360, 780), "255,0,0");
  EXPECT_EQ(rgb(720, 780), "0,255,0");
  EXPECT_EQ(rgb(360, 1140), "0,0,255");
  EXPECT_EQ(rgb(720, 1140), "255,255,255");
  EXPECT_EQ(rgb(300, 780), "0,0,0");

  LogCapture log;
  const std::uint8_t junk[] = {1, 2, 3, 4, 5};
  EXPECT_EQ(DecodePng(junk), nullptr);
  EXPECT_EQ(DecodePng({}), nullptr);
  EXPECT_TRUE(log.Has(LogLevel::Error, "Can not decode"));
}

// Stretched, tinted, mirrored, greyed and half-transparent copies, as menus draw them: a backdrop,
// nine-slice panels, an icon mirrored, a dim over the lot and a panel running off the edge.
TEST_F(RenderTest, PreparedCopiesShowWhatDirectCopiesShow) {
  auto pattern = [](int w, int h, std::uint8_t alpha) {
    std::vector<std::uint8_t> px;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        px.insert(px.end(), {static_cast<std::uint8_t>(x * 255 / w), static_cast<std::uint8_t>(y * 255 / h),
                             static_cast<std::uint8_t>((x ^ y) * 16), alpha});
    return std::make_shared<Texture>(w, h, px);
  };
  auto back = Sprite::FromTexture(pattern(64, 96, 255));
  auto panel = Sprite::FromTexture(pattern(48, 40, 200), SpriteBorder{12, 10, 12, 10});
  auto dim = Sprite::FromTexture(std::make_shared<Texture>(8, 8, std::vector<std::uint8_t>(8 * 8 * 4, 255)));
  GameObject* form = Build(R"({"name": "Form", "rect": {}, "components": [{"type": "Canvas"}], "children": [
    {"name": "Back", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1]}, "components": [{"type": "Image"}]},
    {"name": "Panel", "rect": {"anchoredPosition": [-200, 300], "sizeDelta": [500, 330]},
     "components": [{"type": "Image", "imageType": "Sliced", "color": "#FFD080"}]},
    {"name": "Grey", "rect": {"anchoredPosition": [250, -200], "sizeDelta": [333, 217]},
     "components": [{"type": "Image", "imageType": "Sliced", "gray": 0.6}]},
    {"name": "Mirrored", "rect": {"anchoredPosition": [200, 500], "sizeDelta": [260, 170], "scale": [-1, 1]},
     "components": [{"type": "Image", "color": "#80FF80C0"}]},
    {"name": "Edge", "rect": {"anchoredPosition": [520, -700], "sizeDelta": [300, 250]},
     "components": [{"type": "Image", "imageType": "Sliced"}]},
    {"name": "Dim", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1]},
     "components": [{"type": "Image", "color": "#102030B3"}]},
    {"name": "Over", "rect": {"anchoredPosition": [0, -500], "sizeDelta": [700, 123]},
     "components": [{"type": "Image", "imageType": "Sliced", "color": "#FFFFFFA0"}]}
  ]})");
  ASSERT_NE(form, nullptr);
  const std::pair<const char*, std::shared_ptr<Sprite>> sprites[] = {
      {"Back", back},  {"Panel", panel}, {"Grey", panel}, {"Mirrored", back},
      {"Edge", panel}, {"Dim", dim},     {"Over", panel}};
  for (const auto& [name, sprite] : sprites)
    form->transform()->Find(name)->gameObject()->GetComponent<Image>()->set_sprite(sprite);

  // The same scene into two targets, frame by frame: one drawn directly, one the fast way.
  auto directWindow = Window::OpenOffscreen(540, 960);
  auto fastWindow = Window::OpenOffscreen(540, 960);
  ASSERT_NE(directWindow, nullptr);
  ASSERT_NE(fastWindow, nullptr);
  Renderer direct(scene, directWindow.get());
  direct.SetCopyCache(false);
  Renderer fast(scene, fastWindow.get());
  Image* over = form->transform()->Find("Over")->gameObject()->GetComponent<Image>();
  Image* backdrop = form->transform()->Find("Back")->gameObject()->GetComponent<Image>();
  // Frame 1 draws directly, 2 prepares the repeated copies, 3 keeps the unchanged frame, then the
  // top image changes (the kept part stays good), then the backdrop under everything.
  const std::function<void()> changes[] = {[] {},
                                           [] {},
                                           [] {},
                                           [] {},
                                           [&] {
                                             over->set_color({1, 0.5f, 0.5f, 0.8f});
                                           },
                                           [] {},
                                           [] {},
                                           [&] {
                                             backdrop->set_color({0.5f, 1, 1, 1});
                                           },
                                           [] {},
                                           [] {}};
  int frame = 0;
  for (const auto& change : changes) {
    ++frame;
    change();
    direct.Draw();
    fast.Draw();
    std::vector<unsigned char> want, got;
    ASSERT_TRUE(directWindow->ReadPixels(want).has_value());
    ASSERT_TRUE(fastWindow->ReadPixels(got).has_value());
    ASSERT_EQ(got.size(), want.size());
    int worst = 0;
    size_t worstAt = 0;
    for (size_t i = 0; i < got.size(); ++i) {
      if (i % 4 == 3) continue;  // the target's own alpha is not seen
      const int d = std::abs(static_cast<int>(got[i]) - static_cast<int>(want[i]));
      if (d > worst) worst = d, worstAt = i;
    }
    EXPECT_LE(worst, 2) << "frame " << frame << ", pixel " << (worstAt / 4) % 540 << "," << (worstAt / 4) / 540
                        << " channel " << worstAt % 4;
  }
}

// What a PNG's header claims decides before any decoding whether it is decoded at all.
TEST(DecodePng, ImagesBeyondTheSizeLimitAreRefusedFromTheirHeader) {
  auto header = [](std::uint32_t w, std::uint32_t h) {
    std::vector<std::uint8_t> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (std::uint32_t v : {w, h})
      for (int shift : {24, 16, 8, 0}) b.push_back(static_cast<std::uint8_t>(v >> shift));
    b.insert(b.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});  // 8-bit RGBA, then a CRC nobody checked yet
    return b;
  };
  struct Case {
    std::uint32_t w, h;
    bool refused;
  };
  const Case cases[] = {
      {100000, 100000, true},  // would abort the allocator
      {20000, 20000, true},   {8193, 16, true},
      {16, 8193, true},       {4097, 4096, true},   // each side fits, the pixels do not
      {0, 16, true},          {8192, 2048, false},  // at the limits: decoded (and this one fails as truncated)
      {1080, 1920, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    LogCapture log;
    const auto bytes = header(c.w, c.h);
    ASSERT_EQ(PngSize(bytes), (std::pair{static_cast<int>(c.w), static_cast<int>(c.h)}));
    EXPECT_EQ(DecodePng(bytes), nullptr);
    EXPECT_EQ(log.Has(LogLevel::Error, "beyond the limit"), c.refused);
  }
  auto notPng = header(16, 16);
  notPng[13] = 'X';  // the first chunk is not IHDR
  EXPECT_FALSE(PngSize(notPng).has_value());
  const auto whole = header(16, 16);
  EXPECT_FALSE(PngSize(std::span(whole).first(20)).has_value()) << "cut inside the header";
  EXPECT_FALSE(PngSize(header(0x80000000u, 1)).has_value()) << "beyond what the format allows";
}

TEST_F(RenderTest, AWindowOnTheOffscreenDriverIsLetterboxed) {
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  WindowOptions options;
  options.width = 700;  // wider than 9:16: bars left and right
  auto window = Window::Open(options);
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(window->offscreen());
  EXPECT_EQ(window->width(), 700);
  EXPECT_EQ(window->height(), 960);
  Build(R"({"name": "Form", "rect": {}, "components": [{"type": "Canvas"}],
            "children": [{"name": "Back", "rect": {"sizeDelta": [1080, 1920]}, "components": [{"type": "Image"}]}]})");
  Renderer renderer(scene, window.get());
  renderer.Draw();
  std::vector<unsigned char> rgba;
  ASSERT_TRUE(window->ReadPixels(rgba).has_value());
  auto red = [&](int x, int y) { return rgba[(static_cast<size_t>(y) * 700 + static_cast<size_t>(x)) * 4]; };
  EXPECT_EQ(red(79, 480), 0) << "bar";
  EXPECT_EQ(red(81, 480), 255) << "canvas";
  EXPECT_EQ(red(619, 480), 255);
  EXPECT_EQ(red(621, 480), 0);
  const auto centre = renderer.WindowToCanvas({350, 480});
  ASSERT_TRUE(centre.has_value());
  EXPECT_NEAR(centre->x, 540, 1e-3f);
  EXPECT_FALSE(renderer.WindowToCanvas({40, 480}).has_value());
}

TEST_F(RenderTest, WorldSpritesDrawThroughTheCameraUnderTheCanvases) {
  std::vector<std::uint8_t> px(100 * 100 * 4, 255);
  auto white = Sprite::FromTexture(std::make_shared<Texture>(100, 100, px));
  GameObject* eye = scene.CreateObject("Camera");
  auto* camera = eye->AddComponent<Camera>();
  camera->set_orthographicSize(9.6f);  // 100 pixels a unit on the reference target
  camera->set_backgroundColor({0, 0, 0.5f, 1});
  eye->transform()->set_position({1, 0, -10});

  auto sprite = [&](const char* name, Vector3 at, Color color, int order) {
    GameObject* o = scene.CreateObject(name);
    o->transform()->set_position(at);
    auto* s = o->AddComponent<SpriteRenderer>();
    s->sprite = white;
    s->color = color;
    s->sortingOrder = order;
    return o;
  };
  sprite("Front", {3, 0, 0}, {0, 1, 0, 1}, 1);
  sprite("Back", {3.5f, 0, 0}, {1, 0, 0, 1}, 0);  // made later, sorted under
  sprite("Hidden", {-3, 0, 0}, {1, 1, 1, 1}, 0)->SetActive(false);
  Build(R"({"name": "Hud", "rect": {}, "components": [{"type": "Canvas"}], "children": [
    {"name": "Bar", "rect": {"anchoredPosition": [300, 100], "sizeDelta": [40, 40]}, "components": [{"type": "Image"}]}]})");

  const Frame f = Render(1080, 1920);
  auto rgb = [&](int x, int y) {
    const unsigned char* p = f.At(x, y);
    return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
  };
  // The camera looks at x = 1, so world x = 3 is 200 pixels right of the centre.
  EXPECT_EQ(rgb(540 + 200, 960 + 30), "0,255,0") << "the higher sorting order on top";
  EXPECT_EQ(rgb(540 + 280, 960 + 30), "255,0,0");
  EXPECT_EQ(rgb(540 + 300, 960 - 100), "255,255,255") << "the canvas over the world";
  EXPECT_EQ(rgb(540 - 400, 960), "0,0,128") << "the camera's background; inactive sprites draw nothing";
  EXPECT_EQ(camera->viewportSize(), (Vector2{1080, 1920})) << "the camera sees the letterboxed area";
}

// A scroll view: a 400 x 400 viewport with a mask over a list three times as tall, scrolled so
// that the list runs past the viewport at both ends. Nothing of it draws or takes a pointer
// outside the viewport; a mask inside the viewport clips to both.
TEST_F(RenderTest, AMaskedScrollViewNeitherDrawsNorHitsOutsideItsViewport) {
  Build(R"({"name": "Form", "rect": {}, "components": [{"type": "Canvas"}], "children": [
    {"name": "Viewport", "rect": {"sizeDelta": [400, 400]}, "components": [{"type": "RectMask2D"}], "children": [
      {"name": "List", "rect": {"sizeDelta": [400, 1200]}, "components": [{"type": "Image", "color": "#FF0000"}],
       "children": [
        {"name": "Inner", "rect": {"anchoredPosition": [150, 0], "sizeDelta": [300, 300]},
         "components": [{"type": "RectMask2D"}], "children": [
          {"name": "Wide", "rect": {"sizeDelta": [1000, 100]}, "components": [{"type": "Image", "color": "#00FF00"}]}]}]}]}]})");
  const Frame f = Render(1080, 1920);
  ASSERT_EQ(f.width, 1080);
  auto rgb = [&](int x, int y) {
    const unsigned char* p = f.At(x, y);
    return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
  };
  // The viewport is pixels 340..740 by 760..1160.
  EXPECT_EQ(rgb(540, 800), "255,0,0") << "the list inside the viewport";
  EXPECT_EQ(rgb(540, 700), "0,0,0") << "the list above the viewport";
  EXPECT_EQ(rgb(540, 1200), "0,0,0") << "the list below the viewport";
  EXPECT_EQ(rgb(600, 960), "0,255,0") << "the inner mask's content inside both";
  EXPECT_EQ(rgb(760, 960), "0,0,0") << "the inner mask's content past the outer viewport";
  EXPECT_EQ(rgb(420, 960), "255,0,0") << "past the inner mask, only the list";
  int stray = 0;
  for (int y = 0; y < f.height; ++y)
    for (int x = 0; x < f.width; ++x)
      if ((x < 340 || x >= 740 || y < 760 || y >= 1160) && !f.Background(x, y)) ++stray;
  EXPECT_EQ(stray, 0);

  // Pointer hits, in reference units (y up): the list is hit only inside the viewport.
  auto top = [&](Vector2 at) {
    const auto hits = Renderer::RaycastAll(scene, at);
    return hits.empty() ? std::string("nothing") : hits.front()->gameObject()->name();
  };
  EXPECT_EQ(top({540, 960 + 150}), "List");
  EXPECT_EQ(top({540, 960 + 300}), "nothing") << "above the viewport";
  EXPECT_EQ(top({540, 960 - 500}), "nothing") << "below the viewport";
  EXPECT_EQ(top({540 + 60, 960}), "Wide");
  EXPECT_EQ(top({540 + 220, 960}), "nothing") << "the wide row past the outer viewport";
}

// A damage number and a bubble on world objects: a label and an image under no canvas draw through
// the camera, over the world's sprites, and where their rects stand in the world.
TEST_F(RenderTest, LabelsAndImagesOnWorldObjectsDrawThroughTheCamera) {
  GameObject* eye = scene.CreateObject("Camera");
  auto* camera = eye->AddComponent<Camera>();
  camera->set_orthographicSize(9.6f);  // 100 pixels a world unit on the reference target
  eye->transform()->set_position({0, 0, -10});
  // A world object 2 units right of the camera: its rect is 200 x 100 units at a hundredth.
  auto worldWidget = [&](const char* name, Vector3 at) {
    GameObject* o = scene.CreateObject(name, nullptr, true);
    o->rectTransform()->set_sizeDelta({200, 100});
    o->transform()->set_position(at);
    o->transform()->set_localScale({0.01f, 0.01f, 1});
    return o;
  };
  Label* number = worldWidget("Damage", {2, 0, 0})->AddComponent<Label>();
  number->set_text("123");
  number->set_fontSize(80);
  number->set_alignment(HorizontalAlign::Center, VerticalAlign::Middle);
  Image* bubble = worldWidget("Bubble", {-2, 3, 0})->AddComponent<Image>();
  bubble->set_color({0, 1, 0, 1});

  const Frame f = Render(1080, 1920);
  ASSERT_EQ(f.width, 1080);
  // The label's rect: pixels 640..840 by 910..1010; the bubble's: 240..440 by 610..710.
  int glyphs = 0, stray = 0;
  for (int y = 0; y < f.height; ++y) {
    for (int x = 0; x < f.width; ++x) {
      // Edges may round either way: a pixel's margin around each rect is left alone.
      const bool nearLabel = x >= 639 && x < 841 && y >= 909 && y < 1011;
      const bool nearBubble = x >= 239 && x < 441 && y >= 609 && y < 711;
      const bool inBubble = x >= 241 && x < 439 && y >= 611 && y < 709;
      if (inBubble) {
        const unsigned char* p = f.At(x, y);
        ASSERT_TRUE(p[0] == 0 && p[1] == 255 && p[2] == 0) << "bubble pixel " << x << "," << y;
      } else if (nearLabel) {
        glyphs += f.Background(x, y) ? 0 : 1;
      } else if (!nearBubble && !f.Background(x, y)) {
        ++stray;
      }
    }
  }
  EXPECT_GT(glyphs, 300) << "the label's digits";
  EXPECT_EQ(stray, 0);
}

TEST_F(RenderTest, HeadlessDrawsNothingAndMapsNoPointer) {
  Build(kForm);
  Renderer renderer(scene);
  Engine engine;
  engine.AddService(FramePhase::Draw, 0, &renderer);
  engine.Tick(1.0f / 60);
  EXPECT_FALSE(renderer.WindowToCanvas({10, 10}).has_value());
  engine.RemoveService(&renderer);
}

}  // namespace
}  // namespace eng
