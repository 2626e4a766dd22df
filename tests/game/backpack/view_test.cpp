// The backpack as the battle form will host it: its template under a canvas in the battle camera's
// world. A scripted touch picks the equipment item under it, through the camera and a physics point
// query, alike in the window (SDL's display-less driver) and headless; and a picture of a filled
// backpack is left in the build folder.

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Template.h"
#include "engine/Transform.h"
#include "engine/TweenManager.h"
#include "engine/Window.h"
#include "game/backpack/BackpackRig.h"
#include "game/backpack/CommonItem.h"
#include "game/backpack/GameKnapsackOperation.h"
#include "game/backpack/GameKnapsackSlot.h"
#include "game/backpack/OperationComponent.h"
#include "game/backpack/SlotItem.h"
#include "game/content/ContentCheckSupport.h"
#include "game/ui_base/AssetUtility.h"

namespace ashgrave {
namespace {

namespace fs = std::filesystem;
using testing_backpack::RowSpec;

std::shared_ptr<eng::Sprite> LoadSprite(const std::string& path) {
  std::ifstream in(content_check::ContentDir() / path, std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return bytes.empty() ? nullptr : eng::DecodePng(bytes);
}

// The battle camera away from the origin, a camera canvas over it and the backpack's template in it.
class BackpackView {
 public:
  explicit BackpackView(eng::Window* window) {
    eng::RegisterWidgets();
    if (window) engine.GetScreen().SetSizeSource([window] { return std::pair{window->width(), window->height()}; });
    engine.AddService(eng::FramePhase::Input, -1, &script);
    engine.AddService(eng::FramePhase::Input, 0, &input);
    engine.AddService(eng::FramePhase::Services, 0, &tweens);
    engine.AddService(eng::FramePhase::Services, 10, &operations);
    eng::Image::SetSpriteResolver([](eng::Image& image, const std::string& path) {
      image.CompleteSpriteRequest(image.BeginSpriteRequest(), LoadSprite(path));
    });
    eng::GameObject* eye = engine.GetScene().CreateObject("BattleCamera");
    eye->transform()->set_position({3, -2, -10});
    camera = eye->AddComponent<eng::Camera>();
    camera->set_orthographicSize(9.6f);
    camera->set_backgroundColor({0x1B / 255.0f, 0x22 / 255.0f, 0x30 / 255.0f, 1});
    eng::GameObject* form = engine.GetScene().CreateObject("GameForm", nullptr, true);
    form->AddComponent<eng::Canvas>()->renderMode = eng::RenderMode::ScreenSpaceCamera;
    std::ifstream in(content_check::ContentDir() / "Assets/GameMain/Templates/GameKnapsack.prefab");
    const nlohmann::json node = nlohmann::json::parse(in, nullptr, false);
    eng::GameObject* root = eng::Instantiate(engine.GetScene(), node, form);
    knapsack = root ? root->GetComponent<GameKnapsack>() : nullptr;
    if (!knapsack) return;
    knapsack->InitKnapsack({3, 5}, GameFormRectInfo{});
    engine.Tick(1.0f / 60);  // lays the canvas over the camera
  }
  ~BackpackView() {
    eng::Image::SetSpriteResolver(nullptr);
    engine.RemoveService(&operations);
    engine.RemoveService(&tweens);
    engine.RemoveService(&input);
    engine.RemoveService(&script);
  }

  // An equipment item of the row, its anchor on `anchor`, its picture from the built content.
  CommonItem* Place(const RowSpec& spec, Int2 anchor, int level, const char* advancedPicture = nullptr) {
    rows.push_back(spec.Row());
    CommonItem* item = knapsack->SpawnEquipmentItem(*rows.back(), nullptr, level, false);
    std::vector<GameKnapsackSlot*> cells;
    const Int2 origin = rows.back()->Slots().front();
    for (Int2 p : rows.back()->Slots())
      cells.push_back(knapsack->SlotAt({anchor.x + p.x - origin.x, anchor.y + p.y - origin.y}));
    item->transform()->SetParent(knapsack->itemRoot->transform(), false);
    item->ResetRotate(true);  // a pooled item may come back tilted from the idle row
    const eng::Vector2 at = knapsack->SlotCenter(anchor);
    item->transform()->set_localPosition({at.x, at.y, 0});
    item->ApplyToKnapsackSlot(cells);
    const std::string picture = advancedPicture ? AssetUtility::GetItemDisplayAsset(advancedPicture)
                                                : AssetUtility::GetItemDisplayAsset(spec.name, level);
    item->icon->set_sprite(LoadSprite(picture));
    return item;
  }
  // Where a point of the backpack's cell space is on the screen, worked out from the layout alone:
  // the backpack stands at the canvas's centre, raised by the layout record's height.
  eng::Vector2 PixelOf(eng::Vector2 cellSpace) {
    const eng::Vector2 reference{540 + cellSpace.x, 960 + GameFormRectInfo{}.KnapsackHeightOffset + cellSpace.y};
    return engine.GetScreen().ToPixel(reference);
  }
  void RunScript() {
    for (int guard = 0; guard < 120 && !script.Done(); ++guard) engine.Tick(1.0f / 60);
    engine.Tick(1.0f / 60);
  }
  // A released item slides back to where it was picked up (placing it is the drop's business).
  void Settle() {
    for (int i = 0; i < 30; ++i) engine.Tick(1.0f / 60);
  }
  GameKnapsackOperation* Picking() { return operations.GetOperation<GameKnapsackOperation>(); }

  eng::Engine engine;
  eng::TweenManager tweens;
  eng::Input input;
  eng::InputScript script{input};
  OperationComponent operations;
  eng::Camera* camera = nullptr;
  GameKnapsack* knapsack = nullptr;
  std::vector<std::unique_ptr<DRItem>> rows;
};

struct Mode {
  const char* name;
  bool window;
};

TEST(BackpackPicking, AScriptedTouchPicksTheItemUnderItInTheWindowAndHeadless) {
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  for (const Mode mode : {Mode{"window", true}, Mode{"headless", false}}) {
    SCOPED_TRACE(mode.name);
    std::unique_ptr<eng::Window> window = mode.window ? eng::Window::Open({}) : nullptr;
    if (mode.window) {
      ASSERT_NE(window, nullptr);
    }
    BackpackView view(window.get());
    ASSERT_NE(view.knapsack, nullptr);
    // The L of three cells: (1, 2), (1, 3) and (2, 3); (2, 2) is inside its box but not its shape.
    CommonItem* axe = nullptr;
    CommonItem* knife = nullptr;
    // A tap is a short drag: its release drops the item where the pointer left it, so every tap
    // starts from the same backpack.
    const auto setUp = [&] {
      view.knapsack->InitKnapsack({3, 5}, GameFormRectInfo{});
      axe = view.Place({.id = 1009, .name = "Axe", .slots = "0,0|0,1|1,1"}, {1, 2}, 2);
      knife = view.Place({.id = 1001, .name = "Knife", .slots = "0,0|0,1"}, {3, 1}, 1);
      view.Settle();
    };
    setUp();
    view.operations.ActiveOperation<GameKnapsackOperation>(std::any(view.knapsack));
    ASSERT_NE(view.Picking(), nullptr);

    enum Picks { None, Axe, Knife };
    struct Tap {
      const char* where;
      Int2 cell;
      eng::Vector2 nudge;  // layout units from the cell's centre
      Picks picks;
    };
    const Tap taps[] = {
        {"the axe's anchor", {1, 2}, {0, 0}, Axe},
        {"the axe's upper right cell", {2, 3}, {60, 60}, Axe},
        {"between two of the axe's cells", {1, 2}, {0, 80}, Axe},
        {"the empty corner of the axe's box", {2, 2}, {0, 0}, None},
        {"the knife's upper cell", {3, 2}, {-50, 50}, Knife},
        {"an empty cell", {2, 1}, {0, 0}, None},
        {"outside the backpack", {2, 5}, {0, 400}, None},
    };
    for (const Tap& tap : taps) {
      SCOPED_TRACE(tap.where);
      setUp();
      CommonItem* picks = tap.picks == Axe ? axe : tap.picks == Knife ? knife : nullptr;
      const eng::Vector2 pixel = view.PixelOf(view.knapsack->SlotCenter(tap.cell) + tap.nudge);
      eng::LogCapture capture;
      view.script.Tap(pixel.x, pixel.y);
      view.engine.Tick(1.0f / 60);  // the press
      EXPECT_EQ(view.knapsack->CurrentSelectItem(), picks);
      EXPECT_EQ(view.Picking()->HeldItem(), picks);
      view.RunScript();  // the release
      EXPECT_EQ(view.knapsack->CurrentSelectItem(), nullptr);
      // A tap on an item asks for its information form.
      EXPECT_EQ(capture.Has(eng::LogLevel::Warning, "1013"), picks != nullptr);
      view.Settle();
    }
    setUp();

    // A drag moves the item with the pointer and opens nothing.
    {
      eng::LogCapture capture;
      const eng::Vector2 from = view.PixelOf(view.knapsack->SlotCenter({3, 1}));
      view.script.Drag(from, from + eng::Vector2{0, -60}, 6);
      view.engine.Tick(1.0f / 60);
      EXPECT_EQ(view.knapsack->CurrentSelectItem(), knife);
      for (int i = 0; i < 4; ++i) view.engine.Tick(1.0f / 60);
      // The centre of the knife's box is under the pointer, which has moved.
      const eng::Vector2 pointer = view.input.GetTouch(0)->position;
      EXPECT_LT(pointer.y, from.y - 10);
      const eng::Vector2 centre = view.knapsack->WorldToScreen(knife->GetCenterPosition());
      EXPECT_NEAR(centre.x, pointer.x, 0.5f);
      EXPECT_NEAR(centre.y, pointer.y, 0.5f);
      view.RunScript();
      view.Settle();
      EXPECT_EQ(view.knapsack->CurrentSelectItem(), nullptr);
      EXPECT_FALSE(capture.Has(eng::LogLevel::Warning, "1013"));
    }
    // An item that is not pickable (the backpack zoomed out) is not picked.
    axe->SetInteract(false);
    const eng::Vector2 onAxe = view.PixelOf(view.knapsack->SlotCenter({1, 2}));
    view.script.Tap(onAxe.x, onAxe.y);
    view.engine.Tick(1.0f / 60);
    EXPECT_EQ(view.knapsack->CurrentSelectItem(), nullptr);
    view.RunScript();
  }
}

TEST(BackpackPicking, PausingWhileAnItemIsHeldDropsItInTheNextFrameWithTheTouch) {
  BackpackView view(nullptr);
  ASSERT_NE(view.knapsack, nullptr);
  CommonItem* knife = view.Place({.id = 1001, .name = "Knife", .slots = "0,0|0,1"}, {2, 2}, 1);
  view.operations.ActiveOperation<GameKnapsackOperation>(std::any(view.knapsack));
  const eng::Vector2 from = view.PixelOf(view.knapsack->SlotCenter({2, 2}));
  eng::LogCapture capture;
  view.script.Drag(from, from + eng::Vector2{200, 0}, 20);
  view.engine.Tick(1.0f / 60);
  ASSERT_EQ(view.knapsack->CurrentSelectItem(), knife);
  view.operations.PauseOperation<GameKnapsackOperation>();
  view.engine.Tick(1.0f / 60);  // the touch is still down: the item is let go
  EXPECT_EQ(view.knapsack->CurrentSelectItem(), nullptr);
  EXPECT_EQ(view.Picking()->HeldItem(), nullptr);
  // While paused a new press picks nothing.
  view.RunScript();
  const eng::Vector2 again = view.PixelOf(view.knapsack->SlotCenter({2, 2}));
  view.script.Tap(again.x, again.y);
  view.engine.Tick(1.0f / 60);
  EXPECT_EQ(view.knapsack->CurrentSelectItem(), nullptr);
  view.RunScript();
  view.operations.ResumeOperation<GameKnapsackOperation>();
  view.script.Tap(again.x, again.y);
  view.engine.Tick(1.0f / 60);
  EXPECT_EQ(view.knapsack->CurrentSelectItem(), knife);
  view.RunScript();
}

// A filled backpack, drawn offscreen: placed weapons and armour of several levels, an advanced
// katana, one empty cell, one previewed green and one red, and an expansion piece and a glove
// waiting below.
TEST(BackpackPicture, AFilledBackpackIsDrawnToTheBuildFolder) {
  std::unique_ptr<eng::Window> window = eng::Window::OpenOffscreen(1080, 1920);
  ASSERT_NE(window, nullptr);
  BackpackView view(window.get());
  ASSERT_NE(view.knapsack, nullptr);
  view.camera->transform()->set_position({0, 0, -10});
  view.Place({.id = 1011, .name = "Shield", .slots = "0,0|1,0|0,1|1,1", .type = "Mixed"}, {1, 1}, 3);
  view.Place({.id = 1001, .name = "Knife", .slots = "0,0|0,1"}, {3, 1}, 1);
  view.Place({.id = 1002, .name = "Katana", .slots = "0,0|0,1|0,2"}, {3, 3}, 4, "FlameKatana");
  view.Place({.id = 1009, .name = "Axe", .slots = "0,0|0,1|1,1"}, {1, 3}, 2);
  view.knapsack->SlotAt({1, 5})->Preview(PreviewStates::Correct);
  view.knapsack->SlotAt({2, 5})->Preview(PreviewStates::Error);
  SlotItem* piece = view.knapsack->SpawnSlotItem(5, false);
  piece->transform()->set_localPosition({-260, -130, 0});
  view.rows.push_back(RowSpec{.id = 1005, .name = "Glove", .slots = "0,0|1,0"}.Row());
  CommonItem* idle = view.knapsack->SpawnEquipmentItem(*view.rows.back(), nullptr, 2, false);
  idle->icon->set_sprite(LoadSprite(AssetUtility::GetItemDisplayAsset("Glove", 2)));
  idle->transform()->set_localPosition({170, -60, 0});
  idle->transform()->set_localRotation(-8);

  eng::Renderer renderer(view.engine.GetScene(), window.get());
  view.engine.AddService(eng::FramePhase::Draw, 0, &renderer);
  view.engine.Tick(1.0f / 60);
  std::vector<unsigned char> rgba;
  const auto size = window->ReadPixels(rgba);
  ASSERT_TRUE(size.has_value());
  const fs::path picture = fs::read_symlink("/proc/self/exe").parent_path() / "backpack.png";
  EXPECT_TRUE(window->SaveScreenshot(picture.string()));
  view.engine.RemoveService(&renderer);
  // The cell colour shows where the grid is, and the items cover some of it.
  auto at = [&](eng::Vector2 reference) {
    const int x = static_cast<int>(reference.x), y = 1920 - 1 - static_cast<int>(reference.y);
    const unsigned char* p = &rgba[(static_cast<size_t>(y) * 1080 + static_cast<size_t>(x)) * 4];
    return eng::Color{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
  };
  auto near = [](eng::Color a, eng::Color b) {
    return std::abs(a.r - b.r) < 0.03f && std::abs(a.g - b.g) < 0.03f && std::abs(a.b - b.b) < 0.03f;
  };
  const eng::Vector2 origin{540, 960 + GameFormRectInfo{}.KnapsackHeightOffset};
  EXPECT_TRUE(near(at(origin + view.knapsack->SlotCenter({1, 5}) + eng::Vector2{30, 30}),
                   GameKnapsackSlot::PreviewCorrectColor));
  EXPECT_TRUE(
      near(at(origin + view.knapsack->SlotCenter({2, 5}) + eng::Vector2{30, 30}), GameKnapsackSlot::PreviewErrorColor));
  EXPECT_FALSE(
      near(at(origin + view.knapsack->SlotCenter({1, 1}) + eng::Vector2{30, 30}), GameKnapsackSlot::CommonColor));
}

}  // namespace
}  // namespace ashgrave
