#pragma once
// The roots of the UI. A root canvas spans the 1080 x 1920 reference area (it sets its own size);
// its objects' world positions are in those units. Canvases draw by sorting order, then scene
// order; a nested canvas with overrideSorting draws in its own slot. CanvasGroup fades and locks
// the subtree under it.

#include <nlohmann/json_fwd.hpp>

#include "engine/Component.h"
#include "engine/Math.h"

namespace eng {

class Canvas : public Behaviour {
 public:
  int sortingOrder = 0;
  // Only for nested canvases: draw in its own sorting slot rather than inside the parent's tree.
  bool overrideSorting = false;

  // The top-most canvas above (or at) this one; it places everything under it on screen.
  Canvas* rootCanvas() const;
  bool isRootCanvas() const { return rootCanvas() == this; }
  // Reference units (lower-left origin, y up) to world space and back, through the root canvas.
  Vector2 ReferenceToWorld(Vector2 reference) const;
  Vector2 WorldToReference(Vector2 world) const;

  // "sortingOrder", "overrideSorting".
  void Load(const nlohmann::json& props, const TemplateContext& ctx) override;

 protected:
  void Awake() override;
};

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
// "Label", "CanvasGroup", "Gradient", "MeshGraphic", "SpriteRenderer", "Button", "Slider",
// "ScrollRect", "HorizontalLayoutGroup", "VerticalLayoutGroup", "GridLayoutGroup"). Call once before
// building templates: a static library's registration alone may be dropped by the linker. Safe to
// call again.
void RegisterWidgets();

}  // namespace eng
