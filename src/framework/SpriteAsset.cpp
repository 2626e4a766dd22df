#include "framework/SpriteAsset.h"

#include "framework/ResourceComponent.h"

namespace fw {

void RegisterSpriteDecoder(ResourceComponent& resources) {
  resources.RegisterDecoder(
      ".png", [](const std::string& path, std::vector<std::uint8_t>&& bytes, std::string& error) -> AssetPtr {
        std::shared_ptr<eng::Sprite> sprite = eng::DecodePng(bytes);
        if (!sprite) {
          error = "'" + path + "' is not a readable PNG image.";
          return nullptr;
        }
        return std::make_shared<SpriteAsset>(path, std::move(bytes), std::move(sprite));
      });
}

}  // namespace fw
