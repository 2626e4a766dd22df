/*
 * Merges a batched graphic's meshes for callers that want one, requests sprites through a loader
 * shared by the whole class, and builds the soft dot texture. RequestSprite looks at the loader on
 * each call, so a request made before SetSpriteLoader has supplied one is dropped, not queued.
 */
#include "engine/BatchedGraphic.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/ClassRegistry.h"
#include "engine/LineRenderer.h"
#include "engine/ParticleSystem.h"
#include "engine/Ref.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "engine/Template.h"

namespace eng {

// Registered here: the renderer draws through this class, so every program that draws links this
// file and with it these names.
ENG_REGISTER_CLASS(eng::Component, "ParticleSystem", ParticleSystem);
ENG_REGISTER_CLASS(eng::Component, "SkeletonAnimation", SkeletonAnimation);
ENG_REGISTER_CLASS(eng::Component, "LineRenderer", LineRenderer);

namespace {
BatchedGraphic::SpriteLoader& Loader() {
  static BatchedGraphic::SpriteLoader loader;
  return loader;
}
}  // namespace

void BatchedGraphic::SetSpriteLoader(SpriteLoader loader) { Loader() = std::move(loader); }

void BatchedGraphic::PopulateMesh(UiMesh& mesh) {
  std::vector<MeshBatch> batches;
  PopulateBatches(batches);
  for (const MeshBatch& b : batches) {
    // Each batch numbers its vertices from 0, so its indices shift by what mesh already holds:
    // after 4 vertices, 0, 1, 2 become 4, 5, 6.
    const int base = static_cast<int>(mesh.vertices.size());
    mesh.vertices.insert(mesh.vertices.end(), b.mesh.vertices.begin(), b.mesh.vertices.end());
    for (int i : b.mesh.indices) mesh.indices.push_back(base + i);
  }
}

void BatchedGraphic::Load(const nlohmann::json& props, const TemplateContext& ctx) {
  Graphic::Load(props, ctx);
  // Set after the base load, so nothing that load does to the flag survives.
  raycastTarget_ = false;
  ReadProperty(props, "sortingOrder", sortingOrder);
}

void BatchedGraphic::RequestSprite(const std::string& path, std::function<void(std::shared_ptr<const Sprite>)> apply) {
  if (path.empty() || !Loader()) return;
  // The sprite may arrive after this component is gone; the Ref then tests false and apply is
  // skipped.
  Ref<BatchedGraphic> self(this);
  Loader()(path, [self, apply = std::move(apply)](std::shared_ptr<const Sprite> sprite) {
    if (self && sprite) apply(std::move(sprite));
  });
}

const std::shared_ptr<const Texture>& SoftDotTexture() {
  static const std::shared_ptr<const Texture> texture = [] {
    constexpr int kSize = 32;
    std::vector<std::uint8_t> rgba(kSize * kSize * 4, 255);
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        // Measured at pixel centres, so the disc is symmetric: x = 0 gives -0.96875 and x = 31
        // gives 0.96875.
        const float dx = (static_cast<float>(x) + 0.5f) / kSize * 2 - 1;
        const float dy = (static_cast<float>(y) + 0.5f) / kSize * 2 - 1;
        const float d = std::sqrt(dx * dx + dy * dy);
        // Smooth towards the rim so overlapping dots blend without hard edges.
        const float a = std::clamp(1 - d, 0.0f, 1.0f);
        // Only the alpha byte changes; halfway out a is 0.5, and 0.25 * 255 rounds to 64.
        rgba[static_cast<size_t>(y * kSize + x) * 4 + 3] = static_cast<std::uint8_t>(std::lround(a * a * 255));
      }
    }
    return std::make_shared<const Texture>(kSize, kSize, std::move(rgba));
  }();
  return texture;
}

}  // namespace eng
