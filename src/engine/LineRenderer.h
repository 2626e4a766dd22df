#pragma once
// A straight line between two points, as a band of `width` units with a colour running from the
// start to the end; a sprite, when given, is stretched along it. The points are in world space
// (of the line's canvas inside a canvas tree) or in the object's local space.

#include <array>
#include <memory>
#include <string>

#include "engine/BatchedGraphic.h"

namespace eng {

class LineRenderer : public BatchedGraphic {
 public:
  bool useWorldSpace = true;
  float width = 0.1f;
  Color startColor = Color::White();
  Color endColor = Color::White();
  std::shared_ptr<const Sprite> sprite;

  static constexpr int positionCount = 2;
  // Index 0 or 1; others are logged and ignored (answer zero).
  void SetPosition(int index, Vector3 position);
  Vector3 GetPosition(int index) const;
  void SetPositions(Vector3 start, Vector3 end) { points_ = {start, end}; }

  void PopulateBatches(std::vector<MeshBatch>& out) override;

  // "useWorldSpace", "width", "startColor", "endColor", "positions" ([[x, y, z], [x, y, z]]),
  // "sprite" (a path), and those of BatchedGraphic.
  void Load(const nlohmann::json& props, const TemplateContext& ctx) override;

 protected:
  void Awake() override;

 private:
  std::array<Vector3, 2> points_{};
  std::string spritePath_;
};

}  // namespace eng
