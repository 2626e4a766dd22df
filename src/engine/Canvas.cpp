/*
 * Converts points between the 1080 x 1920 reference area, a canvas's world space and screen
 * pixels, and lays camera canvases over their view. Each conversion first climbs to the root
 * canvas, so a nested canvas gives the same answers as its root. Placement runs on waking and in
 * each late update; conversions use the transform it left behind. The group queries share one walk
 * up the parents, which folds the settings of the groups it meets into one value.
 */
#include "engine/Canvas.h"

#include <nlohmann/json.hpp>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Template.h"
#include "engine/Window.h"

namespace eng {

// Climbs the whole parent chain and keeps the last enabled canvas it meets, so the highest one
// wins. Disabled canvases above are passed over, but this one is the answer when nothing above
// qualifies, even if it is disabled itself.
Canvas* Canvas::rootCanvas() const {
  const Canvas* top = this;
  for (const Transform* t = transform()->parent(); t; t = t->parent())
    for (Canvas* c : t->gameObject()->GetComponents<Canvas>())
      if (c->enabled()) top = c;
  return const_cast<Canvas*>(top);
}

Vector2 Canvas::ReferenceToWorld(Vector2 reference) const {
  const Canvas* root = rootCanvas();
  const RectTransform* rt = root->gameObject()->rectTransform();
  // With no RectTransform the root's origin stands for the middle of the area: reference (540,
  // 960) becomes local (0, 0).
  if (!rt) return root->transform()->TransformPoint(Vector3(reference - kReferenceSize * 0.5f)).xy();
  const Rect r = rt->rect();
  // Scales by the share of the area, then offsets by the rect's corner: with r.x = -540 and
  // r.width = 1080, reference x 270 gives local x -270.
  const Vector2 local{r.x + reference.x / kReferenceSize.x * r.width, r.y + reference.y / kReferenceSize.y * r.height};
  return rt->TransformPoint(Vector3(local)).xy();
}

Vector2 Canvas::WorldToReference(Vector2 world) const {
  const Canvas* root = rootCanvas();
  const RectTransform* rt = root->gameObject()->rectTransform();
  const Vector2 local = root->transform()->InverseTransformPoint(Vector3(world)).xy();
  if (!rt) return local + kReferenceSize * 0.5f;
  const Rect r = rt->rect();
  // A rect without width or height has no inverse; answering (0, 0) avoids dividing by zero.
  if (r.width == 0 || r.height == 0) return {};
  return {(local.x - r.x) / r.width * kReferenceSize.x, (local.y - r.y) / r.height * kReferenceSize.y};
}

Vector2 Canvas::ScreenToWorld(Vector2 pixel) const {
  if (const Camera* view = rootCanvas()->camera()) return view->ScreenToWorldPoint(Vector3(pixel)).xy();
  Engine* engine = Engine::Current();
  // With no engine there is no letterbox to undo, so the pixel is taken as a reference point.
  return ReferenceToWorld(engine ? engine->GetScreen().ToReference(pixel) : pixel);
}

Vector2 Canvas::WorldToScreen(Vector2 world) const {
  if (const Camera* view = rootCanvas()->camera()) return view->WorldToScreenPoint(Vector3(world)).xy();
  const Vector2 reference = WorldToReference(world);
  Engine* engine = Engine::Current();
  return engine ? engine->GetScreen().ToPixel(reference) : reference;
}

Camera* Canvas::camera() const {
  if (renderMode != RenderMode::ScreenSpaceCamera || !isRootCanvas()) return nullptr;
  if (Camera* chosen = worldCamera.Get()) return chosen;
  return Camera::main();
}

// Works from the rect's lower-left corner rather than its pivot. With orthographicSize 9.6, unit
// is 0.01 and halfWidth 5.4; a centred pivot has r.x = -540, so the x position is centre.x - 5.4 +
// 5.4, the camera's own x.
void Canvas::PlaceInCamera() {
  const Camera* view = camera();
  RectTransform* rt = gameObject()->rectTransform();
  if (!view || !rt) return;
  const float halfHeight = view->orthographicSize();
  const float halfWidth = halfHeight * kReferenceSize.x / kReferenceSize.y;
  const float unit = 2 * halfHeight / kReferenceSize.y;  // world units a reference unit
  const Vector3 centre = view->transform()->position();
  // Reference (0, 0) meets the view's lower-left corner, whatever the rect's pivot.
  const Rect r = rt->rect();
  rt->set_localRotation(0);
  rt->set_localScale({unit, unit, 1});
  rt->set_position({centre.x - halfWidth - unit * r.x, centre.y - halfHeight - unit * r.y, 0});
}

void Canvas::Awake() {
  // A root canvas is the reference area: its size is not the template's to choose.
  if (RectTransform* rt = gameObject()->rectTransform(); rt && isRootCanvas()) {
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, kReferenceSize.x);
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, kReferenceSize.y);
  }
  // Must follow the sizing, because placement reads the rect's corner, which moves with its size.
  PlaceInCamera();
}

void Canvas::LateUpdate(const Time&) { PlaceInCamera(); }

void Canvas::Load(const nlohmann::json& props, const TemplateContext&) {
  ReadProperty(props, "sortingOrder", sortingOrder);
  ReadProperty(props, "overrideSorting", overrideSorting);
  std::string mode;
  // A mode that matches neither name is logged and leaves renderMode as it was.
  if (ReadProperty(props, "renderMode", mode)) {
    if (mode == "ScreenSpaceCamera")
      renderMode = RenderMode::ScreenSpaceCamera;
    else if (mode == "ScreenSpaceOverlay")
      renderMode = RenderMode::ScreenSpaceOverlay;
    else
      log::Warning("Canvas '{0}': unknown render mode '{1}'.", gameObject()->name(), mode);
  }
}

namespace {
// Visits the enabled groups from `object` upwards, stopping after one that ignores its parents.
template <class F>
void ForGroups(const GameObject* object, F&& visit) {
  for (const Transform* t = object ? object->transform() : nullptr; t; t = t->parent()) {
    bool stop = false;
    for (const CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>()) {
      if (!g->enabled()) continue;
      visit(*g);
      stop = stop || g->ignoreParentGroups;
    }
    // Checked only after the object's whole list, so groups beside the one that ignores its
    // parents still count, whatever their order.
    if (stop) return;
  }
}
}  // namespace

// Multiplies the alphas on the way up: 0.5 inside 0.5 gives 0.25. A null object, or one with no
// enabled groups, gives 1.
float CanvasGroup::AlphaOf(const GameObject* object) {
  float alpha = 1;
  ForGroups(object, [&](const CanvasGroup& g) { alpha *= g.alpha; });
  return alpha;
}

// One group that is not interactable locks everything below it; a group further down can't unlock
// it except by ignoring its parents.
bool CanvasGroup::InteractableOf(const GameObject* object) {
  bool on = true;
  ForGroups(object, [&](const CanvasGroup& g) { on = on && g.interactable; });
  return on;
}

bool CanvasGroup::BlocksRaycastsOf(const GameObject* object) {
  bool on = true;
  ForGroups(object, [&](const CanvasGroup& g) { on = on && g.blocksRaycasts; });
  return on;
}

void CanvasGroup::Load(const nlohmann::json& props, const TemplateContext&) {
  ReadProperty(props, "alpha", alpha);
  ReadProperty(props, "interactable", interactable);
  ReadProperty(props, "blocksRaycasts", blocksRaycasts);
  ReadProperty(props, "ignoreParentGroups", ignoreParentGroups);
}

}  // namespace eng
