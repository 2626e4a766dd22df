/*
 * Turns a sprite into a coloured quad centred on its object. Load only stores the template's
 * values; Awake hands the path to a resolver shared by all renderers, which therefore has to be
 * set before they wake. PopulateMesh takes the quad from localBounds and its texture coordinates
 * from the sprite's rectangle.
 */
#include "engine/SpriteRenderer.h"

#include <nlohmann/json.hpp>

#include "engine/Template.h"

namespace eng {

namespace {
SpriteRenderer::SpriteResolver& Resolver() {
  static SpriteRenderer::SpriteResolver resolver;
  return resolver;
}
}  // namespace

void SpriteRenderer::SetSpriteResolver(SpriteResolver resolver) { Resolver() = std::move(resolver); }

void SpriteRenderer::Awake() {
  // A sprite already assigned is kept and its path is not resolved.
  if (!sprite && !spritePath_.empty() && Resolver()) Resolver()(*this, spritePath_);
}

Rect SpriteRenderer::localBounds() const {
  if (!sprite || pixelsPerUnit <= 0) return {};
  // 200 x 100 pixels at 100 per unit give a 2 x 1 rectangle starting at (-1, -0.5).
  const Vector2 size = sprite->size() / pixelsPerUnit;
  return {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
}

void SpriteRenderer::PopulateMesh(UiMesh& mesh) const {
  const Rect r = localBounds();
  if (!sprite || !sprite->texture || r.width <= 0 || r.height <= 0) return;
  const float tw = static_cast<float>(sprite->texture->width());
  const float th = static_cast<float>(sprite->texture->height());
  Rect uv{sprite->rect.x / tw, sprite->rect.y / th, sprite->rect.width / tw, sprite->rect.height / th};
  // A negative extent reads the sprite backwards along that axis.
  if (flipX) {
    // A start of 0.25 and width of 0.5 become 0.75 and -0.5, covering the same pixels.
    uv.x += uv.width;
    uv.width = -uv.width;
  }
  if (flipY) {
    uv.y += uv.height;
    uv.height = -uv.height;
  }
  mesh.AddQuad(r, uv, color);
}

void SpriteRenderer::Load(const nlohmann::json& props, const TemplateContext&) {
  ReadProperty(props, "sprite", spritePath_);
  ReadProperty(props, "color", color);
  ReadProperty(props, "flipX", flipX);
  ReadProperty(props, "flipY", flipY);
  ReadProperty(props, "sortingOrder", sortingOrder);
  ReadProperty(props, "pixelsPerUnit", pixelsPerUnit);
}

}  // namespace eng
