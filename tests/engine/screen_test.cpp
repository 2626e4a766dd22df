// The screen, the canvases and the battle camera agree on where a point is: pixels, canvas
// reference units and world units convert back and forth the same way at any window size and
// headless, and a touch on a widget of a camera canvas finds that widget's collider in the world.

#include "engine/Screen.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/Physics2D.h"
#include "engine/RectTransform.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteRenderer.h"
#include "engine/Window.h"

namespace eng {
namespace {

constexpr float kTol = 1e-3f;

void ExpectNear(Vector2 a, Vector2 b, float tol = kTol) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
}

struct Size {
  const char* name;
  int width, height;  // 0: headless, the reference area itself
};
const Size kSizes[] = {{"headless", 0, 0}, {"the default window", 540, 960}, {"a square window", 1000, 1000}};

// A battle camera away from the origin, an overlay canvas and a camera canvas over the camera,
// each with a 200 x 200 widget 300 units right of and 400 above its lower-left corner.
class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObject* cameraObject = engine.GetScene().CreateObject("BattleCamera");
    cameraObject->transform()->set_position({3, -2, -10});
    camera = cameraObject->AddComponent<Camera>();
    camera->set_orthographicSize(9.6f);
    overlay = MakeCanvas("Menus", RenderMode::ScreenSpaceOverlay);
    battle = MakeCanvas("Backpack", RenderMode::ScreenSpaceCamera);
    overlayWidget = MakeWidget(overlay);
    battleWidget = MakeWidget(battle);
    collider = battleWidget->gameObject()->AddComponent<BoxCollider2D>();
    collider->set_size({200, 200});
  }
  void UseSize(const Size& size) {
    if (size.width > 0) engine.GetScreen().SetSize(size.width, size.height);
    engine.Tick(1.0f / 60);  // the frame gives cameras the screen and lays the canvas over its camera
  }
  Canvas* MakeCanvas(const char* name, RenderMode mode) {
    GameObject* object = engine.GetScene().CreateObject(name, nullptr, true);
    Canvas* canvas = object->AddComponent<Canvas>();
    canvas->renderMode = mode;
    return canvas;
  }
  RectTransform* MakeWidget(Canvas* canvas) {
    GameObject* object = engine.GetScene().CreateObject("Widget", canvas->gameObject(), true);
    RectTransform* rect = object->rectTransform();
    rect->set_anchorMin({0, 0});
    rect->set_anchorMax({0, 0});
    rect->set_pivot({0.5f, 0.5f});
    rect->set_anchoredPosition({300, 400});
    rect->set_sizeDelta({200, 200});
    return rect;
  }
  // The widget's centre on the screen, in pixels.
  Vector2 WidgetPixel() const { return engine_screen().ToPixel({300, 400}); }
  const Screen& engine_screen() const { return const_cast<Engine&>(engine).GetScreen(); }

  Engine engine;
  Camera* camera = nullptr;
  Canvas* overlay = nullptr;
  Canvas* battle = nullptr;
  RectTransform* overlayWidget = nullptr;
  RectTransform* battleWidget = nullptr;
  BoxCollider2D* collider = nullptr;
};

TEST_F(ScreenTest, PixelsCanvasUnitsAndWorldUnitsRoundTripAtEverySize) {
  for (const Size& size : kSizes) {
    SCOPED_TRACE(size.name);
    UseSize(size);
    const Screen& screen = engine.GetScreen();
    // The camera's viewport is the letterboxed area, whatever the window's shape.
    const Rect view = screen.letterbox().viewport();
    ExpectNear(camera->viewportOffset(), {view.x, view.y});
    ExpectNear(camera->viewportSize(), {view.width, view.height});
    for (Vector2 reference : {Vector2{0, 0}, Vector2{1080, 1920}, Vector2{300, 400}, Vector2{777.5f, 1234}}) {
      const Vector2 pixel = screen.ToPixel(reference);
      ExpectNear(screen.ToReference(pixel), reference);
      // An overlay's world is where its root puts the reference area.
      ExpectNear(overlay->ScreenToWorld(pixel), overlay->ReferenceToWorld(reference));
      ExpectNear(overlay->WorldToScreen(overlay->ReferenceToWorld(reference)), pixel);
      // A camera canvas's world is the camera's, and its reference point is the overlay's.
      const Vector2 world = camera->ScreenToWorldPoint(Vector3(pixel)).xy();
      ExpectNear(battle->ScreenToWorld(pixel), world);
      ExpectNear(battle->WorldToReference(world), reference, 0.05f);
      ExpectNear(battle->WorldToScreen(world), pixel, 0.05f);
    }
    // 1920 reference units span the camera's view: 100 a world unit at this camera's size.
    ExpectNear(battle->ReferenceToWorld({0, 0}), {3 - 5.4f, -2 - 9.6f});
    ExpectNear(battle->ReferenceToWorld({1080, 1920}), {3 + 5.4f, -2 + 9.6f});
    ExpectNear(battleWidget->position().xy(), {3 - 5.4f + 3, -2 - 9.6f + 4});
  }
}

TEST_F(ScreenTest, ACanvasFollowsItsCameraAfterTheFrame) {
  UseSize(kSizes[0]);
  camera->transform()->set_position({10, 20, -10});
  camera->set_orthographicSize(4.8f);
  engine.Tick(1.0f / 60);
  ExpectNear(battle->ReferenceToWorld({540, 960}), {10, 20});
  ExpectNear(battle->ReferenceToWorld({1080, 1920}), {10 + 2.7f, 20 + 4.8f});
  // An overlay stays where it is.
  ExpectNear(overlay->ReferenceToWorld({540, 960}), {0, 0});
}

TEST_F(ScreenTest, ATouchOnACameraCanvasWidgetPicksItsColliderThroughTheCamera) {
  for (const Size& size : kSizes) {
    SCOPED_TRACE(size.name);
    Input input;
    InputScript script(input);
    engine.AddService(FramePhase::Input, -1, &script);
    engine.AddService(FramePhase::Input, 0, &input);
    UseSize(size);
    struct Tap {
      Vector2 reference;  // where on the canvas
      bool hits;
    };
    for (const Tap& tap : {Tap{{300, 400}, true}, Tap{{390, 490}, true}, Tap{{420, 400}, false}, Tap{{300, 250}, false},
                           Tap{{900, 1500}, false}}) {
      const Vector2 pixel = engine.GetScreen().ToPixel(tap.reference);
      script.Tap(pixel.x, pixel.y);
      std::optional<Touch> touch;
      for (int guard = 0; guard < 4 && !touch; ++guard) {
        engine.Tick(1.0f / 60);
        touch = input.GetTouch(0);
      }
      ASSERT_TRUE(touch.has_value());
      ExpectNear(touch->canvasPosition, tap.reference, 0.05f);
      const Vector2 world = camera->ScreenToWorldPoint(Vector3(touch->position)).xy();
      Collider2D* found = engine.GetPhysics2D().OverlapPoint(world);
      EXPECT_EQ(found == collider, tap.hits) << tap.reference.x << "," << tap.reference.y;
      while (!script.Done()) engine.Tick(1.0f / 60);
      engine.Tick(1.0f / 60);
    }
    engine.RemoveService(&input);
    engine.RemoveService(&script);
  }
}

// Where a colour lies in a frame, as fractions of the frame's size: left, top, right, bottom.
struct Box {
  float left = 1, top = 1, right = 0, bottom = 0;
  bool empty() const { return right < left; }
};
Box Find(const std::vector<unsigned char>& rgba, int width, int height, unsigned char r, unsigned char g,
         unsigned char b) {
  Box box;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const unsigned char* p =
          &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
      if (p[0] != r || p[1] != g || p[2] != b) continue;
      box.left = std::min(box.left, static_cast<float>(x) / width);
      box.right = std::max(box.right, static_cast<float>(x + 1) / width);
      box.top = std::min(box.top, static_cast<float>(y) / height);
      box.bottom = std::max(box.bottom, static_cast<float>(y + 1) / height);
    }
  return box;
}

// A battle-canvas panel over a world sprite, drawn once in a window (SDL's display-less driver, the
// window path of the game) and once offscreen (the path of headless screenshots): both pictures show
// the two at the same place. The pictures are left in the build folder for anyone to look at.
TEST(ScreenPictures, ACameraCanvasPanelOverAWorldSpriteStandsAlikeInTheWindowAndHeadless) {
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  RegisterWidgets();
  std::vector<std::uint8_t> white(100 * 100 * 4, 255);
  const auto square = Sprite::FromTexture(std::make_shared<Texture>(100, 100, white));
  struct Shot {
    const char* name;
    bool window;
    Box panel, sprite;
  };
  Shot shots[] = {{"window", true, {}, {}}, {"headless", false, {}, {}}};
  for (Shot& shot : shots) {
    SCOPED_TRACE(shot.name);
    Engine engine;
    std::unique_ptr<Window> window = shot.window ? Window::Open({}) : Window::OpenOffscreen(1080, 1920);
    ASSERT_NE(window, nullptr);
    Window* w = window.get();
    engine.GetScreen().SetSizeSource([w] { return std::pair{w->width(), w->height()}; });
    GameObject* eye = engine.GetScene().CreateObject("BattleCamera");
    eye->transform()->set_position({3, -2, -10});
    auto* camera = eye->AddComponent<Camera>();
    camera->set_orthographicSize(9.6f);
    camera->set_backgroundColor({0, 0, 0.5f, 1});
    GameObject* enemy = engine.GetScene().CreateObject("Enemy");
    enemy->transform()->set_position({4, -1, 0});
    auto* sprite = enemy->AddComponent<SpriteRenderer>();
    sprite->sprite = square;
    // The panel: 150 x 150 canvas units whose lower-left corner sits on the sprite's centre.
    GameObject* canvasObject = engine.GetScene().CreateObject("GameForm", nullptr, true);
    canvasObject->AddComponent<Canvas>()->renderMode = RenderMode::ScreenSpaceCamera;
    GameObject* panel = engine.GetScene().CreateObject("Panel", canvasObject, true);
    panel->rectTransform()->set_anchorMin({0, 0});
    panel->rectTransform()->set_anchorMax({0, 0});
    panel->rectTransform()->set_pivot({0, 0});
    panel->rectTransform()->set_anchoredPosition({540 + 100, 960 + 100});
    panel->rectTransform()->set_sizeDelta({150, 150});
    panel->AddComponent<Image>()->set_color({1, 0, 0, 1});
    Renderer renderer(engine.GetScene(), w);
    engine.AddService(FramePhase::Draw, 0, &renderer);
    engine.Tick(1.0f / 60);
    std::vector<unsigned char> rgba;
    const auto size = w->ReadPixels(rgba);
    ASSERT_TRUE(size.has_value());
    const std::filesystem::path picture = std::filesystem::read_symlink("/proc/self/exe").parent_path() /
                                          ("camera-canvas-" + std::string(shot.name) + ".png");
    w->SaveScreenshot(picture.string());
    shot.panel = Find(rgba, size->first, size->second, 255, 0, 0);
    shot.sprite = Find(rgba, size->first, size->second, 255, 255, 255);
    ASSERT_FALSE(shot.panel.empty());
    ASSERT_FALSE(shot.sprite.empty());
    engine.RemoveService(&renderer);
  }
  // One pixel of the smaller picture's height either way.
  const float tol = 1.5f / 960;
  for (auto part : {&Shot::panel, &Shot::sprite}) {
    const Box& a = shots[0].*part;
    const Box& b = shots[1].*part;
    EXPECT_NEAR(a.left, b.left, tol);
    EXPECT_NEAR(a.right, b.right, tol);
    EXPECT_NEAR(a.top, b.top, tol);
    EXPECT_NEAR(a.bottom, b.bottom, tol);
  }
  // The panel starts at the sprite's centre and covers its upper-right quarter.
  const Box& panel = shots[1].panel;
  const Box& sprite = shots[1].sprite;
  EXPECT_NEAR(panel.left, (540.0f + 100) / 1080, tol);
  EXPECT_NEAR(panel.bottom, 1 - (960.0f + 100) / 1920, tol);
  EXPECT_NEAR(sprite.left, (540.0f + 50) / 1080, tol);
  EXPECT_NEAR(sprite.bottom, 1 - (960.0f + 50) / 1920, tol);
}

}  // namespace
}  // namespace eng
