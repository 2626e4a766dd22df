#pragma once
// A sprite in the world, drawn through the main camera before any canvas. Its size in world units
// is its pixel size over pixelsPerUnit, centred on the object; sortingOrder orders sprites, ties in
// scene order. Its material lays a cover colour over the picture (see Material).

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/Component.h"
#include "engine/Graphic.h"
#include "engine/Sprite.h"

namespace eng {

class SpriteRenderer : public Behaviour {
 public:
  std::shared_ptr<const Sprite> sprite;
  Color color = Color::White();
  bool flipX = false;
  bool flipY = false;
  int sortingOrder = 0;
  float pixelsPerUnit = 100;
  // This sprite's own; setting it changes no other sprite.
  Material material;

  // The asset path the template named; the owner resolves it as it does for images.
  const std::string& spritePath() const { return spritePath_; }
  using SpriteResolver = std::function<void(SpriteRenderer& renderer, const std::string& path)>;
  static void SetSpriteResolver(SpriteResolver resolver);

  // The sprite's rectangle in local space; empty without a sprite.
  Rect localBounds() const;
  void PopulateMesh(UiMesh& mesh) const;

  // "sprite" (a path), "color", "flipX", "flipY", "sortingOrder", "pixelsPerUnit".
  void Load(const nlohmann::json& props, const TemplateContext& ctx) override;

 protected:
  void Awake() override;

 private:
  std::string spritePath_;
};

}  // namespace eng
