/*
 * Builds and tints the meshes of UI elements and decides whether a pointer hits them. A graphic
 * appends vertices and triangle indices to a shared mesh, and a gradient can then recolour what is
 * there. Indices are offset by the vertices already present, so several shapes can follow one
 * another in a mesh. Hit tests bring the world point into the element's local space and compare it
 * with the rectangle or, for free-form meshes, with the triangles.
 */
#include "engine/Graphic.h"

#include <nlohmann/json.hpp>

#include "engine/Canvas.h"
#include "engine/RectTransform.h"
#include "engine/Sprite.h"
#include "engine/Template.h"
#include "engine/Text.h"

namespace eng {

// Multiplies channel by channel, so a colour of all ones leaves the other unchanged.
Color operator*(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

void UiMesh::AddQuad(const Rect& r, const Rect& uv, Color c) {
  if (r.width == 0 || r.height == 0) return;
  const int base = static_cast<int>(vertices.size());
  // The lower edge gets the larger v, so uv.y lands on the yMax edge. The corners run yMin to yMax
  // on the left, then back down on the right.
  vertices.push_back({{r.xMin(), r.yMin()}, c, {uv.x, uv.y + uv.height}});
  vertices.push_back({{r.xMin(), r.yMax()}, c, {uv.x, uv.y}});
  vertices.push_back({{r.xMax(), r.yMax()}, c, {uv.x + uv.width, uv.y}});
  vertices.push_back({{r.xMax(), r.yMin()}, c, {uv.x + uv.width, uv.y + uv.height}});
  // Two triangles share the diagonal from corner 0 to corner 2. With four vertices already present
  // the indices are 4, 5, 6, 6, 7, 4.
  for (int i : {0, 1, 2, 2, 3, 0}) indices.push_back(base + i);
}

// Triangles share the first point: five points give 0-1-2, 0-2-3 and 0-3-4. The outline must be
// convex, or at least fully visible from that point, for the fan to fill it correctly.
void UiMesh::AddFan(const std::vector<UiVertex>& points) {
  if (points.size() < 3) return;
  const int base = static_cast<int>(vertices.size());
  vertices.insert(vertices.end(), points.begin(), points.end());
  for (int i = 1; i + 1 < static_cast<int>(points.size()); ++i) {
    indices.push_back(base);
    indices.push_back(base + i);
    indices.push_back(base + i + 1);
  }
}

Rect UiMesh::Bounds() const {
  if (vertices.empty()) return {};
  // Starts from a real vertex, not from zero, so a mesh away from the origin does not get bounds
  // stretched to it.
  Vector2 lo = vertices.front().position;
  Vector2 hi = lo;
  for (const auto& v : vertices) {
    lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y)};
    hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y)};
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

RectTransform* Graphic::rectTransform() const { return gameObject()->rectTransform(); }

Vector2 Graphic::WorldToLocal(Vector2 world) const { return transform()->InverseTransformPoint(Vector3(world)).xy(); }

bool Graphic::RaycastContains(Vector2 worldPoint) const {
  const RectTransform* rt = rectTransform();
  return rt && rt->rect().Contains(WorldToLocal(worldPoint));
}

bool Graphic::Raycast(Vector2 worldPoint) const {
  return raycastTarget_ && isActiveAndEnabled() && CanvasGroup::BlocksRaycastsOf(gameObject()) &&
         RaycastContains(worldPoint);
}

void Graphic::PopulateMesh(UiMesh& mesh) {
  if (const RectTransform* rt = rectTransform()) mesh.AddQuad(rt->rect(), {0, 0, 1, 1}, color_);
}

void Graphic::Load(const nlohmann::json& props, const TemplateContext&) {
  ReadProperty(props, "color", color_);
  ReadProperty(props, "raycastTarget", raycastTarget_);
}

// The bounds cover the whole mesh, so the blend runs across all its quads together. Vertically,
// from sits at yMax: with yMax 20 and height 40, a vertex at y 10 gets t = 0.25. A flat mesh takes
// from throughout. Multiplying keeps the tint and alpha the vertices already had.
void Gradient::ModifyMesh(UiMesh& mesh) const {
  const Rect b = mesh.Bounds();
  for (auto& v : mesh.vertices) {
    float t = 0;
    if (direction == Direction::Vertical)
      t = b.height > 0 ? (b.yMax() - v.position.y) / b.height : 0;
    else
      t = b.width > 0 ? (v.position.x - b.xMin()) / b.width : 0;
    const Color mix{from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                    from.a + (to.a - from.a) * t};
    v.color = v.color * mix;
  }
}

void Gradient::Load(const nlohmann::json& props, const TemplateContext&) {
  std::string dir;
  // A direction that is read but is not Horizontal counts as vertical.
  if (ReadProperty(props, "direction", dir))
    direction = text::EqualsIgnoreCase(dir, "Horizontal") ? Direction::Horizontal : Direction::Vertical;
  ReadProperty(props, "from", from);
  ReadProperty(props, "to", to);
}

// Triangles with an index out of range are dropped, and so are one or two indices left over at the
// end. Hit testing and mesh building rely on this and index the vertices without checks.
void MeshGraphic::SetMesh(std::vector<UiVertex> vertices, std::vector<int> triangles) {
  vertices_ = std::move(vertices);
  triangles_.clear();
  const int n = static_cast<int>(vertices_.size());
  for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
    const int a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
    if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
    triangles_.insert(triangles_.end(), {a, b, c});
  }
}

bool MeshGraphic::RaycastContains(Vector2 worldPoint) const {
  const Vector2 p = WorldToLocal(worldPoint);
  auto cross = [](Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
  for (size_t i = 0; i + 2 < triangles_.size(); i += 3) {
    const Vector2 a = vertices_[static_cast<size_t>(triangles_[i])].position;
    const Vector2 b = vertices_[static_cast<size_t>(triangles_[i + 1])].position;
    const Vector2 c = vertices_[static_cast<size_t>(triangles_[i + 2])].position;
    // Each value tells on which side of an edge the point lies. For (0,0), (4,0), (0,4) and the
    // point (1,1) they are 4, 8 and 4, so it is inside; for (5,1) the second is -8 and the signs
    // mix.
    const float d1 = cross(a, b, p), d2 = cross(b, c, p), d3 = cross(c, a, p);
    const bool neg = d1 < 0 || d2 < 0 || d3 < 0;
    const bool pos = d1 > 0 || d2 > 0 || d3 > 0;
    // Accepts either winding, and a zero means the point is on an edge line. Three zeros mean a
    // triangle without area, which is no hit.
    if (!(neg && pos) && (d1 != 0 || d2 != 0 || d3 != 0)) return true;
  }
  return false;
}

void MeshGraphic::PopulateMesh(UiMesh& mesh) {
  const int base = static_cast<int>(mesh.vertices.size());
  // Works on a copy, so the stored colours stay untinted and a rebuild does not apply color_
  // twice.
  for (UiVertex v : vertices_) {
    v.color = v.color * color_;
    mesh.vertices.push_back(v);
  }
  for (int i : triangles_) mesh.indices.push_back(base + i);
}

const Texture* MeshGraphic::mainTexture() const { return sprite_ ? sprite_->texture.get() : nullptr; }

// Colours and uvs are matched to vertices by position, so the vertices must be read first. Extra
// entries are ignored, and vertices without one keep their defaults.
void MeshGraphic::Load(const nlohmann::json& props, const TemplateContext& ctx) {
  Graphic::Load(props, ctx);
  std::vector<UiVertex> vertices;
  std::vector<int> triangles;
  auto list = [&](const char* key) -> const nlohmann::json* {
    auto it = props.find(key);
    return it != props.end() && it->is_array() ? &*it : nullptr;
  };
  if (const auto* vs = list("vertices")) {
    for (const auto& v : *vs) {
      UiVertex out;
      // ReadProperty looks values up by key, so a bare array element is wrapped in a one-key
      // object.
      nlohmann::json holder = {{"p", v}};
      ReadProperty(holder, "p", out.position);
      vertices.push_back(out);
    }
  }
  if (const auto* cs = list("colors")) {
    for (size_t i = 0; i < cs->size() && i < vertices.size(); ++i) {
      nlohmann::json holder = {{"c", (*cs)[i]}};
      ReadProperty(holder, "c", vertices[i].color);
    }
  }
  if (const auto* us = list("uvs")) {
    for (size_t i = 0; i < us->size() && i < vertices.size(); ++i) {
      nlohmann::json holder = {{"uv", (*us)[i]}};
      ReadProperty(holder, "uv", vertices[i].uv);
    }
  }
  if (const auto* ts = list("triangles"))
    for (const auto& t : *ts)
      if (t.is_number_integer()) triangles.push_back(t.get<int>());
  // Runs even when the lists are absent, so loading replaces the earlier mesh, possibly with an
  // empty one.
  SetMesh(std::move(vertices), std::move(triangles));
}

}  // namespace eng
