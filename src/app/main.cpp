// Ashgrave: command line, scene settings and the wiring of the concrete backends.

#include <SDL.h>

#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <thread>

#include "engine/Canvas.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/FramePacer.h"
#include "engine/Input.h"
#include "engine/Layers.h"
#include "engine/Numbers.h"
#include "engine/Physics2D.h"
#include "engine/Random.h"
#include "engine/Renderer.h"
#include "engine/TweenManager.h"
#include "engine/UIEvents.h"
#include "engine/Window.h"
#include "framework/DebuggerComponent.h"
#include "framework/Framework.h"
#include "framework/LocalizationComponent.h"
#include "framework/Log.h"
#include "framework/ProcedureComponent.h"
#include "framework/ServiceOrder.h"
#include "framework/SettingComponent.h"
#include "game/shell/DateTimeComponent.h"
#include "game/shell/GameEntry.h"
#include "game/shell/procedures/ProcedurePreload.h"
#include "game/shell/procedures/Procedures.h"
#include "sdk/AppConfig.h"
#include "sdk/DesktopHost.h"
#include "sdk/FirstIn.h"
#include "sdk/FrameworkBackends.h"
#include "sdk/QuorloSdk.h"

namespace {

constexpr float kFrameStep = 1.0f / 60.0f;

const char* const kUsage =
    "Usage: ashgrave [options]\n"
    "  --headless          run without a window or sound, on a fixed frame step\n"
    "  --frames N          stop after N frames\n"
    "  --data-dir DIR      where settings, saves and the log are kept\n"
    "                      (default: $XDG_DATA_HOME/ashgrave or ~/.local/share/ashgrave)\n"
    "  --content-dir DIR   the game content folder (default: the one built with the game)\n"
    "  --lang zh|en        play in Simplified Chinese or English instead of the system language\n"
    "  --seed N            seed the random source, for a repeatable run\n"
    "  --screenshot FILE   render offscreen (no display needed), save the last frame as PNG and exit\n"
    "                      (after --frames N frames, 60 unless given)\n"
    "  --help              show this text\n";

struct Options {
  bool headless = false;
  std::optional<std::int64_t> frames;
  std::filesystem::path dataDir;
  std::filesystem::path contentDir;
  std::string lang;
  std::optional<std::uint64_t> seed;
  std::string screenshot;
  bool help = false;
};

std::filesystem::path DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "ashgrave";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "ashgrave";
  return std::filesystem::current_path() / "ashgrave-data";
}

// Answers the options, or an error text.
std::optional<Options> Parse(int argc, char** argv, std::string& error) {
  Options o;
  o.dataDir = DefaultDataDir();
  o.contentDir = ASHGRAVE_CONTENT_DIR;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    auto value = [&]() -> std::optional<std::string_view> {
      if (i + 1 >= argc) return std::nullopt;
      return std::string_view(argv[++i]);
    };
    if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--help" || arg == "-h") {
      o.help = true;
    } else if (arg == "--frames") {
      auto v = value();
      auto n = v ? eng::num::ParseInt64(*v) : std::nullopt;
      if (!n || *n < 0) return error = "--frames needs a whole number of frames", std::nullopt;
      o.frames = *n;
    } else if (arg == "--data-dir") {
      auto v = value();
      if (!v || v->empty()) return error = "--data-dir needs a folder", std::nullopt;
      o.dataDir = std::string(*v);
    } else if (arg == "--content-dir") {
      auto v = value();
      if (!v || v->empty()) return error = "--content-dir needs a folder", std::nullopt;
      o.contentDir = std::string(*v);
    } else if (arg == "--lang") {
      auto v = value();
      if (!v || (*v != "zh" && *v != "en")) return error = "--lang takes zh or en", std::nullopt;
      o.lang = std::string(*v);
    } else if (arg == "--screenshot") {
      auto v = value();
      if (!v || v->empty()) return error = "--screenshot needs a file name", std::nullopt;
      o.screenshot = std::string(*v);
    } else if (arg == "--seed") {
      // Any unsigned 64-bit value: the random source takes all of them.
      auto v = value();
      std::uint64_t n = 0;
      const auto [end, ec] = v ? std::from_chars(v->data(), v->data() + v->size(), n)
                               : std::from_chars_result{nullptr, std::errc::invalid_argument};
      if (ec != std::errc() || end != v->data() + v->size())
        return error = "--seed needs a whole number from 0 to 18446744073709551615", std::nullopt;
      o.seed = n;
    } else {
      return error = "unknown option '" + std::string(arg) + "'", std::nullopt;
    }
  }
  // A screenshot is a headless run that draws: fixed steps, no window, no sound.
  if (!o.screenshot.empty()) {
    o.headless = true;
    if (!o.frames) o.frames = 60;
  }
  return o;
}

eng::KeyCode KeyOf(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z)
    return static_cast<eng::KeyCode>(static_cast<int>(eng::KeyCode::A) + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9)
    return static_cast<eng::KeyCode>(static_cast<int>(eng::KeyCode::Alpha0) + (key - SDLK_0));
  if (key >= SDLK_F1 && key <= SDLK_F12)
    return static_cast<eng::KeyCode>(static_cast<int>(eng::KeyCode::F1) + (key - SDLK_F1));
  switch (key) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return eng::KeyCode::Escape;
    case SDLK_SPACE:
      return eng::KeyCode::Space;
    case SDLK_RETURN:
      return eng::KeyCode::Return;
    case SDLK_BACKSPACE:
      return eng::KeyCode::Backspace;
    case SDLK_TAB:
      return eng::KeyCode::Tab;
    case SDLK_LEFT:
      return eng::KeyCode::Left;
    case SDLK_RIGHT:
      return eng::KeyCode::Right;
    case SDLK_UP:
      return eng::KeyCode::Up;
    case SDLK_DOWN:
      return eng::KeyCode::Down;
    default:
      return eng::KeyCode::None;
  }
}

// Hands the window's events to the input service; answers false when the player closed the window.
bool PumpWindowEvents(eng::Window& window, eng::Input& input) {
  SDL_Event e;
  bool open = true;
  while (SDL_PollEvent(&e)) {
    // The debugger overlay takes what it uses while it shows.
    if (window.OfferEvent(e)) continue;
    switch (e.type) {
      case SDL_QUIT:
        open = false;
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT)
          input.PushMouseButton(static_cast<float>(e.button.x), static_cast<float>(e.button.y),
                                e.type == SDL_MOUSEBUTTONDOWN);
        break;
      case SDL_MOUSEMOTION:
        input.PushMouseMove(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        if (!e.key.repeat) {
          if (eng::KeyCode key = KeyOf(e.key.keysym.sym); key != eng::KeyCode::None)
            input.PushKey(key, e.type == SDL_KEYDOWN);
        }
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input.PushCancel();
        break;
      default:
        break;
    }
  }
  return open;
}

// A built-in text shipped beside the content; empty when it is missing (the game logs that).
std::string ReadBuiltin(const std::filesystem::path& contentDir, const char* name) {
  std::ifstream in(contentDir / "Builtin" / name, std::ios::binary);
  if (!in) return {};
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The content folder holds the game's assets: a folder "Assets/GameMain" with something in it.
bool HasContent(const std::filesystem::path& contentDir) {
  std::error_code ec;
  const std::filesystem::path assets = contentDir / "Assets" / "GameMain";
  return std::filesystem::is_directory(assets, ec) && !std::filesystem::is_empty(assets, ec) && !ec;
}

volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  std::optional<Options> options = Parse(argc, argv, error);
  if (!options) {
    std::fprintf(stderr, "ashgrave: %s\n%s", error.c_str(), kUsage);
    return 2;
  }
  if (options->help) {
    std::fputs(kUsage, stdout);
    return 0;
  }

  // Without its content the game can only wait on a loading screen that never loads, so say so once.
  if (!HasContent(options->contentDir)) {
    std::fprintf(stderr, "ashgrave: no game content in '%s' (build the game, or pass --content-dir)\n",
                 options->contentDir.string().c_str());
    return 2;
  }

  fw::LogSetup::Init(options->dataDir);
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);

  // Headless runs live on simulated time: every frame is one fixed step of the wall clock too,
  // so timers and delays behave the same at any speed of the machine.
  eng::SystemClock systemClock;
  eng::ManualClock simulatedClock(0, systemClock.UtcMs());
  eng::Clock* clock = options->headless ? static_cast<eng::Clock*>(&simulatedClock) : &systemClock;
  eng::SeededRandom random(options->seed.value_or(std::random_device{}()));

  eng::Engine engine(clock, &random);
  eng::RegisterWidgets();
  quorlo::RegisterSceneBehaviours();
  std::unique_ptr<eng::Window> window;
  if (!options->screenshot.empty()) {
    window = eng::Window::OpenOffscreen(1080, 1920);
  } else if (!options->headless) {
    window = eng::Window::Open({});
    if (!window) eng::log::Error("The window can not be opened; running without one.");
  }
  eng::Input input;
  // The screen is the window's (or the offscreen frame's); headless it is the reference area.
  if (window) engine.GetScreen().SetSizeSource([&window] { return std::pair{window->width(), window->height()}; });
  engine.AddService(eng::FramePhase::Input, 0, &input);
  // Pointer events reach the widgets before the scene's own update.
  eng::EventSystem eventSystem(engine.GetScene(), input);
  engine.AddService(eng::FramePhase::Update, -10, &eventSystem);
  eng::TweenManager tweens;
  engine.AddService(eng::FramePhase::Services, fw::ServiceOrder::Tween, &tweens);
  eng::Renderer renderer(engine.GetScene(), window.get());
  engine.AddService(eng::FramePhase::Draw, 0, &renderer);

  fw::FrameworkOptions frameworkOptions;
  frameworkOptions.dataDir = options->dataDir;
  frameworkOptions.contentDir = options->contentDir;
  frameworkOptions.audioOutput = !options->headless;
  fw::Framework framework(engine, frameworkOptions);
  if (!options->lang.empty())
    framework.Localization().SetSystemLanguageOverride(options->lang == "zh" ? fw::Language::ChineseSimplified
                                                                             : fw::Language::English);
  ashgrave::GameEntry::SceneSettings scene;
  scene.buildInfoText = ReadBuiltin(options->contentDir, "BuildInfo.json");
  scene.defaultDictionaryText = ReadBuiltin(options->contentDir, "DefaultDictionary.txt");
  // The project's layers: the backpack's widgets and the battle's bodies share one world and must
  // not meet.
  {
    std::string layerError;
    if (auto layers = eng::LayerTable::FromJson(ReadBuiltin(options->contentDir, "Layers.json"), layerError)) {
      layers->ApplyTo(engine.GetPhysics2D());
      eng::LayerTable::SetCurrent(std::move(*layers));
    } else {
      eng::log::Error("The layer table can not be read: {0}.", layerError);
    }
  }
  // The distribution channel, reached through the desktop host that stands in for the phone's.
  quorlo::FrameworkBackends sdkBackends(engine, framework.WebRequest(), framework.Setting(), options->dataDir);
  quorlo::DesktopHost sdkHost(options->dataDir, sdkBackends.GetDispatcher());
  sdkBackends.SetHost(&sdkHost);
  sdkBackends.SetRenderer(&renderer);
  sdkBackends.Install();
  // Which channel this build serves, before the facade is first asked.
  quorlo::AppConfig::LoadFromContent(options->contentDir);
  ashgrave::ProcedurePreload::Services preloadServices;
  preloadServices.initSdk = [](std::function<void()> ok, std::function<void()> fail) {
    quorlo::QuorloSdk::Instance().InitSdk(std::move(ok), std::move(fail));
  };
  preloadServices.login = [](std::function<void()> ok, std::function<void()> fail) {
    quorlo::QuorloSdk::Instance().Login(std::move(ok), std::move(fail));
  };
  ashgrave::ProcedurePreload::SetServices(preloadServices);

  ashgrave::GameEntry::Start(engine, framework, scene);
  // The debugger overlay (F1) draws over windowed runs only.
  if (window && !window->offscreen()) framework.Debugger().AttachWindow(*window, renderer);
  // Where the network time comes from is the player's setting. By default the "Date" of a large public
  // site, so the day-based limits do not run on a clock the player can move; an empty setting switches
  // the network time off and the device clock is used.
  ashgrave::DateTimeComponent& dateTime = *ashgrave::GameEntry::DateTime();
  dateTime.inlandBaseUrl = framework.Setting().GetString("NetworkTime.ServerInfoUrl", "");
  dateTime.publicSiteUrl = framework.Setting().GetString("NetworkTime.PublicSiteUrl", "https://www.wikipedia.org/");
  dateTime.inland = !dateTime.inlandBaseUrl.empty() || dateTime.publicSiteUrl.empty();
  framework.Procedure().Initialize(ashgrave::MakeProcedures(), ashgrave::EntranceProcedure());

  eng::log::Info("Ashgrave starting ({0}), data in '{1}', content in '{2}'.",
                 options->headless ? "headless" : "windowed", options->dataDir.string(), options->contentDir.string());

  framework.Procedure().StartProcedure();
  std::int64_t frames = 0;
  const std::int64_t limit = options->frames.value_or(-1);
  // A window waits for the display's refresh, or else for a clock deadline. A real window tells the
  // game the real length of each frame; offscreen pictures keep the fixed step so they come out the same.
  eng::FramePacer pacer(
      std::chrono::duration_cast<eng::FramePacer::Clock::duration>(std::chrono::duration<float>(kFrameStep)),
      window && window->vsync());
  const bool realFrameTime = window && !window->offscreen();
  while (!g_stop && !engine.QuitRequested() && (limit < 0 || frames < limit)) {
    float dt = kFrameStep;
    if (options->headless) {
      simulatedClock.AdvanceSeconds(kFrameStep);
    } else {
      const float elapsed = pacer.BeginFrame();
      if (realFrameTime) dt = elapsed;
      if (window && !PumpWindowEvents(*window, input)) break;
    }
    engine.Tick(dt);
    ++frames;
  }
  eng::log::Info("Ashgrave stopped after {0} frames.", frames);
  int status = 0;
  if (!options->screenshot.empty()) {
    renderer.Draw();
    if (window && window->SaveScreenshot(options->screenshot)) {
      eng::log::Info("Screenshot saved to '{0}'.", options->screenshot);
    } else {
      eng::log::Error("Screenshot '{0}' can not be saved.", options->screenshot);
      status = 1;
    }
  }
  // Procedures leave while every service they reach is still bound.
  framework.Procedure().Shutdown();
  ashgrave::GameEntry::Shutdown();
  // The facade goes before the host and backends it talks to.
  quorlo::QuorloSdk::SetInstanceNull();
  return status;
}
