#include "engine/Sprite.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/Log.h"
#include "engine/Window.h"

namespace eng {

Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba)
    : width_(width > 0 ? width : 0), height_(height > 0 ? height : 0), rgba_(std::move(rgba)) {
  rgba_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
}

Texture::~Texture() {
  for (auto& upload : uploads_) Release(upload);
}

void Texture::Release(Upload& upload) const {
  // A texture of a renderer already gone was freed with it.
  if (upload.texture && !upload.device.expired()) SDL_DestroyTexture(upload.texture);
  upload = {};
}

SDL_Texture* Texture::ForWindow(const Window& window, bool gray) const {
  if (width_ == 0 || height_ == 0 || !window.renderer()) return nullptr;
  Upload& upload = uploads_[gray ? 1 : 0];
  const auto& token = window.deviceToken();
  if (upload.texture && upload.renderer == window.renderer() && !upload.device.expired() &&
      upload.device.lock() == token)
    return upload.texture;
  Release(upload);

  const std::vector<std::uint8_t>* source = &rgba_;
  std::vector<std::uint8_t> grey;
  if (gray) {
    grey = rgba_;
    for (size_t i = 0; i + 3 < grey.size(); i += 4) {
      const int y = (299 * grey[i] + 587 * grey[i + 1] + 114 * grey[i + 2] + 500) / 1000;
      grey[i] = grey[i + 1] = grey[i + 2] = static_cast<std::uint8_t>(y);
    }
    source = &grey;
  }
  SDL_Texture* texture =
      SDL_CreateTexture(window.renderer(), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width_, height_);
  if (!texture) {
    log::Error("Can not make a texture of {0} x {1}: {2}", width_, height_, SDL_GetError());
    return nullptr;
  }
  SDL_UpdateTexture(texture, nullptr, source->data(), width_ * 4);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  upload.device = token;
  upload.renderer = window.renderer();
  upload.texture = texture;
  return texture;
}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<const Texture> texture, SpriteBorder border) {
  if (!texture) return nullptr;
  auto sprite = std::make_shared<Sprite>();
  sprite->rect = {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
  sprite->texture = std::move(texture);
  sprite->border = border;
  return sprite;
}

std::shared_ptr<Sprite> DecodePng(std::span<const std::uint8_t> bytes) {
  if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) {
    log::Error("Can not decode an image of {0} bytes.", bytes.size());
    return nullptr;
  }
  SDL_RWops* io = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!io) return nullptr;
  SDL_Surface* decoded = IMG_Load_RW(io, 1);
  if (!decoded) {
    log::Error("Can not decode the image: {0}", IMG_GetError());
    return nullptr;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(decoded);
  if (!rgba) {
    log::Error("Can not convert the image to RGBA: {0}", SDL_GetError());
    return nullptr;
  }
  std::vector<std::uint8_t> pixels(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h) * 4);
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(
        pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(rgba->w) * 4,
        static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch),
        static_cast<size_t>(rgba->w) * 4);
  SDL_UnlockSurface(rgba);
  auto texture = std::make_shared<const Texture>(rgba->w, rgba->h, std::move(pixels));
  SDL_FreeSurface(rgba);
  return Sprite::FromTexture(std::move(texture));
}

}  // namespace eng
