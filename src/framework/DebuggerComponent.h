#pragma once
// The debugger overlay: developer windows registered under a path, one of them shown at a time in
// an overlay drawn over the game while ActiveWindow is on. Windows draw with DebuggerGui, a small
// immediate-mode facade; windowed runs implement it over Dear ImGui, tests with their own.
// Headless and offscreen runs never start ImGui: AttachWindow refuses them.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Engine.h"
#include "engine/Math.h"

namespace eng {
class Renderer;
class Window;
class ImGuiLayer;
}  // namespace eng

namespace fw {

// Immediate-mode controls: each call lays out one control for this frame and answers its state.
class DebuggerGui {
 public:
  virtual ~DebuggerGui() = default;
  // Text; rich-text tags such as <b> are shown without their markup. A width above 0 fixes the
  // room it takes in a row.
  virtual void Label(std::string_view text, float width = 0) = 0;
  // An editable field showing `text`; answers the text after this frame's typing.
  virtual std::string TextField(std::string_view text, float width = 0) = 0;
  // True in the frame it is clicked; a height of 0 is the default height.
  virtual bool Button(std::string_view text, float height = 0) = 0;
  // Empty room along the current group's direction.
  virtual void Space(float pixels) = 0;
  // Groups lay their contents out top to bottom or left to right; a boxed group is framed.
  virtual void BeginVertical(bool boxed = false) = 0;
  virtual void EndVertical() = 0;
  virtual void BeginHorizontal() = 0;
  virtual void EndHorizontal() = 0;
  // A scrolled area for everything up to EndScrollView; answers the scroll offset after this
  // frame's scrolling (pass it back next frame).
  virtual eng::Vector2 BeginScrollView(eng::Vector2 scrollPosition) = 0;
  virtual void EndScrollView() = 0;
};

// A developer window of the overlay.
class IDebuggerWindow {
 public:
  virtual ~IDebuggerWindow() = default;
  // When it is registered, and when the overlay goes away.
  virtual void Initialize() = 0;
  virtual void Shutdown() = 0;
  // When it starts and stops being the shown window (selected while the overlay is active).
  virtual void OnEnter() = 0;
  virtual void OnLeave() = 0;
  // Every frame while shown: game-time and real seconds of the frame.
  virtual void OnUpdate(float elapseSeconds, float realElapseSeconds) = 0;
  // Every drawn frame while shown.
  virtual void OnDraw(DebuggerGui& gui) = 0;
};

class DebuggerComponent final : public eng::FrameService {
 public:
  DebuggerComponent();
  ~DebuggerComponent() override;
  DebuggerComponent(const DebuggerComponent&) = delete;
  DebuggerComponent& operator=(const DebuggerComponent&) = delete;

  // The overlay is shown; off until someone turns it on (the toggle key in windowed runs).
  bool ActiveWindow() const { return active_; }
  void SetActiveWindow(bool active);

  // Registers a window under a path ("Test", "Tools/Pools") and initialises it. The first window
  // registered is the selected one. False, logged, for an empty or taken path or no window.
  bool RegisterDebuggerWindow(std::string_view path, std::unique_ptr<IDebuggerWindow> window);
  IDebuggerWindow* GetDebuggerWindow(std::string_view path) const;
  // False, logged, when no window has that path.
  bool SelectDebuggerWindow(std::string_view path);
  // Empty when nothing is registered.
  const std::string& SelectedPath() const;

  // The shown window's OnUpdate (register in FramePhase::Services).
  void Tick(const eng::Time& time) override;
  std::string_view ServiceName() const override { return "Debugger"; }

  // The overlay's contents: a button per window when there are several, then the shown window.
  // Nothing while the overlay is inactive.
  void Draw(DebuggerGui& gui);

  // The button in the window's top-right corner, in window points: its side and its gap to the edges.
  static constexpr float kToggleButtonSize = 36;
  static constexpr float kToggleButtonMargin = 4;

  // Windowed runs: starts ImGui on the window, draws the overlay over the renderer's frames and
  // takes the window's events. F1, the back-quote key, or a left press on the corner button (drawn
  // whether the overlay is shown or not) shows and hides it. An offscreen window is refused (false)
  // without touching ImGui.
  bool AttachWindow(eng::Window& window, eng::Renderer& renderer);
  void DetachWindow();
  bool HasImGui() const { return imgui_ != nullptr; }

 private:
  struct Entry {
    std::string path;
    std::unique_ptr<IDebuggerWindow> window;
  };
  // Sends OnLeave / OnEnter so that the entered window is the one that should be shown.
  void SyncShown();
  Entry* Find(std::string_view path);
  const Entry* Find(std::string_view path) const;
  void DrawImGui();
  // The corner button in window points (as mouse events and ImGui count them).
  eng::Rect ToggleButtonRect() const;
  void DrawToggleButton();

  std::vector<Entry> windows_;
  std::string selected_;
  IDebuggerWindow* entered_ = nullptr;
  bool active_ = false;
  std::unique_ptr<eng::ImGuiLayer> imgui_;
  eng::Window* window_ = nullptr;
  eng::Renderer* renderer_ = nullptr;
  struct ImGuiState;
  std::unique_ptr<ImGuiState> imguiState_;
};

}  // namespace fw
