/*
 * Treats the first touch as the pointer and maps it to window, canvas and world positions and to
 * the interface graphics beneath it. FirstTouch feeds all the position queries, and a missing
 * input, camera or engine gives an empty or zero answer.
 */
#include "game/util/RaycastUtility.h"

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Renderer.h"

namespace ashgrave::RaycastUtility {

namespace {

std::optional<eng::Touch> FirstTouch() {
  const eng::Input* input = eng::Input::Current();
  return input ? input->GetTouch(0) : std::nullopt;
}

}  // namespace

bool IsMouseClick(int mouseButton, bool ignoreUI) {
  const eng::Input* input = eng::Input::Current();
  if (mouseButton != 0 || !input || !input->GetMouseButtonDown()) return false;
  if (ignoreUI) return true;
  const std::optional<eng::Vector2> position = GetCurrentMouseCanvasPosition();
  // Without a canvas position there is nothing to test against, so the press counts as clear of
  // the interface.
  return !position || GetCurrentOverUI(*position).empty();
}

std::optional<eng::Vector2> GetCurrentMousePosition() {
  const std::optional<eng::Touch> touch = FirstTouch();
  if (!touch) return std::nullopt;
  return touch->position;
}

std::optional<eng::Vector2> GetCurrentMouseCanvasPosition() {
  const std::optional<eng::Touch> touch = FirstTouch();
  if (!touch) return std::nullopt;
  return touch->canvasPosition;
}

eng::Vector2 GetCurrentMouseWorldPosition() {
  const std::optional<eng::Vector2> screen = GetCurrentMousePosition();
  const eng::Camera* camera = eng::Camera::main();
  // (0, 0) is also a real world point; check GetCurrentMousePosition first to tell the two apart.
  if (!screen || !camera) return {0, 0};
  return camera->ScreenToWorldPoint({screen->x, screen->y, 0}).xy();
}

std::vector<eng::Graphic*> GetCurrentOverUI(eng::Vector2 canvasPosition) {
  eng::Engine* engine = eng::Engine::Current();
  if (!engine) return {};
  return eng::Renderer::RaycastAll(engine->GetScene(), canvasPosition);
}

}  // namespace ashgrave::RaycastUtility
