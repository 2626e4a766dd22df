/*
 * Opens either an SDL window or an offscreen surface, puts a renderer on it, and reads drawn
 * frames back as pixels or PNG files. Both ways of opening fill a Window step by step; when a step
 * fails they log, return null and leave the destructor to free what was already made. Size,
 * presenting and reading back go through renderer_ alone, so they work the same for both kinds.
 */
#include "engine/Window.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "engine/Log.h"

namespace eng {

namespace {
// Images loaded for any renderer are filtered when scaled: the canvas is rarely drawn 1:1.
void UseLinearFiltering() { SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear"); }
}  // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& options) {
  if (options.offscreen) return OpenOffscreen(options.width, options.height);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    log::Error("Can not start SDL video: {0}", SDL_GetError());
    return nullptr;
  }
  std::unique_ptr<Window> w(new Window());
  // Set as soon as video has started, so that each failed return below also shuts it down through
  // the destructor.
  w->ownsVideo_ = true;
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool noDisplay = driver && std::string_view(driver) == "offscreen";
  if (noDisplay) {
    // Without a display, plain software drawing: the GL drivers SDL would probe gain nothing here.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  UseLinearFiltering();
  // A size below 1 is raised to 1, so 0 x 600 opens as 1 x 600; OpenOffscreen refuses such a size
  // instead.
  w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                std::max(options.width, 1), std::max(options.height, 1), SDL_WINDOW_RESIZABLE);
  if (!w->window_) {
    log::Error("Can not open the window: {0}", SDL_GetError());
    return nullptr;
  }
  w->renderer_ = SDL_CreateRenderer(w->window_, -1, noDisplay ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_PRESENTVSYNC);
  // A second try without vsync, for machines where the first renderer can not be made.
  if (!w->renderer_) w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
  if (!w->renderer_) {
    log::Error("Can not make a renderer for the window: {0}", SDL_GetError());
    return nullptr;
  }
  SDL_SetRenderDrawBlendMode(w->renderer_, SDL_BLENDMODE_BLEND);
  return w;
}

std::unique_ptr<Window> Window::OpenOffscreen(int width, int height) {
  if (width <= 0 || height <= 0) {
    log::Error("An offscreen target needs a positive size, not {0} x {1}.", width, height);
    return nullptr;
  }
  // The software renderer needs no video driver at all, so this works without a display. Should the
  // app start SDL video for events anyway, it gets the offscreen driver (unless the environment names one).
  if (!SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  std::unique_ptr<Window> w(new Window());
  UseLinearFiltering();
  w->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!w->surface_) {
    log::Error("Can not make an offscreen surface of {0} x {1}: {2}", width, height, SDL_GetError());
    return nullptr;
  }
  // The renderer draws straight into surface_ and does not own it, so the surface has to outlive
  // it.
  w->renderer_ = SDL_CreateSoftwareRenderer(w->surface_);
  if (!w->renderer_) {
    log::Error("Can not make the offscreen renderer: {0}", SDL_GetError());
    return nullptr;
  }
  SDL_SetRenderDrawBlendMode(w->renderer_, SDL_BLENDMODE_BLEND);
  return w;
}

Window::~Window() {
  // The order matters: token_ goes while the renderer still exists, the renderer before the
  // surface or window it draws to, and the video subsystem last.
  token_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
  if (window_) SDL_DestroyWindow(window_);
  if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Measured in pixels of the renderer's output, not in the window's screen units; 0 without a
// renderer.
int Window::width() const {
  int w = 0;
  int h = 0;
  if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
  return w;
}

int Window::height() const {
  int w = 0;
  int h = 0;
  if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
  return h;
}

bool Window::OfferEvent(const SDL_Event& event) const {
  // Quit and window events are shown to the hook but its answer is dropped, so it can not claim
  // them.
  if (!eventHook_ || event.type == SDL_QUIT || event.type == SDL_WINDOWEVENT) {
    if (eventHook_) eventHook_(event);  // the hook still learns of focus and size changes
    return false;
  }
  return eventHook_(event);
}

void Window::Present() {
  if (renderer_) SDL_RenderPresent(renderer_);
}

bool Window::vsync() const {
  SDL_RendererInfo info;
  // Asks the renderer for its real flags, since the software fallback in Open is made without
  // vsync.
  return renderer_ && !surface_ && SDL_GetRendererInfo(renderer_, &info) == 0 &&
         (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
}

std::optional<std::pair<int, int>> Window::ReadPixels(std::vector<unsigned char>& rgba) const {
  rgba.clear();
  const int w = width();
  const int h = height();
  if (!renderer_ || w <= 0 || h <= 0) return std::nullopt;
  // Four bytes a pixel in rows without padding: 1280 x 720 takes 3,686,400 bytes. Widening before
  // the product keeps large sizes from overflowing int.
  rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  // Call this before Present: SDL does not promise what the back buffer holds afterwards.
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), w * 4) != 0) {
    log::Error("Can not read the frame back: {0}", SDL_GetError());
    rgba.clear();
    return std::nullopt;
  }
  return std::make_pair(w, h);
}

bool Window::SaveScreenshot(const std::string& path) const {
  std::vector<unsigned char> rgba;
  auto size = ReadPixels(rgba);
  if (!size) return false;
  // The surface borrows the pixels of rgba instead of copying them, so the vector must stay alive
  // and unchanged until the surface is freed.
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), size->first, size->second, 32, size->first * 4,
                                                         SDL_PIXELFORMAT_RGBA32);
  if (!shot) {
    log::Error("Can not make the screenshot surface: {0}", SDL_GetError());
    return false;
  }
  const bool ok = IMG_SavePNG(shot, path.c_str()) == 0;
  if (!ok) log::Error("Can not save the screenshot '{0}': {1}", path, IMG_GetError());
  SDL_FreeSurface(shot);
  return ok;
}

}  // namespace eng
