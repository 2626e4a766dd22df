#pragma once
// What the pointer is over: its screen and world position, the interface graphics under it, and the
// scene objects a physics ray finds there. Nothing in the game calls these yet.

#include <optional>
#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Math.h"
#include "engine/Physics2D.h"

namespace ashgrave::RaycastUtility {

// A touch has just begun (`mouseButton` 0: the first touch is the mouse's left button) and, unless
// `ignoreUI`, it is not over an interface graphic.
bool IsMouseClick(int mouseButton, bool ignoreUI);
// The first touch's position in window pixels; none without a touch.
std::optional<eng::Vector2> GetCurrentMousePosition();
// Through the main camera; (0, 0) without a touch or a camera.
eng::Vector2 GetCurrentMouseWorldPosition();
// The interface graphics at a canvas point, top-most first.
std::vector<eng::Graphic*> GetCurrentOverUI(eng::Vector2 canvasPosition);

// At most this many physics hits are looked at.
inline constexpr int kMaxHits = 5;

// The first object under the pointer, among the physics hits at its world position, that carries a T.
template <class T>
T* CheckCurrentMouseGameObject() {
  if (!GetCurrentMousePosition()) return nullptr;
  eng::Engine* engine = eng::Engine::Current();
  if (!engine) return nullptr;
  const std::vector<eng::RaycastHit2D> hits =
      engine->GetPhysics2D().RaycastAll(GetCurrentMouseWorldPosition(), {0, 0}, 0);
  for (size_t i = 0; i < hits.size() && i < static_cast<size_t>(kMaxHits); ++i)
    if (hits[i].collider)
      if (T* found = hits[i].collider->gameObject()->template GetComponent<T>()) return found;
  return nullptr;
}

// The first interface object under the pointer that carries a T.
std::optional<eng::Vector2> GetCurrentMouseCanvasPosition();
template <class T>
T* CheckCurrentMouseUI() {
  const std::optional<eng::Vector2> position = GetCurrentMouseCanvasPosition();
  if (!position) return nullptr;
  for (eng::Graphic* graphic : GetCurrentOverUI(*position))
    if (T* found = graphic->gameObject()->template GetComponent<T>()) return found;
  return nullptr;
}

}  // namespace ashgrave::RaycastUtility
