#pragma once
// Dear ImGui over a game window: its own context, the window's SDL events in, and its draw lists
// out through SDL_RenderGeometry on top of the frame. Only a real window makes one: headless and
// offscreen runs never create an ImGui context.

#include <functional>
#include <memory>

union SDL_Event;
struct SDL_Texture;
struct ImGuiContext;

namespace eng {

class Window;

class ImGuiLayer {
 public:
  // Null for an offscreen window or when ImGui can not start (logged).
  static std::unique_ptr<ImGuiLayer> Create(Window& window);
  ~ImGuiLayer();
  ImGuiLayer(const ImGuiLayer&) = delete;
  ImGuiLayer& operator=(const ImGuiLayer&) = delete;

  // Feeds one event; answers true when ImGui wants it (the pointer over its window, typing in a field).
  bool ProcessEvent(const SDL_Event& event);
  // One ImGui frame on the window: `build` issues the controls, then they are drawn.
  void Frame(const std::function<void()>& build);

 private:
  explicit ImGuiLayer(Window& window) : window_(window) {}
  bool BuildFont();

  Window& window_;
  ImGuiContext* context_ = nullptr;
  SDL_Texture* font_ = nullptr;
  bool platformReady_ = false;
};

}  // namespace eng
