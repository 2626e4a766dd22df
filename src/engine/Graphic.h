#pragma once
// The base of everything a canvas draws. A graphic fills a mesh in its RectTransform's local space
// (reference units, y up) with vertex colours and texture coordinates; the renderer places it on
// screen. Raycasts ask RaycastContains with a world point (canvas units); by default any point of
// the rect counts, and a graphic of another shape overrides it.

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace eng {

class Texture;
class RectTransform;
struct Sprite;

struct UiVertex {
  Vector2 position;
  Color color;
  Vector2 uv;  // 0..1 across the texture, v down
};

struct UiMesh {
  std::vector<UiVertex> vertices;
  std::vector<int> indices;  // triangles

  void Clear() {
    vertices.clear();
    indices.clear();
  }
  // `uv` is the texture area (x, y of its upper-left corner, v down); the rect's top edge gets uv.y.
  void AddQuad(const Rect& rect, const Rect& uv, Color color);
  // A convex polygon as a fan from its first point.
  void AddFan(const std::vector<UiVertex>& points);
  Rect Bounds() const;
};

Color operator*(Color a, Color b);

class Graphic : public Behaviour {
 public:
  Color color() const { return color_; }
  void set_color(Color c) { color_ = c; }
  bool raycastTarget() const { return raycastTarget_; }
  void set_raycastTarget(bool on) { raycastTarget_ = on; }

  RectTransform* rectTransform() const;
  // A world point in the object's local space.
  Vector2 WorldToLocal(Vector2 world) const;

  // Whether a world point is on this graphic's shape.
  virtual bool RaycastContains(Vector2 worldPoint) const;
  // Whether a pointer at the point hits this graphic: running, a raycast target, not under a
  // CanvasGroup that lets raycasts through, and on its shape.
  bool Raycast(Vector2 worldPoint) const;

  // The mesh in local space, colours already multiplied by color().
  virtual void PopulateMesh(UiMesh& mesh);
  virtual const Texture* mainTexture() const { return nullptr; }
  // How far towards grey the texture is drawn, 0..1.
  virtual float gray() const { return 0; }

  // "color", "raycastTarget".
  void Load(const nlohmann::json& props, const TemplateContext& ctx) override;

 protected:
  Color color_ = Color::White();
  bool raycastTarget_ = true;
};

// Recolours the mesh of the graphic on its object with two colours from one edge to the other:
// top to bottom (vertical) or left to right (horizontal), multiplied into the vertex colours.
class Gradient : public Behaviour {
 public:
  enum class Direction { Vertical, Horizontal };
  Direction direction = Direction::Vertical;
  Color from = Color::White();  // top or left
  Color to = Color::Black();    // bottom or right

  void ModifyMesh(UiMesh& mesh) const;
  // "direction" ("Vertical" / "Horizontal"), "from", "to".
  void Load(const nlohmann::json& props, const TemplateContext& ctx) override;
};

// Free-form triangles, optionally textured by a sprite. Raycasts hit its triangles only.
class MeshGraphic : public Graphic {
 public:
  // Positions in local space; `triangles` index into `vertices` three by three. Bad indices are
  // dropped with their triangle.
  void SetMesh(std::vector<UiVertex> vertices, std::vector<int> triangles);
  const std::vector<UiVertex>& vertices() const { return vertices_; }
  const std::vector<int>& triangles() const { return triangles_; }
  void SetSprite(std::shared_ptr<const Sprite> sprite) { sprite_ = std::move(sprite); }

  bool RaycastContains(Vector2 worldPoint) const override;
  void PopulateMesh(UiMesh& mesh) override;
  const Texture* mainTexture() const override;
  // "vertices": [[x, y], ...], "colors": [colour, ...], "uvs": [[u, v], ...], "triangles": [i, ...].
  void Load(const nlohmann::json& props, const TemplateContext& ctx) override;

 private:
  std::vector<UiVertex> vertices_;
  std::vector<int> triangles_;
  std::shared_ptr<const Sprite> sprite_;
};

}  // namespace eng
