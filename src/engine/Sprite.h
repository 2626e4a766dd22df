#pragma once
// Images in memory. A Texture holds RGBA pixels and makes its GPU copy for a window on first draw
// (and again for a new window); a Sprite is a rectangle of a texture with optional nine-slice
// borders. PNG files become sprites through DecodePng, which the resource loader's decoder wraps.
// A Material carries the named drawing properties of a world visual.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Math.h"

struct SDL_Texture;
struct SDL_Renderer;

namespace eng {

class Window;

class Texture {
 public:
  // `rgba` holds width * height * 4 bytes, rows from the top.
  Texture(int width, int height, std::vector<std::uint8_t> rgba);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  // Unique for the run, never reused (an address can be), so caches can key on it.
  std::uint64_t id() const { return id_; }
  const std::vector<std::uint8_t>& pixels() const { return rgba_; }

  // The texture in the window's renderer, made on first use; `gray` asks for the grey copy.
  // Null when the upload fails.
  SDL_Texture* ForWindow(const Window& window, bool gray) const;
  // The same for the silhouette copy: white wherever the picture is, with the picture's alpha.
  SDL_Texture* SilhouetteForWindow(const Window& window) const;

 private:
  enum Copy { kColour, kGrey, kSilhouette, kCopies };
  SDL_Texture* Upload(const Window& window, Copy copy) const;
  struct Uploaded {
    std::weak_ptr<const int> device;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
  };
  void Release(Uploaded& upload) const;

  std::uint64_t id_;
  int width_;
  int height_;
  std::vector<std::uint8_t> rgba_;
  mutable Uploaded uploads_[kCopies];
};

// Borders of a nine-slice in pixels of the sprite.
struct SpriteBorder {
  float left = 0;
  float bottom = 0;
  float right = 0;
  float top = 0;
  bool empty() const { return left <= 0 && bottom <= 0 && right <= 0 && top <= 0; }
};

struct Sprite {
  std::shared_ptr<const Texture> texture;
  // The sprite's pixels inside the texture (x, y of the upper-left corner, y down, as in the file).
  Rect rect;
  SpriteBorder border;

  Vector2 size() const { return rect.size(); }
  bool hasBorder() const { return !border.empty(); }

  // A sprite of the whole texture.
  static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<const Texture> texture, SpriteBorder border = {});
};

// Drawing properties by name, as game code sets them on a sprite renderer or a batched graphic. The
// renderer reads "_Cover" (float 0..1: how far the picture turns into the overlay colour, its alpha
// kept) and "_CoverColor" (the overlay colour; its alpha is not used); other names draw nothing.
class Material {
 public:
  // The same id for the same name for the whole run.
  static int PropertyToID(std::string_view name);

  void SetFloat(int id, float value);
  void SetFloat(std::string_view name, float value) { SetFloat(PropertyToID(name), value); }
  // 0 when never set.
  float GetFloat(int id) const;
  float GetFloat(std::string_view name) const { return GetFloat(PropertyToID(name)); }
  void SetColor(int id, Color value);
  void SetColor(std::string_view name, Color value) { SetColor(PropertyToID(name), value); }
  // White when never set.
  Color GetColor(int id) const;
  Color GetColor(std::string_view name) const { return GetColor(PropertyToID(name)); }

 private:
  std::vector<std::pair<int, float>> floats_;
  std::vector<std::pair<int, Color>> colors_;
};

// The largest image DecodePng accepts: each side, and all its pixels (4096 x 4096, 64 MB as RGBA).
// A header may claim any size, and the decoder allocates what it claims.
inline constexpr int kMaxImageSide = 8192;
inline constexpr std::int64_t kMaxImagePixels = std::int64_t{4096} * 4096;

// The width and height a PNG's header gives; absent when the bytes do not start like a PNG.
std::optional<std::pair<int, int>> PngSize(std::span<const std::uint8_t> bytes);

// Decodes a PNG into a sprite of the whole image; null, with an error line, for bytes it can not
// decode, other formats, and images beyond the limits above (refused before decoding).
std::shared_ptr<Sprite> DecodePng(std::span<const std::uint8_t> bytes);

}  // namespace eng
