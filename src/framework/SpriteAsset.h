#pragma once
// A PNG loaded through the resource manager: its bytes and the sprite made from them.

#include <memory>

#include "engine/Sprite.h"
#include "framework/Asset.h"

namespace fw {

class SpriteAsset final : public Asset {
 public:
  SpriteAsset(std::string path, std::vector<std::uint8_t> bytes, std::shared_ptr<eng::Sprite> sprite)
      : Asset(std::move(path), std::move(bytes)), sprite_(std::move(sprite)) {}
  const std::shared_ptr<eng::Sprite>& Sprite() const { return sprite_; }

 private:
  std::shared_ptr<eng::Sprite> sprite_;
};

class ResourceComponent;
// Makes ".png" assets load as sprites.
void RegisterSpriteDecoder(ResourceComponent& resources);

}  // namespace fw
