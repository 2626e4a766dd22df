/*
 * Maps points between world, viewport and screen space and keeps the list of live cameras that
 * main() searches. Screen conversions go by way of the viewport ones, which work from the camera's
 * centre, orthographicSize_ and aspect(). The constructor and destructor keep the list current.
 */
#include "engine/Camera.h"

#include <algorithm>
#include <vector>

#include "engine/ClassRegistry.h"
#include "engine/Engine.h"
#include "engine/Template.h"
#include "engine/Transform.h"

namespace eng {
namespace {

// Every live camera in the order made. Cameras remove themselves when they go, so the list never
// holds a dead one.
std::vector<Camera*>& Cameras() {
  static std::vector<Camera*> cameras;
  return cameras;
}

}  // namespace

ENG_REGISTER_CLASS(eng::Component, "Camera", Camera);

Camera::Camera() {
  Cameras().push_back(this);
  // Until the next frame gives it the screen's, a new camera takes the screen it is made on.
  if (Engine* engine = Engine::Current()) {
    const Rect view = engine->GetScreen().letterbox().viewport();
    SetViewport({view.x, view.y}, {view.width, view.height});
  }
}

Camera::~Camera() { std::erase(Cameras(), this); }

Camera* Camera::main() {
  for (Camera* camera : Cameras())
    if (camera->gameObject() && camera->isActiveAndEnabled()) return camera;
  return nullptr;
}

const std::vector<Camera*>& Camera::allCameras() { return Cameras(); }

void Camera::SetViewport(Vector2 topLeft, Vector2 size) {
  viewportOffset_ = topLeft;
  // A zero height would make aspect() divide by zero, so the old size stays; the offset is taken
  // either way.
  if (size.x > 0 && size.y > 0) viewportSize_ = size;
}

// A camera without an object counts as standing at the origin.
Vector2 Camera::Center() const { return gameObject() ? transform()->position().xy() : Vector2{}; }

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
  Vector2 c = Center();
  float halfH = orthographicSize_;
  float halfW = halfH * aspect();
  // With size 5 and a 1080 by 1920 viewport, halfW is 5 * 0.5625 = 2.8125, so viewport x = 1 lands
  // 2.8125 right of the centre.
  return {c.x + (viewport.x * 2 - 1) * halfW, c.y + (viewport.y * 2 - 1) * halfH, viewport.z};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  Vector2 c = Center();
  float halfH = orthographicSize_;
  float halfW = halfH * aspect();
  return {((world.x - c.x) / halfW + 1) / 2, ((world.y - c.y) / halfH + 1) / 2, world.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  float vx = (screen.x - viewportOffset_.x) / viewportSize_.x;
  // Screen y runs down and viewport y runs up, hence the flip here and in WorldToScreenPoint.
  float vy = 1 - (screen.y - viewportOffset_.y) / viewportSize_.y;
  return ViewportToWorldPoint({vx, vy, screen.z});
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  Vector3 v = WorldToViewportPoint(world);
  return {viewportOffset_.x + v.x * viewportSize_.x, viewportOffset_.y + (1 - v.y) * viewportSize_.y, world.z};
}

void Camera::Load(const nlohmann::json& props, const TemplateContext& ctx) {
  Behaviour::Load(props, ctx);
  float size = orthographicSize_;
  // Goes through the setter, so a size of zero or less keeps the current one.
  if (ReadProperty(props, "orthographicSize", size)) set_orthographicSize(size);
  ReadProperty(props, "backgroundColor", backgroundColor_);
}

}  // namespace eng
