/*
 * Keeps pictures as RGBA bytes, fills them from PNG data and makes renderer textures of them when
 * first asked. DecodePng checks the header through PngSize, lets libpng write the pixels and wraps
 * them in a Texture and a Sprite of the whole image. A Texture caches one GPU texture for each
 * kind of copy and remakes it when the window's renderer or device token changes. Material values
 * sit in short lists keyed by the ids PropertyToID hands out.
 */
#include "engine/Sprite.h"

#include <SDL.h>
#include <png.h>

#include <cstring>
#include <string>

#include "engine/Log.h"
#include "engine/Window.h"

namespace eng {

namespace {
std::uint64_t NextTextureId() {
  static std::uint64_t next = 0;  // main thread only
  return ++next;
}
}  // namespace

Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba)
    : id_(NextTextureId()), width_(width > 0 ? width : 0), height_(height > 0 ? height : 0), rgba_(std::move(rgba)) {
  // Short data is padded with zero bytes and long data cut, so the upload can rely on width *
  // height * 4 bytes. A negative side counts as 0.
  rgba_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
}

Texture::~Texture() {
  for (auto& upload : uploads_) Release(upload);
}

void Texture::Release(Uploaded& upload) const {
  // A texture of a renderer already gone was freed with it.
  if (upload.texture && !upload.device.expired()) SDL_DestroyTexture(upload.texture);
  // Emptied in either case, so a second Release does nothing.
  upload = {};
}

SDL_Texture* Texture::ForWindow(const Window& window, bool gray) const {
  return Upload(window, gray ? kGrey : kColour);
}

SDL_Texture* Texture::SilhouetteForWindow(const Window& window) const { return Upload(window, kSilhouette); }

SDL_Texture* Texture::Upload(const Window& window, Copy copy) const {
  if (width_ == 0 || height_ == 0 || !window.renderer()) return nullptr;
  Uploaded& upload = uploads_[copy];
  const auto& token = window.deviceToken();
  // The renderer's address is not enough, since a new renderer may get the address of a freed one;
  // the device token must also be alive and the same.
  if (upload.texture && upload.renderer == window.renderer() && !upload.device.expired() &&
      upload.device.lock() == token)
    return upload.texture;
  // A slot serves one window at a time: asking for another window drops the copy made for the
  // first.
  Release(upload);

  const std::vector<std::uint8_t>* source = &rgba_;
  std::vector<std::uint8_t> derived;
  if (copy != kColour) {
    // Derived copies are made in a scratch buffer, so the original pixels stay as they are. The
    // loop rewrites red, green and blue and leaves alpha alone.
    derived = rgba_;
    for (size_t i = 0; i + 3 < derived.size(); i += 4) {
      std::uint8_t level = 255;
      // The weights add up to 1000 and the 500 rounds to nearest: pure red (255, 0, 0) gives 76745
      // / 1000 = 76.
      if (copy == kGrey)
        level =
            static_cast<std::uint8_t>((299 * derived[i] + 587 * derived[i + 1] + 114 * derived[i + 2] + 500) / 1000);
      derived[i] = derived[i + 1] = derived[i + 2] = level;
    }
    source = &derived;
  }
  SDL_Texture* texture =
      SDL_CreateTexture(window.renderer(), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width_, height_);
  if (!texture) {
    log::Error("Can not make a texture of {0} x {1}: {2}", width_, height_, SDL_GetError());
    return nullptr;
  }
  SDL_UpdateTexture(texture, nullptr, source->data(), width_ * 4);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  // Recorded only when the texture exists; after a failure the slot stays empty and the next call
  // tries again.
  upload.device = token;
  upload.renderer = window.renderer();
  upload.texture = texture;
  return texture;
}

int Material::PropertyToID(std::string_view name) {
  // Few names, looked up once each by their users: a list is enough.
  static std::vector<std::string> names;
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<int>(i);
  // The id is the name's index, so names may only be appended, never removed or reordered.
  names.emplace_back(name);
  return static_cast<int>(names.size() - 1);
}

namespace {
template <class T>
void Store(std::vector<std::pair<int, T>>& values, int id, T value) {
  // Replacing in place keeps one pair per id, so Lookup can stop at its first match.
  for (auto& [key, stored] : values) {
    if (key == id) {
      stored = value;
      return;
    }
  }
  values.emplace_back(id, value);
}

template <class T>
T Lookup(const std::vector<std::pair<int, T>>& values, int id, T fallback) {
  for (const auto& [key, stored] : values)
    if (key == id) return stored;
  return fallback;
}
}  // namespace

void Material::SetFloat(int id, float value) { Store(floats_, id, value); }
float Material::GetFloat(int id) const { return Lookup(floats_, id, 0.0f); }
void Material::SetColor(int id, Color value) { Store(colors_, id, value); }
Color Material::GetColor(int id) const { return Lookup(colors_, id, Color::White()); }

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<const Texture> texture, SpriteBorder border) {
  if (!texture) return nullptr;
  auto sprite = std::make_shared<Sprite>();
  // The size is read before the pointer is moved away in the next step.
  sprite->rect = {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
  sprite->texture = std::move(texture);
  sprite->border = border;
  return sprite;
}

std::optional<std::pair<int, int>> PngSize(std::span<const std::uint8_t> bytes) {
  // The signature, then the IHDR chunk, which must come first: length, type, width, height.
  static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // 24 bytes reach to the end of the height: 8 of signature, then 4 each for length, type, width
  // and height.
  if (bytes.size() < 24 || std::memcmp(bytes.data(), kSignature, 8) != 0 ||
      std::memcmp(bytes.data() + 12, "IHDR", 4) != 0)
    return std::nullopt;
  // PNG numbers are big-endian: the bytes 0, 0, 1, 0 make 256.
  auto big = [&](size_t at) {
    return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
           (std::uint32_t{bytes[at + 2]} << 8) | std::uint32_t{bytes[at + 3]};
  };
  const std::uint32_t w = big(16), h = big(20);
  // The format allows up to 2^31 - 1; more is not a PNG.
  if (w > static_cast<std::uint32_t>(INT32_MAX) || h > static_cast<std::uint32_t>(INT32_MAX)) return std::nullopt;
  return std::pair{static_cast<int>(w), static_cast<int>(h)};
}

std::shared_ptr<Sprite> DecodePng(std::span<const std::uint8_t> bytes) {
  if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) {
    log::Error("Can not decode an image of {0} bytes.", bytes.size());
    return nullptr;
  }
  const auto size = PngSize(bytes);
  if (!size) {
    log::Error("Can not decode the image: it is not a PNG.");
    return nullptr;
  }
  const auto [width, height] = *size;
  // Both limits are needed: 8192 x 8192 passes the side limit but has 67108864 pixels, four times
  // the pixel limit. The product is taken in 64 bits so that it can not overflow.
  if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide ||
      std::int64_t{width} * height > kMaxImagePixels) {
    log::Error("Can not decode the image: it claims {0} x {1} pixels, beyond the limit of {2} x {2} and {3} pixels.",
               width, height, kMaxImageSide, kMaxImagePixels);
    return nullptr;
  }
  // libpng's own reader fills our buffer in place: no surface, no conversion, no second copy, which
  // for a full-screen picture is a third of its decoding.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    log::Error("Can not decode the image: {0}", image.message);
    png_image_free(&image);
    return nullptr;
  }
  // The limits were checked against PngSize's numbers, so libpng must have read the same ones
  // before its size is used to allocate.
  if (image.width != static_cast<png_uint_32>(width) || image.height != static_cast<png_uint_32>(height)) {
    log::Error("Can not decode the image: its header is not what it seemed.");
    png_image_free(&image);
    return nullptr;
  }
  image.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
  // A stride of 0 means rows packed without gaps from the top, the layout Texture expects.
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
    log::Error("Can not decode the image: {0}", image.message);
    png_image_free(&image);
    return nullptr;
  }
  auto texture = std::make_shared<const Texture>(width, height, std::move(pixels));
  return Sprite::FromTexture(std::move(texture));
}

}  // namespace eng
