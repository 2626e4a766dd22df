#pragma once
// The roots of the UI. A root canvas spans the 1080 x 1920 reference area (it sets its own size).
// A screen overlay (menus, pop-ups) puts its objects' world positions in those units. A camera
// canvas (the battle form and the backpack) lies over its camera's view in that camera's world:
// its objects' world positions, and so their colliders and the physics picks that find them, are
// in world units, while its reference units still meet the screen where an overlay's would, so
// drawing and pointer hit-tests treat both kinds alike. Canvases draw by sorting order, then scene
// order; a nested canvas with overrideSorting draws in its own slot. CanvasGroup fades and locks
// the subtree under it.

#include <nlohmann/json_fwd.hpp>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace eng {

class Camera;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

class Canvas : public Behaviour {
 public:
  int sortingOrder = 0;
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  // The camera a camera canvas lies over; the main camera when unset.
  Ref<Camera> worldCamera;
  // Only for nested canvases: draw in its own sorting slot rather than inside the parent's tree.
  bool overrideSorting = false;

  // The top-most canvas above (or at) this one; it places everything under it on screen.
  Canvas* rootCanvas() const;
  bool isRootCanvas() const { return rootCanvas() == this; }
  // Reference units (lower-left origin, y up) to world space and back, through the root canvas.
  Vector2 ReferenceToWorld(Vector2 reference) const;
  Vector2 WorldToReference(Vector2 world) const;
  // Screen pixels (y down) to the root canvas's world and back: through the screen's letterbox for
  // an overlay, through the camera for a camera canvas, which give the same reference point.
  Vector2 ScreenToWorld(Vector2 pixel) const;
  Vector2 WorldToScreen(Vector2 world) const;

  // The camera a root camera canvas lies over: null for overlays and when there is no camera.
  Camera* camera() const;
  // Lays a root camera canvas over its camera's view, centred, its reference area as tall as the
  // view (one reference unit is 2 x orthographicSize / 1920 world units). Done when the canvas
  // wakes and after every frame's updates, so it follows a moving camera; call it after moving the
  // camera in between. Nothing for overlays.
  void PlaceInCamera();

  // "sortingOrder", "overrideSorting", "renderMode" ("ScreenSpaceOverlay" or "ScreenSpaceCamera").
  void Load(const nlohmann::json& props, const TemplateContext& ctx) override;

 protected:
  void Awake() override;
  void LateUpdate(const Time& time) override;
};

// Clips the drawing and the pointer hits of everything under its object (itself included) to its
// object's rect: the viewport of a scroll view. Masks inside masks clip to both.
class RectMask2D : public Behaviour {};

class CanvasGroup : public Behaviour {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  // Groups above this one do not apply to its subtree.
  bool ignoreParentGroups = false;

  // What the groups from `object` up its parents make of it (enabled groups only).
  static float AlphaOf(const GameObject* object);
  static bool InteractableOf(const GameObject* object);
  static bool BlocksRaycastsOf(const GameObject* object);

  // "alpha", "interactable", "blocksRaycasts", "ignoreParentGroups".
  void Load(const nlohmann::json& props, const TemplateContext& ctx) override;
};

// Puts the widget classes into ClassRegistry<Component> under their plain names ("Canvas", "Image",
// "Label", "CanvasGroup", "RectMask2D", "Gradient", "MeshGraphic", "SpriteRenderer", "Button", "Slider",
// "ScrollRect", "HorizontalLayoutGroup", "VerticalLayoutGroup", "GridLayoutGroup"). Call once before
// building templates: a static library's registration alone may be dropped by the linker. Safe to
// call again.
void RegisterWidgets();

}  // namespace eng
