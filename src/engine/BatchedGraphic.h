#pragma once
// The base of the battle's visuals (particles, skeletons, lines). Each draws in the space it lives
// in: inside a canvas tree it is a graphic of that canvas (reference units, sibling order); outside
// one it is drawn in the world pass through the camera, ordered with the world sprites by
// sortingOrder. It may fill several meshes, each with its own texture. None of them catches the
// pointer. Its material lays a cover colour over all its meshes (see Material).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Graphic.h"
#include "engine/Sprite.h"

namespace eng {

struct MeshBatch {
  const Texture* texture = nullptr;  // null: plain colour
  UiMesh mesh;
};

class BatchedGraphic : public Graphic {
 public:
  BatchedGraphic() { raycastTarget_ = false; }

  // Among world sprites and other batched graphics outside canvases; ties in scene order.
  int sortingOrder = 0;
  // This graphic's own; setting it changes no other graphic.
  Material material;

  // Appends this frame's meshes in the object's local space, colours multiplied by color().
  virtual void PopulateBatches(std::vector<MeshBatch>& out) = 0;
  // The batches merged, for callers that want one mesh (their textures are lost).
  void PopulateMesh(UiMesh& mesh) override;
  bool RaycastContains(Vector2) const override { return false; }

  // Loads a sprite by asset path and hands it to `done` on a later frame (or at once); the app wires
  // the resource service in. Without a loader, paths stay unresolved and the visuals fall back to
  // their plain look.
  using SpriteLoader =
      std::function<void(const std::string& path, std::function<void(std::shared_ptr<const Sprite>)> done)>;
  static void SetSpriteLoader(SpriteLoader loader);

  // "sortingOrder", and the graphic's "color".
  void Load(const nlohmann::json& props, const TemplateContext& ctx) override;

 protected:
  // Asks the loader for `path`; `apply` runs only while this component still exists.
  void RequestSprite(const std::string& path, std::function<void(std::shared_ptr<const Sprite>)> apply);
};

// A white disc fading to clear at its rim, for particles without a sprite.
const std::shared_ptr<const Texture>& SoftDotTexture();

}  // namespace eng
