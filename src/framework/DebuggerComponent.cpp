/*
 * Keeps the registered debugger windows, decides which one is shown, and in windowed runs draws it
 * through ImGui. active_ and selected_ say what should be shown, entered_ is the window that was
 * told so, and SyncShown brings the two together after a change. A drawn frame goes from the
 * renderer's overlay to DrawImGui, Draw and the window's OnDraw, while Tick drives OnUpdate
 * separately and the window's event hook handles toggling and input. Calls into a window run under
 * Engine::Guard.
 */
#include "framework/DebuggerComponent.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>

#include "engine/ImGuiLayer.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Window.h"

namespace fw {

namespace {

// Rich-text markup the game's labels use, shown plainly here.
std::string StripTags(std::string_view text) {
  // Matched exactly and in lower case, so other text in angle brackets stays visible.
  static constexpr std::string_view kTags[] = {"b", "/b", "i", "/i", "color", "/color", "size", "/size"};
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '<') {
      const size_t close = text.find('>', i);
      if (close != std::string_view::npos) {
        std::string_view inner = text.substr(i + 1, close - i - 1);
        // Drops a tag's value: "color=red" becomes "color". Without an equals sign find gives npos
        // and the whole name is kept.
        inner = inner.substr(0, inner.find('='));
        if (std::find(std::begin(kTags), std::end(kTags), inner) != std::end(kTags)) {
          // The loop's ++i then steps past the bracket. For "<b>Hi</b>" i goes from 0 to 2 and on
          // to 3, and the result is "Hi".
          i = close;
          continue;
        }
      }
    }
    out += text[i];
  }
  return out;
}

// The facade over ImGui, for one frame at a time. Groups that a window leaves open are closed at
// the end of the frame, so one faulty window can not unbalance ImGui.
class ImGuiGui final : public DebuggerGui {
 public:
  // Ids and scroll view numbers restart so that the same sequence of controls gets the same ImGui
  // ids, and the same slots in reported_, in each frame. reported_ itself has to survive, since
  // BeginScrollView compares against the previous frame.
  void BeginFrame() {
    ids_ = 0;
    scrollViews_ = 0;
    groups_.clear();
  }
  void EndFrame() {
    while (!groups_.empty()) Close(groups_.back().kind);
  }

  void Label(std::string_view text, float width) override {
    Next();
    const std::string plain = StripTags(text);
    // The group makes text and filler one item, so a following SameLine places the next control
    // beside both. The filler sets a least width; longer text is not cut.
    ImGui::BeginGroup();
    ImGui::TextUnformatted(plain.c_str());
    if (width > 0) ImGui::Dummy(ImVec2(width, 0));
    ImGui::EndGroup();
  }

  std::string TextField(std::string_view text, float width) override {
    Next();
    std::string value(text);
    // The pushed number keeps fields apart that share the label "##field"; without it they would
    // share one ImGui id.
    ImGui::PushID(ids_++);
    ImGui::SetNextItemWidth(width > 0 ? width : 160.0f);
    ImGui::InputText("##field", &value);
    ImGui::PopID();
    return value;
  }

  bool Button(std::string_view text, float height) override {
    Next();
    ImGui::PushID(ids_++);
    const bool clicked = ImGui::Button(std::string(text).c_str(), ImVec2(0, height > 0 ? height : 0));
    ImGui::PopID();
    return clicked;
  }

  void Space(float pixels) override {
    const bool row = !groups_.empty() && groups_.back().kind == Kind::Horizontal;
    Next();
    ImGui::Dummy(row ? ImVec2(pixels, 0) : ImVec2(0, pixels));
  }

  void BeginVertical(bool boxed) override { Open(Kind::Vertical, boxed); }
  void EndVertical() override { Close(Kind::Vertical); }
  void BeginHorizontal() override { Open(Kind::Horizontal, false); }
  void EndHorizontal() override { Close(Kind::Horizontal); }

  // Tells the user's scrolling from the caller's by comparing the argument with what was answered
  // last frame. If 40 was answered and 40 comes back, ImGui's own offset, say 55 after scrolling,
  // is the answer. If 0 comes back instead, the caller moved the view and 0 is applied.
  eng::Vector2 BeginScrollView(eng::Vector2 scrollPosition) override {
    Next();
    const size_t index = scrollViews_++;
    if (index >= reported_.size()) reported_.resize(index + 1);
    ImGui::PushID(ids_++);
    // The result is ignored because ImGui wants EndChild after BeginChild in either case; Close
    // calls it together with the PopID.
    ImGui::BeginChild("##scroll", ImVec2(0, 0), false, ImGuiWindowFlags_HorizontalScrollbar);
    groups_.push_back({Kind::Scroll, false, 0});
    eng::Vector2 now{ImGui::GetScrollX(), ImGui::GetScrollY()};
    // The caller moved the view itself: take its position (ImGui applies it next frame).
    if (!(scrollPosition == reported_[index])) {
      ImGui::SetScrollX(scrollPosition.x);
      ImGui::SetScrollY(scrollPosition.y);
      now = scrollPosition;
    }
    reported_[index] = now;
    return now;
  }
  void EndScrollView() override { Close(Kind::Scroll); }

 private:
  enum class Kind { Vertical, Horizontal, Scroll };
  struct Group {
    Kind kind;
    bool boxed;
    int items;
  };

  // Places the next item: beside the previous one inside a horizontal group.
  void Next() {
    if (groups_.empty()) return;
    Group& g = groups_.back();
    // The first item of a row must not call SameLine, or it would join whatever was drawn before
    // the row.
    if (g.kind == Kind::Horizontal && g.items > 0) ImGui::SameLine();
    ++g.items;
  }
  void Open(Kind kind, bool boxed) {
    // The new group is itself an item of the group around it, so it is placed there before it is
    // pushed.
    Next();
    ImGui::BeginGroup();
    groups_.push_back({kind, boxed, 0});
  }
  // Closes up to the innermost group of that kind; an End without its Begin is ignored.
  void Close(Kind kind) {
    // With Vertical, Horizontal and Scroll open, EndHorizontal closes Scroll, then Horizontal, and
    // leaves Vertical open. The search comes first because the loop below would otherwise empty
    // the whole stack for a kind that is not open.
    auto it = std::find_if(groups_.rbegin(), groups_.rend(), [kind](const Group& g) { return g.kind == kind; });
    if (it == groups_.rend()) return;
    while (!groups_.empty()) {
      const Group g = groups_.back();
      groups_.pop_back();
      if (g.kind == Kind::Scroll) {
        ImGui::EndChild();
        ImGui::PopID();
      } else {
        ImGui::EndGroup();
        // After EndGroup the last item is the whole group, so its rectangle is known only now. The
        // frame is drawn 4 points outside it.
        if (g.boxed) {
          const ImVec2 lo = ImGui::GetItemRectMin();
          const ImVec2 hi = ImGui::GetItemRectMax();
          ImGui::GetWindowDrawList()->AddRect(ImVec2(lo.x - 4, lo.y - 4), ImVec2(hi.x + 4, hi.y + 4),
                                              ImGui::GetColorU32(ImGuiCol_Border), 3.0f);
        }
      }
      if (g.kind == kind) break;
    }
  }

  int ids_ = 0;
  size_t scrollViews_ = 0;
  std::vector<Group> groups_;
  std::vector<eng::Vector2> reported_;
};

}  // namespace

// Defined here because the header only declares it and so stays free of ImGui types. It lives as
// long as the attachment, which lets the scroll offsets carry over between frames.
struct DebuggerComponent::ImGuiState {
  ImGuiGui gui;
};

DebuggerComponent::DebuggerComponent() = default;

DebuggerComponent::~DebuggerComponent() {
  // The hook and the overlay go first, so neither can call into a component being torn down.
  // Switching off then sends OnLeave to the shown window before it gets Shutdown.
  DetachWindow();
  active_ = false;
  SyncShown();
  for (Entry& e : windows_) {
    IDebuggerWindow* w = e.window.get();
    eng::Engine::Guard("Debugger window '" + e.path + "'", [w] { w->Shutdown(); });
  }
}

DebuggerComponent::Entry* DebuggerComponent::Find(std::string_view path) {
  for (Entry& e : windows_)
    if (e.path == path) return &e;
  return nullptr;
}

const DebuggerComponent::Entry* DebuggerComponent::Find(std::string_view path) const {
  for (const Entry& e : windows_)
    if (e.path == path) return &e;
  return nullptr;
}

void DebuggerComponent::SetActiveWindow(bool active) {
  active_ = active;
  SyncShown();
}

bool DebuggerComponent::RegisterDebuggerWindow(std::string_view path, std::unique_ptr<IDebuggerWindow> window) {
  if (path.empty() || !window) {
    eng::log::Error("A debugger window needs a path and a window.");
    return false;
  }
  if (Find(path)) {
    eng::log::Error("Debugger window '{0}' is already registered.", path);
    return false;
  }
  IDebuggerWindow* w = window.get();
  windows_.push_back({std::string(path), std::move(window)});
  eng::Engine::Guard("Debugger window '" + std::string(path) + "'", [w] { w->Initialize(); });
  // Selected after Initialize, so that OnEnter, sent at once if the overlay is already active,
  // finds an initialised window.
  if (selected_.empty()) {
    selected_ = std::string(path);
    SyncShown();
  }
  return true;
}

IDebuggerWindow* DebuggerComponent::GetDebuggerWindow(std::string_view path) const {
  const Entry* e = Find(path);
  return e ? e->window.get() : nullptr;
}

bool DebuggerComponent::SelectDebuggerWindow(std::string_view path) {
  if (!Find(path)) {
    eng::log::Error("There is no debugger window '{0}'.", path);
    return false;
  }
  selected_ = std::string(path);
  SyncShown();
  return true;
}

const std::string& DebuggerComponent::SelectedPath() const { return selected_; }

void DebuggerComponent::SyncShown() {
  // Switching off leaves selected_ alone, so switching on again enters the same window.
  const Entry* e = active_ ? Find(selected_) : nullptr;
  IDebuggerWindow* target = e ? e->window.get() : nullptr;
  if (target == entered_) return;
  // entered_ is emptied before OnLeave runs, so a call that comes back here from OnLeave does not
  // send it a second time.
  if (IDebuggerWindow* old = std::exchange(entered_, nullptr))
    eng::Engine::Guard("Debugger window", [old] { old->OnLeave(); });
  entered_ = target;
  if (target) eng::Engine::Guard("Debugger window '" + selected_ + "'", [target] { target->OnEnter(); });
}

void DebuggerComponent::Tick(const eng::Time& time) {
  if (IDebuggerWindow* w = entered_)
    eng::Engine::Guard("Debugger window '" + selected_ + "'",
                       [&] { w->OnUpdate(time.deltaTime, time.unscaledDeltaTime); });
}

void DebuggerComponent::Draw(DebuggerGui& gui) {
  if (!active_) return;
  if (windows_.size() > 1) {
    gui.BeginHorizontal();
    // The choice is acted on after the loop and the row are finished, because OnLeave and OnEnter
    // may run then and could change windows_. The picked window is already drawn in this frame.
    std::string pick;
    for (const Entry& e : windows_)
      if (gui.Button(e.path)) pick = e.path;
    gui.EndHorizontal();
    if (!pick.empty()) SelectDebuggerWindow(pick);
  }
  if (IDebuggerWindow* w = entered_) eng::Engine::Guard("Debugger window '" + selected_ + "'", [&] { w->OnDraw(gui); });
}

bool DebuggerComponent::AttachWindow(eng::Window& window, eng::Renderer& renderer) {
  if (window.offscreen()) return false;
  // Attaching again replaces the earlier attachment. If ImGui does not start, the component stays
  // detached.
  DetachWindow();
  imgui_ = eng::ImGuiLayer::Create(window);
  if (!imgui_) return false;
  imguiState_ = std::make_unique<ImGuiState>();
  window_ = &window;
  renderer_ = &renderer;
  window.SetEventHook([this](const SDL_Event& e) {
    // Repeats are skipped, or holding the key would toggle the overlay over and over.
    if (e.type == SDL_KEYDOWN && !e.key.repeat && (e.key.keysym.sym == SDLK_F1 || e.key.keysym.sym == SDLK_BACKQUOTE)) {
      SetActiveWindow(!active_);
      return true;
    }
    // The press toggles; its release goes on to the game, which never saw the press.
    if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT &&
        ToggleButtonRect().Contains({static_cast<float>(e.button.x), static_cast<float>(e.button.y)})) {
      SetActiveWindow(!active_);
      return true;
    }
    // The overlay only takes input while it is shown.
    return active_ && imgui_->ProcessEvent(e);
  });
  // Set regardless of active_, since the corner button is drawn while the overlay is hidden too.
  renderer.SetOverlay([this](eng::Window&) { DrawImGui(); });
  return true;
}

void DebuggerComponent::DetachWindow() {
  // Both callbacks use imgui_, so they are removed before it is destroyed. The null tests let this
  // run when nothing is attached.
  if (window_) window_->SetEventHook(nullptr);
  if (renderer_) renderer_->SetOverlay(nullptr);
  window_ = nullptr;
  renderer_ = nullptr;
  imguiState_.reset();
  imgui_.reset();
}

// Asks for the size on each call and so follows a resize. A window 1280 points wide gives x = 1280
// - 4 - 36 = 1240 and y = 4; without a window x is -40, left of the visible area.
eng::Rect DebuggerComponent::ToggleButtonRect() const {
  int width = 0;
  int height = 0;
  if (window_ && window_->sdlWindow()) SDL_GetWindowSize(window_->sdlWindow(), &width, &height);
  // y down from the top edge, as window points are.
  return {static_cast<float>(width) - kToggleButtonMargin - kToggleButtonSize, kToggleButtonMargin, kToggleButtonSize,
          kToggleButtonSize};
}

void DebuggerComponent::DrawToggleButton() {
  const eng::Rect r = ToggleButtonRect();
  // Drawn straight into the foreground list, above ImGui's windows. It is a picture only; the
  // press is recognised in the event hook with the same rectangle.
  ImDrawList* draw = ImGui::GetForegroundDrawList();
  const ImVec2 lo(r.x, r.y);
  const ImVec2 hi(r.x + r.width, r.y + r.height);
  draw->AddRectFilled(lo, hi, active_ ? IM_COL32(66, 150, 250, 220) : IM_COL32(30, 30, 30, 160), 6.0f);
  draw->AddRect(lo, hi, IM_COL32(255, 255, 255, 200), 6.0f);
  // Three bars, the usual sign of a menu.
  for (int i = 0; i < 3; ++i) {
    // The bars sit at 0.3, 0.5 and 0.7 of the height: for y 4 and height 36 that is 14.8, 22 and
    // 29.2.
    const float y = r.y + r.height * (0.3f + 0.2f * static_cast<float>(i));
    draw->AddLine(ImVec2(r.x + r.width * 0.25f, y), ImVec2(r.x + r.width * 0.75f, y), IM_COL32(255, 255, 255, 230),
                  2.0f);
  }
}

void DebuggerComponent::DrawImGui() {
  if (!imgui_) return;
  imgui_->Frame([this] {
    DrawToggleButton();
    if (!active_) return;
    ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(500, 600), ImGuiCond_FirstUseEver);
    bool open = true;
    if (ImGui::Begin("Debugger", &open)) {
      ImGuiGui& gui = imguiState_->gui;
      gui.BeginFrame();
      Draw(gui);
      gui.EndFrame();
    }
    // ImGui needs End even when Begin answered false for a collapsed window. The close button only
    // clears open, and hiding waits until the window is ended, because it runs OnLeave.
    ImGui::End();
    if (!open) SetActiveWindow(false);
  });
}

}  // namespace fw
