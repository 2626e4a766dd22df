#pragma once
// The place frames are drawn: an SDL window, or an offscreen software surface of a fixed size that
// tests and --screenshot save as PNG. The layout is 1080 x 1920 reference units, shown letterboxed
// at 9:16 in whatever size the window has.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Math.h"
#include "engine/Screen.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
union SDL_Event;

namespace eng {

struct WindowOptions {
  std::string title = "Ashgrave";
  int width = 540;
  int height = 960;
  // No window: frames go to a software surface of width x height, which SaveScreenshot writes.
  bool offscreen = false;
};

class Window {
 public:
  // Null, with an error line, when SDL can not make the window or renderer.
  static std::unique_ptr<Window> Open(const WindowOptions& options);
  static std::unique_ptr<Window> OpenOffscreen(int width, int height);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  bool offscreen() const { return surface_ != nullptr; }
  SDL_Renderer* renderer() const { return renderer_; }
  SDL_Window* sdlWindow() const { return window_; }
  // Output size in pixels (follows resizes).
  int width() const;
  int height() const;
  Letterbox letterbox() const { return Letterbox::Fit(width(), height()); }

  // Textures made for this renderer remember this token; once it expires they are gone with it.
  const std::shared_ptr<const int>& deviceToken() const { return token_; }

  // Shows the drawn frame (a window); offscreen the surface already holds it.
  void Present();
  // Whether Present waits for the display's refresh.
  bool vsync() const;
  // Something that sees the window's events before the game does (the debugger overlay). The app's
  // event pump offers each event; true means the hook used it and the game should not see it.
  // Quitting and window events always reach the game.
  using EventHook = std::function<bool(const SDL_Event& event)>;
  void SetEventHook(EventHook hook) { eventHook_ = std::move(hook); }
  bool OfferEvent(const SDL_Event& event) const;

  // Writes the current frame as PNG; false, logged, when it can not.
  bool SaveScreenshot(const std::string& path) const;
  // The current frame's pixels into `rgba`, RGBA bytes row by row from the top; answers the size, absent on failure.
  std::optional<std::pair<int, int>> ReadPixels(std::vector<unsigned char>& rgba) const;

 private:
  Window() = default;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Surface* surface_ = nullptr;
  bool ownsVideo_ = false;
  EventHook eventHook_;
  std::shared_ptr<const int> token_ = std::make_shared<const int>(0);
};

}  // namespace eng
