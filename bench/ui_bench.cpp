// What players feel of the interface: drawing a frame full of forms at the reference resolution
// (beside the cost of one full-screen copy, its baseline), and opening and closing a form over and
// over (the form manager reuses closed instances).

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/Canvas.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "engine/Window.h"
#include "framework/EventComponent.h"
#include "framework/ResourceComponent.h"
#include "framework/ServiceOrder.h"
#include "framework/SpriteAsset.h"
#include "framework/UIComponent.h"
#include "game/menus/DialogParams.h"
#include "game/ui_base/EnumUIForm.h"
#include "game/ui_base/LoadingForm.h"
#include "game/ui_base/MessageExtension.h"
#include "game/ui_base/UIExtension.h"
#include "game_boot.h"

namespace {

namespace fs = std::filesystem;

const fs::path kContent = ASHGRAVE_CONTENT_DIR;

// A data folder of its own for one benchmark run, removed at its end.
struct DataDir {
  DataDir() {
    std::string pattern = (fs::temp_directory_path() / "ashgrave-bench-XXXXXX").string();
    path = mkdtemp(pattern.data()) ? fs::path(pattern) : fs::temp_directory_path() / "ashgrave-bench";
  }
  ~DataDir() { fs::remove_all(path); }
  fs::path path;
};

// The drawing baseline: the loading background copied over the whole 1080 x 1920 offscreen target
// once, as the software renderer does it.
void BM_DrawFullScreenCopy(benchmark::State& state) {
  auto window = eng::Window::OpenOffscreen(1080, 1920);
  fw::ResourceComponent resources;
  resources.SetContentRoot(kContent);
  fw::RegisterSpriteDecoder(resources);
  const auto background = std::dynamic_pointer_cast<const fw::SpriteAsset>(
      resources.LoadAssetNow("Assets/GameMain/Sprites/UI/loading_bg.png"));
  SDL_Texture* texture =
      window && background && background->Sprite() ? background->Sprite()->texture->ForWindow(*window, false) : nullptr;
  if (!texture) {
    state.SkipWithError("no offscreen window or no loading background");
    return;
  }
  SDL_Renderer* r = window->renderer();
  const SDL_Rect whole{0, 0, 1080, 1920};
  for (auto _ : state) {
    SDL_RenderCopy(r, texture, nullptr, &whole);
    SDL_RenderFlush(r);
  }
}
BENCHMARK(BM_DrawFullScreenCopy)->Unit(benchmark::kMillisecond);

// The game launched as the app wires it, drawing offscreen at 1080 x 1920: the loading screen, the
// message box opened with its record as the game opens it (over the shared dim), a toast, and a
// grid of 48 cards with a frame, an icon and two labels each: about as much as the busiest menu
// tab shows. Still, or with the progress bar under it all moving.
void BM_DrawFormHeavyFrame(benchmark::State& state) {
  DataDir data;
  ashgrave::GameEntry::OpenSdk = true;
  // A returning player stays on the loading screen in the main procedure (a new one is sent into a
  // level, which closes the forms).
  bench::GameBoot(data.path, kContent, nullptr).RunUntil([] { return false; }, 120);
  bench::GameBoot game(data.path, kContent, eng::Window::OpenOffscreen(1080, 1920));
  if (!game.window()) {
    state.SkipWithError("no offscreen window");
    return;
  }
  if (!game.RunUntil([&] { return game.InMainProcedure(); })) {
    state.SkipWithError("the main procedure was not reached");
    return;
  }
  // The loading screen stays open and goes under the form groups, so the box shows over it.
  ashgrave::LoadingForm* loading = ashgrave::UIExtension::GetLoadingForm();
  if (!loading || !ashgrave::UIExtension::HasLoadingForm()) {
    state.SkipWithError("the loading screen is not open");
    return;
  }
  loading->transform()->SetAsFirstSibling();
  auto params = std::make_shared<ashgrave::DialogParams>();
  params->Mode = 2;
  params->Title = "Unfinished battle";
  params->Message = "A battle was left in the middle of a wave. Continue where it stopped, or give it up?";
  params->ConfirmText = "Continue";
  params->CancelText = "Give up";
  params->HasCloseButton = true;
  params->OnClickConfirm = [](const std::string&) {};
  params->OnClickCancel = [](const std::string&) {};
  if (!ashgrave::UIExtension::OpenUIForm(ashgrave::EnumUIForm::DialogForm, params)) {
    state.SkipWithError("the message box did not open");
    return;
  }
  ashgrave::MessageExtension::ShowTitleMessage("Saved", false);

  eng::Scene& scene = game.engine().GetScene();
  fw::ResourceComponent& resources = game.framework().Resource();
  eng::GameObject* root = scene.CreateObject("Cards", nullptr, true);
  root->rectTransform()->set_sizeDelta({1080, 1920});
  root->AddComponent<eng::Canvas>()->sortingOrder = 100;
  const auto panel =
      std::dynamic_pointer_cast<const fw::SpriteAsset>(resources.LoadAssetNow("Assets/GameMain/Sprites/UI/panel.png"));
  const auto icon = std::dynamic_pointer_cast<const fw::SpriteAsset>(
      resources.LoadAssetNow("Assets/GameMain/Sprites/UI/button_close.png"));
  if (!panel || !icon) {
    state.SkipWithError("a shipped picture is missing");
    return;
  }
  for (int i = 0; i < 48; ++i) {
    eng::GameObject* card = scene.CreateObject("Card", root, true);
    card->rectTransform()->set_anchoredPosition(
        {-450.0f + 150.0f * static_cast<float>(i % 7), -700.0f + 200.0f * static_cast<float>(i / 7)});
    card->rectTransform()->set_sizeDelta({140, 190});
    auto* frame = card->AddComponent<eng::Image>();
    frame->set_sprite(panel->Sprite());
    frame->type = eng::Image::Type::Sliced;
    eng::GameObject* iconObject = scene.CreateObject("Icon", card, true);
    iconObject->rectTransform()->set_sizeDelta({100, 104});
    iconObject->AddComponent<eng::Image>()->set_sprite(icon->Sprite());
    for (int line = 0; line < 2; ++line) {
      eng::GameObject* text = scene.CreateObject("Text", card, true);
      text->rectTransform()->set_anchoredPosition({0, -60.0f - 30.0f * static_cast<float>(line)});
      text->rectTransform()->set_sizeDelta({140, 30});
      auto* label = text->AddComponent<eng::Label>();
      label->set_fontSize(28);
      label->set_text(line == 0 ? "Lv." + std::to_string(i + 1) : std::to_string(i * 37) + "/120");
    }
  }
  // Two seconds of frames: the box's pop-up animation and the dim's fade end, every picture arrives.
  game.RunUntil([] { return false; }, 120);
  if (!ashgrave::UIExtension::HasUIForm(ashgrave::EnumUIForm::DialogForm)) {
    state.SkipWithError("the message box closed");
    return;
  }
  eng::Renderer& renderer = game.renderer();
  SDL_Renderer* r = game.window()->renderer();
  renderer.Draw();  // what is made once is made before timing
  SDL_RenderFlush(r);
  // moving: the loading screen's progress bar, near the bottom of the frame, moves every frame, so
  // little of the frame stays as it was.
  const bool moving = state.range(0) == 1;
  int frame = 0;
  for (auto _ : state) {
    if (moving) ashgrave::UIExtension::SetLoadingFormProgress(static_cast<float>(++frame % 100) / 100.0f);
    renderer.Draw();
    SDL_RenderFlush(r);
  }
}
BENCHMARK(BM_DrawFormHeavyFrame)->ArgName("moving")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One open (answered on the next frame) and one close of the same form, the instance reused.
void BM_OpenAndCloseAForm(benchmark::State& state) {
  eng::RegisterWidgets();
  eng::ManualClock clock{0};
  eng::Engine engine(&clock);
  fw::ResourceComponent resources;
  resources.SetContentRoot(kContent);
  fw::RegisterSpriteDecoder(resources);
  fw::EventComponent events;
  fw::UIComponent ui(engine.GetScene(), events, resources);
  engine.AddService(eng::FramePhase::Services, fw::ServiceOrder::Resource, &resources);
  engine.AddService(eng::FramePhase::Services, fw::ServiceOrder::UI, &ui);
  engine.AddService(eng::FramePhase::Services, fw::ServiceOrder::Event, &events);
  ui.AddUIGroup("Top", 0);
  const std::string dialog = "Assets/GameMain/UI/UIForms/DialogForm.prefab";
  for (auto _ : state) {
    const int serial = ui.OpenUIForm(dialog, "Top");
    engine.Tick(1.0f / 60);
    if (!ui.CloseUIForm(serial)) {
      state.SkipWithError("the form did not open");
      break;
    }
    engine.Tick(1.0f / 60);
  }
  state.counters["pooled"] = ui.PooledInstanceCount(dialog);
  engine.RemoveService(&ui);
  ui.Shutdown();
  engine.RemoveService(&resources);
  engine.RemoveService(&events);
}
BENCHMARK(BM_OpenAndCloseAForm)->Iterations(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
