/*
 * Registers the ".png" decoder, which turns image bytes into a SpriteAsset. It decodes the sprite
 * first, lets ReadBorder add nine-slice borders from a file beside the image, and then hands the
 * bytes and the sprite to the asset. A bad image fails the load, while unusable borders only leave
 * the sprite without them.
 */
#include "framework/SpriteAsset.h"

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "framework/ResourceComponent.h"

namespace fw {

namespace {

// "<stem>.border.json" beside "<stem>.png": the nine-slice borders in pixels,
// {"left": 56, "bottom": 56, "right": 56, "top": 56}. A missing file means no borders; a bad one, or
// borders that leave no middle, is logged and ignored.
void ReadBorder(const ResourceComponent& resources, const std::string& path, eng::Sprite& sprite) {
  // A shorter path would make the length below wrap around.
  if (path.size() < 4) return;
  const std::string sidePath = path.substr(0, path.size() - 4) + ".border.json";
  const auto file = resources.Resolve(sidePath);
  std::ifstream in;
  if (file) in.open(*file, std::ios::binary);
  if (!in) return;
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // With exceptions off, bad text gives a discarded value, which is not an object and so ends in
  // the warning below.
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  eng::SpriteBorder border;
  bool ok = json.is_object();
  for (auto [key, value] : {std::pair{"left", &border.left}, std::pair{"bottom", &border.bottom},
                            std::pair{"right", &border.right}, std::pair{"top", &border.top}}) {
    if (!ok) break;
    auto it = json.find(key);
    ok = it != json.end() && it->is_number() && it->get<double>() >= 0;
    if (ok) *value = it->get<float>();
  }
  // Borders of 56 left and right need a sprite wider than 112 pixels; at exactly 112 nothing is
  // left to stretch.
  if (ok) ok = border.left + border.right < sprite.rect.width && border.bottom + border.top < sprite.rect.height;
  if (!ok) {
    eng::log::Warning("The borders in '{0}' are not usable; '{1}' is drawn without them.", sidePath, path);
    return;
  }
  // Set only after every check, so a sprite never gets half of its borders.
  sprite.border = border;
}

}  // namespace

void RegisterSpriteDecoder(ResourceComponent& resources) {
  resources.RegisterDecoder(
      ".png", [&resources](const std::string& path, std::vector<std::uint8_t>&& bytes, std::string& error) -> AssetPtr {
        std::shared_ptr<eng::Sprite> sprite = eng::DecodePng(bytes);
        if (!sprite) {
          error = "'" + path + "' is not a readable PNG image.";
          return nullptr;
        }
        ReadBorder(resources, path, *sprite);
        return std::make_shared<SpriteAsset>(path, std::move(bytes), std::move(sprite));
      });
}

}  // namespace fw
