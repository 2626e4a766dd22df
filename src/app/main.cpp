// Ashgrave: command line, scene settings and the wiring of the concrete backends.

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

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Numbers.h"
#include "engine/Random.h"
#include "framework/Framework.h"
#include "framework/LocalizationComponent.h"
#include "framework/Log.h"
#include "framework/ProcedureComponent.h"
#include "framework/SettingComponent.h"
#include "game/shell/DateTimeComponent.h"
#include "game/shell/GameEntry.h"
#include "game/shell/ProcedurePreload.h"
#include "game/shell/Procedures.h"
#include "sdk/DesktopHost.h"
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
    "  --help              show this text\n";

struct Options {
  bool headless = false;
  std::optional<std::int64_t> frames;
  std::filesystem::path dataDir;
  std::filesystem::path contentDir;
  std::string lang;
  std::optional<std::uint64_t> seed;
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
    } else if (arg == "--seed") {
      auto v = value();
      auto n = v ? eng::num::ParseInt64(*v) : std::nullopt;
      if (!n || *n < 0) return error = "--seed needs a whole number", std::nullopt;
      o.seed = static_cast<std::uint64_t>(*n);
    } else {
      return error = "unknown option '" + std::string(arg) + "'", std::nullopt;
    }
  }
  return o;
}

// A built-in text shipped beside the content; empty when it is missing (the game logs that).
std::string ReadBuiltin(const std::filesystem::path& contentDir, const char* name) {
  std::ifstream in(contentDir / "Builtin" / name, std::ios::binary);
  if (!in) return {};
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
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
  fw::FrameworkOptions frameworkOptions;
  frameworkOptions.dataDir = options->dataDir;
  frameworkOptions.contentDir = options->contentDir;
  fw::Framework framework(engine, frameworkOptions);
  if (!options->lang.empty())
    framework.Localization().SetSystemLanguageOverride(options->lang == "zh" ? fw::Language::ChineseSimplified
                                                                             : fw::Language::English);
  ashgrave::GameEntry::SceneSettings scene;
  scene.buildInfoText = ReadBuiltin(options->contentDir, "BuildInfo.json");
  scene.defaultDictionaryText = ReadBuiltin(options->contentDir, "DefaultDictionary.txt");
  // The distribution channel, reached through the desktop host that stands in for the phone's.
  quorlo::FrameworkBackends sdkBackends(engine, framework.WebRequest(), framework.Setting(), options->dataDir);
  quorlo::DesktopHost sdkHost(options->dataDir, sdkBackends.GetDispatcher());
  sdkBackends.SetHost(&sdkHost);
  sdkBackends.Install();
  ashgrave::ProcedurePreload::Services preloadServices;
  preloadServices.initSdk = [](std::function<void()> ok, std::function<void()> fail) {
    quorlo::QuorloSdk::Instance().InitSdk(std::move(ok), std::move(fail));
  };
  preloadServices.login = [](std::function<void()> ok, std::function<void()> fail) {
    quorlo::QuorloSdk::Instance().Login(std::move(ok), std::move(fail));
  };
  ashgrave::ProcedurePreload::SetServices(preloadServices);

  ashgrave::GameEntry::Start(engine, framework, scene);
  // Where the network time comes from is the player's setting; without one the device clock is used.
  ashgrave::DateTimeComponent& dateTime = *ashgrave::GameEntry::DateTime();
  dateTime.inlandBaseUrl = framework.Setting().GetString("NetworkTime.ServerInfoUrl", "");
  dateTime.publicSiteUrl = framework.Setting().GetString("NetworkTime.PublicSiteUrl", "");
  dateTime.inland = !dateTime.inlandBaseUrl.empty() || dateTime.publicSiteUrl.empty();
  framework.Procedure().Initialize(ashgrave::MakeProcedures(), ashgrave::EntranceProcedure());

  eng::log::Info("Ashgrave starting ({0}), data in '{1}', content in '{2}'.",
                 options->headless ? "headless" : "windowed", options->dataDir.string(), options->contentDir.string());

  framework.Procedure().StartProcedure();
  std::int64_t frames = 0;
  const std::int64_t limit = options->frames.value_or(-1);
  while (!g_stop && !engine.QuitRequested() && (limit < 0 || frames < limit)) {
    if (options->headless) {
      simulatedClock.AdvanceSeconds(kFrameStep);
    } else {
      std::this_thread::sleep_for(std::chrono::microseconds(16667));
    }
    engine.Tick(kFrameStep);
    ++frames;
  }
  eng::log::Info("Ashgrave stopped after {0} frames.", frames);
  // Procedures leave while every service they reach is still bound.
  framework.Procedure().Shutdown();
  ashgrave::GameEntry::Shutdown();
  // The facade goes before the host and backends it talks to.
  quorlo::QuorloSdk::SetInstanceNull();
  return 0;
}
