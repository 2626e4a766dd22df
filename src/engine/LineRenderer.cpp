/*
 * Draws a segment as a single quad whose corners lie half the width to either side of the end
 * points. Load and the setters only store values, and PopulateBatches builds the quad from them
 * afresh on each call. The sprite path is turned into a request in Awake, so it has to be loaded
 * by then; while there is no sprite, the band is drawn without a texture.
 */
#include "engine/LineRenderer.h"

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/Template.h"
#include "engine/Transform.h"

namespace eng {

void LineRenderer::SetPosition(int index, Vector3 position) {
  if (index < 0 || index >= positionCount) {
    log::Error("A line has two points; index {0} is ignored.", index);
    return;
  }
  points_[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount) return {};
  return points_[static_cast<size_t>(index)];
}

void LineRenderer::PopulateBatches(std::vector<MeshBatch>& out) {
  // Written as a negation so that a NaN width is refused along with zero and negative ones.
  if (!(width > 0)) return;
  const Vector2 a = points_[0].xy();
  const Vector2 b = points_[1].xy();
  const Vector2 along = (b - a).Normalized();
  // Ends closer than about 1e-5 have no direction, and Normalized answers zero for them.
  if (along == Vector2::Zero()) return;
  // The direction turned a quarter counter-clockwise: a line along (1, 0) with width 0.1 gives (0,
  // 0.05).
  const Vector2 side = Vector2{-along.y, along.x} * (width * 0.5f);
  // World points: the band is built in world units and brought into local space.
  const Transform* t = transform();
  // Converting the finished corners, not the end points, keeps the width in world units whatever
  // the object's scale. With useWorldSpace off, points and width are both local already.
  auto local = [&](Vector2 p) { return useWorldSpace ? t->InverseTransformPoint(Vector3(p)).xy() : p; };

  Rect uv{0, 0, 1, 1};
  const Texture* texture = nullptr;
  if (sprite && sprite->texture) {
    texture = sprite->texture.get();
    const float tw = static_cast<float>(texture->width());
    const float th = static_cast<float>(texture->height());
    // Turns the sprite's pixel rect into fractions of its texture: 64 pixels from x 128 in a
    // 256-wide texture give u 0.5 and a width of 0.25.
    uv = {sprite->rect.x / tw, sprite->rect.y / th, sprite->rect.width / tw, sprite->rect.height / th};
  }
  MeshBatch& batch = out.emplace_back();
  batch.texture = texture;
  const Color c0 = startColor * color_;
  const Color c1 = endColor * color_;
  // u runs along the line, v across it.
  batch.mesh.vertices = {
      {local(a - side), c0, {uv.x, uv.y + uv.height}},
      {local(a + side), c0, {uv.x, uv.y}},
      {local(b + side), c1, {uv.x + uv.width, uv.y}},
      {local(b - side), c1, {uv.x + uv.width, uv.y + uv.height}},
  };
  // Two triangles sharing the diagonal from corner 0 to corner 2.
  batch.mesh.indices = {0, 1, 2, 2, 3, 0};
}

void LineRenderer::Awake() {
  // A sprite set before Awake takes precedence over the loaded path.
  if (!sprite && !spritePath_.empty())
    RequestSprite(spritePath_, [this](std::shared_ptr<const Sprite> s) { sprite = std::move(s); });
}

void LineRenderer::Load(const nlohmann::json& props, const TemplateContext& ctx) {
  BatchedGraphic::Load(props, ctx);
  ReadProperty(props, "useWorldSpace", useWorldSpace);
  ReadProperty(props, "width", width);
  ReadProperty(props, "startColor", startColor);
  ReadProperty(props, "endColor", endColor);
  if (auto it = props.find("positions"); it != props.end()) {
    if (it->is_array() && it->size() == 2) {
      // ReadProperty looks values up by key, so the two array elements are given keys in a
      // temporary object.
      nlohmann::json pair = {{"a", (*it)[0]}, {"b", (*it)[1]}};
      ReadProperty(pair, "a", points_[0]);
      ReadProperty(pair, "b", points_[1]);
    } else {
      log::Warning("A line's 'positions' needs two points; they are left as they were.");
    }
  }
  ReadProperty(props, "sprite", spritePath_);
}

}  // namespace eng
