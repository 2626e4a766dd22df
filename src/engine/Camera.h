#pragma once
// The orthographic camera that draws world objects. It looks down -Z from its object's position
// (rotation is not applied); the screen is its viewport in window pixels, y down from the top-left
// corner; viewport points run from (0,0) at the lower left to (1,1) at the upper right.

#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace eng {

class Camera final : public Behaviour {
 public:
  Camera();
  ~Camera() override;

  // The first enabled camera on an active object, in the order they were made; null when none.
  static Camera* main();
  // Every live camera, in the order they were made.
  static const std::vector<Camera*>& allCameras();

  // Half the height of the view, in world units.
  float orthographicSize() const { return orthographicSize_; }
  void set_orthographicSize(float size) { orthographicSize_ = size > 0 ? size : orthographicSize_; }
  Color backgroundColor() const { return backgroundColor_; }
  void set_backgroundColor(Color color) { backgroundColor_ = color; }

  // The viewport in window pixels: where its top-left corner sits and its size (the window sets it
  // when it letterboxes). A size that is not positive is ignored.
  void SetViewport(Vector2 topLeft, Vector2 size);
  Vector2 viewportOffset() const { return viewportOffset_; }
  Vector2 viewportSize() const { return viewportSize_; }
  // Width over height of the viewport.
  float aspect() const { return viewportSize_.x / viewportSize_.y; }

  // z passes through unchanged.
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 WorldToViewportPoint(Vector3 world) const;

  // "orthographicSize": number, "backgroundColor": colour.
  void Load(const nlohmann::json& props, const TemplateContext& ctx) override;

 private:
  Vector2 Center() const;

  float orthographicSize_ = 5;
  Color backgroundColor_ = Color::Black();
  Vector2 viewportOffset_;
  Vector2 viewportSize_{1080, 1920};
};

}  // namespace eng
