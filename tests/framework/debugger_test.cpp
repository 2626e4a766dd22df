/*
 * Exercises the debug overlay at two levels: its handling of registered windows, and its hookup to
 * an SDL window, a renderer and ImGui. For the first, a gui that records its calls and a window
 * that journals its lifecycle show what the overlay calls and in which order. The recording gui
 * also plays the user, with clicks, typed text and scrolling set before Draw. For the second, SDL
 * events are offered to the window and its pixels are read back; the overlay must be attached for
 * that, and detached before the window closes.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include <cstdlib>
#include <map>
#include <set>

#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Window.h"
#include "framework/DebuggerComponent.h"

namespace fw {
namespace {

// Writes every control into a list; buttons named in `click` answer true, fields named in
// `typing` (by their current text) answer the new text, scroll views scroll by `scrollBy`.
class RecordingGui final : public DebuggerGui {
 public:
  // Grows over all Draw calls until a test clears it.
  std::vector<std::string> calls;
  std::set<std::string> click;
  std::map<std::string, std::string> typing;
  eng::Vector2 scrollBy;

  void Label(std::string_view text, float width) override {
    // The width is written only when above zero, cut to a whole number: "id" at 240 becomes "Label
    // id w240".
    calls.push_back("Label " + std::string(text) + (width > 0 ? " w" + std::to_string(static_cast<int>(width)) : ""));
  }
  std::string TextField(std::string_view text, float) override {
    calls.push_back("TextField " + std::string(text));
    // Keyed by the text shown, not by a field name: once "0" has become "12", the entry no longer
    // matches and the field keeps its value. Two fields showing the same text would both get the
    // answer.
    auto it = typing.find(std::string(text));
    return it == typing.end() ? std::string(text) : it->second;
  }
  bool Button(std::string_view text, float height) override {
    calls.push_back("Button " + std::string(text) +
                    (height > 0 ? " h" + std::to_string(static_cast<int>(height)) : ""));
    // The set is not emptied by a click, so the button answers true on every Draw until the test
    // changes it.
    return click.count(std::string(text)) > 0;
  }
  void Space(float pixels) override { calls.push_back("Space " + std::to_string(static_cast<int>(pixels))); }
  void BeginVertical(bool boxed) override { calls.push_back(boxed ? "BeginVertical boxed" : "BeginVertical"); }
  void EndVertical() override { calls.push_back("EndVertical"); }
  void BeginHorizontal() override { calls.push_back("BeginHorizontal"); }
  void EndHorizontal() override { calls.push_back("EndHorizontal"); }
  eng::Vector2 BeginScrollView(eng::Vector2 p) override {
    // Records the position passed in, before scrolling, so a scroll becomes visible only in the
    // next frame's call.
    calls.push_back("BeginScrollView " + std::to_string(static_cast<int>(p.y)));
    return p + scrollBy;
  }
  void EndScrollView() override { calls.push_back("EndScrollView"); }
};

// Notes its lifecycle in a shared journal and draws a small form of every control.
class SampleWindow final : public IDebuggerWindow {
 public:
  SampleWindow(std::string name, std::vector<std::string>* journal) : name_(std::move(name)), journal_(journal) {}
  void Initialize() override { Note("Initialize"); }
  void Shutdown() override { Note("Shutdown"); }
  void OnEnter() override { Note("OnEnter"); }
  void OnLeave() override { Note("OnLeave"); }
  void OnUpdate(float elapse, float real) override {
    // Seconds become whole milliseconds, so 0.008 and 0.016 are noted as "8 16".
    Note("OnUpdate " + std::to_string(static_cast<int>(elapse * 1000)) + " " +
         std::to_string(static_cast<int>(real * 1000)));
  }
  void OnDraw(DebuggerGui& gui) override {
    Note("OnDraw");
    // Thrown after the note but before the first gui call, so no Begin is left without its End.
    if (throws) throw std::runtime_error("broken window");
    // The window owns its scroll position and hands it in again each frame; dropping the returned
    // value would pin the view to the top. The text field below works the same way.
    scroll = gui.BeginScrollView(scroll);
    gui.Label("<b>" + name_ + "</b>");
    gui.BeginVertical(true);
    gui.BeginHorizontal();
    gui.Label("id", 240);
    field = gui.TextField(field);
    gui.EndHorizontal();
    if (gui.Button("Grant", 30)) ++grants;
    gui.Space(20);
    gui.EndVertical();
    gui.EndScrollView();
  }

  std::string field = "0";
  eng::Vector2 scroll;
  int grants = 0;
  bool throws = false;

 private:
  void Note(const std::string& what) { journal_->push_back(name_ + "." + what); }
  std::string name_;
  std::vector<std::string>* journal_;
};

class DebuggerTest : public ::testing::Test {
 protected:
  // The debugger takes ownership; the returned pointer is good only as long as the debugger keeps
  // the window.
  SampleWindow* Add(const std::string& path) {
    auto window = std::make_unique<SampleWindow>(path, &journal);
    SampleWindow* raw = window.get();
    EXPECT_TRUE(debugger->RegisterDebuggerWindow(path, std::move(window)));
    return raw;
  }
  // Borrowed by every SampleWindow, which still writes to it in Shutdown. It is declared before
  // the debugger so that it is destroyed after it.
  std::vector<std::string> journal;
  std::unique_ptr<DebuggerComponent> debugger = std::make_unique<DebuggerComponent>();
};

TEST_F(DebuggerTest, AWindowIsEnteredOnlyWhileTheOverlayIsActive) {
  SampleWindow* test = Add("Test");
  EXPECT_FALSE(debugger->ActiveWindow()) << "off by default";
  EXPECT_EQ(debugger->SelectedPath(), "Test") << "the first window is selected";
  RecordingGui gui;
  debugger->Draw(gui);
  debugger->Tick(eng::Time{});
  EXPECT_TRUE(gui.calls.empty());
  // Initialize ran at registration, although the overlay was off; entering, updating and drawing
  // wait until it is active.
  EXPECT_EQ(journal, std::vector<std::string>{"Test.Initialize"});

  debugger->SetActiveWindow(true);
  eng::Time time;
  // Two different values, so that swapping scaled and unscaled time would show in the journal.
  time.deltaTime = 0.008f;
  time.unscaledDeltaTime = 0.016f;
  debugger->Tick(time);
  debugger->Draw(gui);
  // Hiding leaves the window at once. The Draw after it must add nothing, so OnLeave stays the
  // last entry.
  debugger->SetActiveWindow(false);
  debugger->Draw(gui);
  EXPECT_EQ(journal, (std::vector<std::string>{"Test.Initialize", "Test.OnEnter", "Test.OnUpdate 8 16", "Test.OnDraw",
                                               "Test.OnLeave"}));
  EXPECT_EQ(test->grants, 0);
}

TEST_F(DebuggerTest, AWindowDrawsItsControlsInOrderAndGetsTheirAnswers) {
  SampleWindow* test = Add("Test");
  debugger->SetActiveWindow(true);
  RecordingGui gui;
  gui.click = {"Grant"};
  gui.typing = {{"0", "12"}};
  gui.scrollBy = {0, 40};
  debugger->Draw(gui);
  EXPECT_EQ(gui.calls, (std::vector<std::string>{"BeginScrollView 0", "Label <b>Test</b>", "BeginVertical boxed",
                                                 "BeginHorizontal", "Label id w240", "TextField 0", "EndHorizontal",
                                                 "Button Grant h30", "Space 20", "EndVertical", "EndScrollView"}))
      << "one window: no row of window buttons";
  EXPECT_EQ(test->field, "12");
  EXPECT_EQ(test->grants, 1);
  gui.calls.clear();
  debugger->Draw(gui);
  // 40 is the start at 0 plus the 40 scrolled in the first frame.
  EXPECT_EQ(gui.calls.front(), "BeginScrollView 40") << "the scroll position is kept between frames";
}

TEST_F(DebuggerTest, SeveralWindowsArePickedFromARowOfButtons) {
  Add("Test");
  Add("Tools/Pools");
  debugger->SetActiveWindow(true);
  // Drops both Initialize notes and the first OnEnter, so the journal starts at the switch.
  journal.clear();
  RecordingGui gui;
  gui.click = {"Tools/Pools"};
  debugger->Draw(gui);
  EXPECT_EQ(std::vector<std::string>(gui.calls.begin(), gui.calls.begin() + 4),
            (std::vector<std::string>{"BeginHorizontal", "Button Test", "Button Tools/Pools", "EndHorizontal"}));
  EXPECT_EQ(debugger->SelectedPath(), "Tools/Pools");
  // The click takes effect within the same Draw: the old window is left before the new one is
  // entered, and only the new one is drawn.
  EXPECT_EQ(journal, (std::vector<std::string>{"Test.OnLeave", "Tools/Pools.OnEnter", "Tools/Pools.OnDraw"}));
}

TEST_F(DebuggerTest, BadRegistrationsAndSelectionsAreRefused) {
  Add("Test");
  int errors = 0;
  const int token =
      eng::log::AddListener([&](eng::LogLevel l, std::string_view) { errors += l == eng::LogLevel::Error; });
  EXPECT_FALSE(debugger->RegisterDebuggerWindow("Test", std::make_unique<SampleWindow>("Again", &journal)));
  EXPECT_FALSE(debugger->RegisterDebuggerWindow("", std::make_unique<SampleWindow>("Nameless", &journal)));
  EXPECT_FALSE(debugger->RegisterDebuggerWindow("Empty", nullptr));
  EXPECT_FALSE(debugger->SelectDebuggerWindow("Nowhere"));
  // The listener holds the local counter by reference, so it has to go before the counter does.
  eng::log::RemoveListener(token);
  // One each for the taken path, the empty path, the null window and the unknown selection.
  EXPECT_EQ(errors, 4);
  EXPECT_EQ(debugger->SelectedPath(), "Test");
  EXPECT_EQ(debugger->GetDebuggerWindow("Empty"), nullptr);
  EXPECT_EQ(journal, std::vector<std::string>{"Test.Initialize"}) << "refused windows are never initialised";
}

TEST_F(DebuggerTest, AThrowingWindowIsLoggedAndTheOverlayGoesOn) {
  SampleWindow* test = Add("Test");
  test->throws = true;
  debugger->SetActiveWindow(true);
  RecordingGui gui;
  int errors = 0;
  const int token =
      eng::log::AddListener([&](eng::LogLevel l, std::string_view) { errors += l == eng::LogLevel::Error; });
  // The exception must end inside Draw. If it got out, the test would stop here with the listener
  // still registered.
  debugger->Draw(gui);
  eng::log::RemoveListener(token);
  EXPECT_EQ(errors, 1);
  test->throws = false;
  debugger->Draw(gui);
  // The throwing frame recorded nothing, since a single window has no row of buttons and it threw
  // before its first control. Any call found here therefore comes from the second Draw: the window
  // was kept.
  EXPECT_FALSE(gui.calls.empty());
}

TEST_F(DebuggerTest, ShuttingDownLeavesTheShownWindowAndShutsEveryWindowDown) {
  Add("Test");
  Add("Other");
  debugger->SetActiveWindow(true);
  journal.clear();
  // Destroying the component is what shuts it down. The shown window is left before any Shutdown,
  // and those follow in the order of registration.
  debugger.reset();
  EXPECT_EQ(journal, (std::vector<std::string>{"Test.OnLeave", "Test.Shutdown", "Other.Shutdown"}));
}

TEST_F(DebuggerTest, HeadlessAndOffscreenRunsNeverStartImGui) {
  Add("Test");
  debugger->SetActiveWindow(true);
  eng::Scene scene;
  auto window = eng::Window::OpenOffscreen(108, 192);
  ASSERT_NE(window, nullptr);
  eng::Renderer renderer(scene, window.get());
  // An offscreen window is refused, yet the debugger has to go on working with another gui, as the
  // Draw and Tick below check.
  EXPECT_FALSE(debugger->AttachWindow(*window, renderer));
  EXPECT_FALSE(debugger->HasImGui());
  renderer.Draw();
  RecordingGui gui;
  debugger->Draw(gui);
  debugger->Tick(eng::Time{});
  debugger.reset();
  EXPECT_EQ(ImGui::GetCurrentContext(), nullptr);
}

// A real SDL window on the display-less video driver: the windowed path, drawn in software.
TEST_F(DebuggerTest, AWindowedRunTogglesTheOverlayWithF1AndDrawsItOverTheFrame) {
  // Has to come before Open, because SDL reads the variable when its video part starts. The final
  // 0 keeps a driver already chosen in the environment.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  eng::WindowOptions options;
  options.width = 540;
  options.height = 960;
  auto window = eng::Window::Open(options);
  if (!window) GTEST_SKIP() << "no SDL video driver here";
  ASSERT_FALSE(window->offscreen());
  Add("Test");
  eng::Scene scene;
  eng::Renderer renderer(scene, window.get());
  ASSERT_TRUE(debugger->AttachWindow(*window, renderer));
  EXPECT_TRUE(debugger->HasImGui());

  // Counts pixels with some blue in the square from 20 to 299 on both axes. The third of four
  // bytes is blue, so pixel (20, 20) is read at (20 * 540 + 20) * 4 + 2 = 43282. The 540 must
  // match the window width set above. The square stays clear of the toggle button at the top
  // right, which is drawn even while the overlay is hidden.
  auto drawn = [&] {
    renderer.Draw();
    std::vector<unsigned char> rgba;
    EXPECT_TRUE(window->ReadPixels(rgba).has_value());
    int lit = 0;
    for (int y = 20; y < 300; ++y)
      for (int x = 20; x < 300; ++x) lit += rgba[(static_cast<size_t>(y) * 540 + static_cast<size_t>(x)) * 4 + 2] > 0;
    return lit;
  };
  EXPECT_EQ(drawn(), 0) << "hidden until toggled";
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_F1;
  journal.clear();
  EXPECT_TRUE(window->OfferEvent(key)) << "the toggle key is the overlay's";
  EXPECT_TRUE(debugger->ActiveWindow());
  EXPECT_GT(drawn(), 1000) << "the overlay's window over the frame";
  // OnEnter comes from the toggle, OnDraw from the one renderer.Draw() since; there is no OnUpdate
  // because nothing called Tick.
  EXPECT_EQ(journal, (std::vector<std::string>{"Test.OnEnter", "Test.OnDraw"}));
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_FALSE(window->OfferEvent(quit)) << "quitting always reaches the game";

  debugger->DetachWindow();
  EXPECT_EQ(ImGui::GetCurrentContext(), nullptr);
  EXPECT_FALSE(window->OfferEvent(key));
  // Detaching ends ImGui but leaves the active state alone, and the key offered afterwards neither
  // gets taken nor toggles it.
  EXPECT_TRUE(debugger->ActiveWindow());
}

// The same windowed path: the button in the top-right corner toggles; presses elsewhere are the game's.
TEST_F(DebuggerTest, ACornerButtonTogglesTheOverlay) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  eng::WindowOptions options;
  options.width = 540;
  options.height = 960;
  auto window = eng::Window::Open(options);
  if (!window) GTEST_SKIP() << "no SDL video driver here";
  Add("Test");
  eng::Scene scene;
  eng::Renderer renderer(scene, window.get());
  ASSERT_TRUE(debugger->AttachWindow(*window, renderer));
  // Off the window before it closes, however the test ends.
  struct Detach {
    DebuggerComponent& debugger;
    // A failed ASSERT returns from the test body, and a destructor still runs then. Declared after
    // the window and the renderer, this object is destroyed before both.
    ~Detach() { debugger.DetachWindow(); }
  } detach{*debugger};

  renderer.Draw();
  std::vector<unsigned char> rgba;
  ASSERT_TRUE(window->ReadPixels(rgba).has_value());
  int lit = 0;
  // Samples the 36 by 36 square from x 500 and y 4 by its red byte; more than 100 of its 1296
  // pixels must be lit.
  for (int y = 4; y < 40; ++y)
    for (int x = 500; x < 536; ++x) lit += rgba[(static_cast<size_t>(y) * 540 + static_cast<size_t>(x)) * 4] > 0;
  EXPECT_GT(lit, 100) << "the button is drawn while the overlay is hidden";

  auto mouse = [&](Uint32 type, int x, int y, Uint8 button) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    return window->OfferEvent(e);
  };
  struct Case {
    const char* what;
    int x, y;
    Uint8 button;
    bool toggles;
  };
  // The near misses pin the edges: x 500 is in and 499 out, y 4 is in and 40 out. The very corner
  // (539, 0) lies in the gap between the button and the window's edge, so it belongs to the game.
  const Case cases[] = {
      {"the button", 520, 20, SDL_BUTTON_LEFT, true},
      {"its upper-left corner", 500, 4, SDL_BUTTON_LEFT, true},
      {"just left of it", 499, 20, SDL_BUTTON_LEFT, false},
      {"just below it", 520, 40, SDL_BUTTON_LEFT, false},
      {"the window's very corner", 539, 0, SDL_BUTTON_LEFT, false},
      {"the top-left corner", 20, 20, SDL_BUTTON_LEFT, false},
      {"the middle", 270, 480, SDL_BUTTON_LEFT, false},
      {"the right button on it", 520, 20, SDL_BUTTON_RIGHT, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts every case hidden. Without it, the second press on the button would hide what the
    // first one had shown.
    debugger->SetActiveWindow(false);
    EXPECT_EQ(mouse(SDL_MOUSEBUTTONDOWN, c.x, c.y, c.button), c.toggles) << "a press that toggles is not the game's";
    EXPECT_EQ(debugger->ActiveWindow(), c.toggles);
    EXPECT_FALSE(mouse(SDL_MOUSEBUTTONUP, c.x, c.y, c.button)) << "the game always sees a release";
  }
  // Over the shown overlay the button still hides it.
  debugger->SetActiveWindow(true);
  EXPECT_TRUE(mouse(SDL_MOUSEBUTTONDOWN, 520, 20, SDL_BUTTON_LEFT));
  EXPECT_FALSE(debugger->ActiveWindow());
}

}  // namespace
}  // namespace fw
