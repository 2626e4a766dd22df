// What players feel of the interface: drawing a frame full of forms at the reference resolution, and
// opening and closing a form over and over (the form manager reuses closed instances).

#include <benchmark/benchmark.h>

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

namespace {

namespace fs = std::filesystem;

const fs::path kContent = ASHGRAVE_CONTENT_DIR;

// Builds a shipped template under `parent` and gives its images their sprites at once.
eng::GameObject* Build(fw::ResourceComponent& resources, eng::Scene& scene, const std::string& path,
                       eng::GameObject* parent) {
  const fw::AssetPtr asset = resources.LoadAssetNow(path);
  if (!asset || !asset->JsonShared()) return nullptr;
  eng::GameObject* object = eng::Instantiate(scene, asset->JsonShared(), parent);
  for (eng::Image* image : object->GetComponentsInChildren<eng::Image>(true)) {
    if (image->spritePath().empty()) continue;
    if (const auto* sprite = dynamic_cast<const fw::SpriteAsset*>(resources.LoadAssetNow(image->spritePath()).get()))
      image->set_sprite(sprite->Sprite());
  }
  return object;
}

// The loading screen, a dialog over a dim, a toast, and a grid of 48 cards with a frame, an icon and
// two labels each: about as much as the busiest menu tab shows.
void BM_DrawFormHeavyFrame(benchmark::State& state) {
  eng::RegisterWidgets();
  eng::ManualClock clock{0};
  eng::Engine engine(&clock);
  auto window = eng::Window::OpenOffscreen(1080, 1920);
  if (!window) {
    state.SkipWithError("no offscreen window");
    return;
  }
  fw::ResourceComponent resources;
  resources.SetContentRoot(kContent);
  fw::RegisterSpriteDecoder(resources);
  eng::Scene& scene = engine.GetScene();
  eng::GameObject* root = scene.CreateObject("Canvas", nullptr, true);
  root->rectTransform()->set_sizeDelta({1080, 1920});
  root->AddComponent<eng::Canvas>();
  const char* shipped[] = {"Assets/GameMain/UI/UIForms/LoadingForm.prefab",
                           "Assets/GameMain/Templates/ScreenDim.prefab", "Assets/GameMain/UI/UIForms/DialogForm.prefab",
                           "Assets/GameMain/Templates/MessageItem.prefab"};
  for (const char* path : shipped) {
    eng::GameObject* object = Build(resources, scene, path, root);
    if (!object) {
      state.SkipWithError("a shipped template is missing");
      return;
    }
    object->SetActive(true);
    for (eng::CanvasGroup* group : object->GetComponentsInChildren<eng::CanvasGroup>(true)) group->alpha = 1;
    if (eng::Transform* model = object->transform()->Find("Model")) model->gameObject()->SetActive(true);
  }
  const auto panel =
      std::dynamic_pointer_cast<const fw::SpriteAsset>(resources.LoadAssetNow("Assets/GameMain/Sprites/UI/panel.png"));
  const auto icon = std::dynamic_pointer_cast<const fw::SpriteAsset>(
      resources.LoadAssetNow("Assets/GameMain/Sprites/UI/button_close.png"));
  for (int i = 0; i < 48; ++i) {
    eng::GameObject* card = scene.CreateObject("Card", root, true);
    card->rectTransform()->set_anchoredPosition(
        {-450.0f + 150.0f * static_cast<float>(i % 7), -700.0f + 200.0f * static_cast<float>(i / 7)});
    card->rectTransform()->set_sizeDelta({140, 190});
    auto* frame = card->AddComponent<eng::Image>();
    frame->set_sprite(panel ? panel->Sprite() : nullptr);
    frame->type = eng::Image::Type::Sliced;
    eng::GameObject* iconObject = scene.CreateObject("Icon", card, true);
    iconObject->rectTransform()->set_sizeDelta({100, 104});
    iconObject->AddComponent<eng::Image>()->set_sprite(icon ? icon->Sprite() : nullptr);
    for (int line = 0; line < 2; ++line) {
      eng::GameObject* text = scene.CreateObject("Text", card, true);
      text->rectTransform()->set_anchoredPosition({0, -60.0f - 30.0f * static_cast<float>(line)});
      text->rectTransform()->set_sizeDelta({140, 30});
      auto* label = text->AddComponent<eng::Label>();
      label->set_fontSize(28);
      label->set_text(line == 0 ? "Lv." + std::to_string(i + 1) : std::to_string(i * 37) + "/120");
    }
  }
  eng::Renderer renderer(scene, window.get());
  renderer.Draw();  // textures and text are made once, before timing
  for (auto _ : state) renderer.Draw();
}
BENCHMARK(BM_DrawFormHeavyFrame)->Unit(benchmark::kMillisecond);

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
