// Loading what the game ships: decoding every data table from memory, a whole start-up from the
// launch procedure to the main menu, headless, and the start-up a player waits through, wired as the
// app wires it with a window: to the first frame that shows the loading screen, and to the main
// procedure.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "framework/Asset.h"
#include "framework/DataTableComponent.h"
#include "framework/EventComponent.h"
#include "framework/Framework.h"
#include "framework/ProcedureComponent.h"
#include "framework/ResourceComponent.h"
#include "game/data/DataTableReader.h"
#include "game/shell/GameEntry.h"
#include "game/shell/procedures/ProcedureMain.h"
#include "game/shell/procedures/ProcedurePreload.h"
#include "game/shell/procedures/Procedures.h"
#include "game/ui_base/AssetUtility.h"
#include "game/ui_base/LoadingForm.h"
#include "game/ui_base/UIExtension.h"
#include "game_boot.h"

namespace {

namespace fs = std::filesystem;

const fs::path kContent = ASHGRAVE_CONTENT_DIR;

std::vector<std::uint8_t> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Answers nothing: the tables are fed straight from memory.
struct NoLoader : fw::AssetLoader {
  int LoadAsset(const std::string&, int, fw::LoadAssetCallbacks, void*) override { return 0; }
};

void BM_DecodeShippedTables(benchmark::State& state) {
  std::vector<std::pair<std::string, fw::Asset>> files;
  for (std::string_view name : ashgrave::ProcedurePreload::_dataTableNames) {
    const std::string path = ashgrave::AssetUtility::GetDataFileAsset(std::string(name), true);
    files.emplace_back(std::string(name), fw::Asset(path, ReadFile(kContent / path)));
  }
  std::int64_t bytes = 0;
  for (const auto& [name, asset] : files) bytes += static_cast<std::int64_t>(asset.Bytes().size());
  fw::EventComponent events;
  NoLoader loader;
  for (auto _ : state) {
    fw::DataTableComponent tables(events, loader);
    ashgrave::RegisterDataRowTypes(tables);
    for (const auto& [name, asset] : files) {
      fw::DataTableBase* table = tables.CreateDataTable("DR" + name);
      const bool ok = ashgrave::SplitDataTableAsset(asset, [&](fw::DataTableComponent::RowInput row) {
        return std::visit([&](auto r) { return table->AddDataRow(r); }, row);
      });
      if (!ok) state.SkipWithError("a shipped table did not decode");
    }
    benchmark::DoNotOptimize(tables.Count());
  }
  state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_DecodeShippedTables);

void BM_StartUpToMainMenu(benchmark::State& state) {
  std::string pattern = (fs::temp_directory_path() / "ashgrave-bench-XXXXXX").string();
  const fs::path data = mkdtemp(pattern.data()) ? fs::path(pattern) : fs::temp_directory_path();
  ashgrave::GameEntry::OpenSdk = false;
  std::int64_t frames = 0;
  for (auto _ : state) {
    eng::ManualClock clock(0);
    eng::Engine engine(&clock);
    fw::FrameworkOptions options;
    options.dataDir = data;
    options.contentDir = kContent;
    fw::Framework framework(engine, options);
    ashgrave::GameEntry::Start(engine, framework);
    framework.Procedure().Initialize(ashgrave::MakeProcedures(), ashgrave::EntranceProcedure());
    framework.Procedure().StartProcedure();
    int frame = 0;
    while (!dynamic_cast<ashgrave::ProcedureMain*>(framework.Procedure().CurrentProcedure()) && frame < 600) {
      clock.AdvanceSeconds(1.0 / 60.0);
      engine.Tick(1.0f / 60.0f);
      ++frame;
    }
    if (frame == 600) state.SkipWithError("the main menu was not reached");
    frames += frame;
    framework.Procedure().Shutdown();
    ashgrave::GameEntry::Shutdown();
  }
  state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
  fs::remove_all(data);
}
BENCHMARK(BM_StartUpToMainMenu)->Unit(benchmark::kMillisecond);

// The loading screen is on screen once a drawn frame had it open with every picture it names.
bool LoadingScreenShown() {
  if (!ashgrave::UIExtension::HasLoadingForm()) return false;
  const ashgrave::LoadingForm* form = ashgrave::UIExtension::GetLoadingForm();
  for (const eng::Image* image : form->gameObject()->GetComponentsInChildren<eng::Image>(false))
    if (!image->spritePath().empty() && !image->sprite()) return false;
  return true;
}

// From launch (nothing made yet) to the end of the frame that reached the point; shutting down is
// not timed. Arg 0: the first loading frame; 1: the main procedure.
void BM_LaunchWithWindow(benchmark::State& state) {
  const bool toMain = state.range(0) == 1;
  std::string pattern = (fs::temp_directory_path() / "ashgrave-bench-XXXXXX").string();
  const fs::path data = mkdtemp(pattern.data()) ? fs::path(pattern) : fs::temp_directory_path();
  ashgrave::GameEntry::OpenSdk = true;
  // A returning player's launch: the first one, untimed, leaves the settings and saves behind.
  bench::GameBoot(data, kContent, nullptr).RunUntil([] { return false; }, 120);
  std::int64_t frames = 0;
  for (auto _ : state) {
    auto game = std::make_unique<bench::GameBoot>(data, kContent, bench::GameBoot::OpenWindow());
    if (!game->window()) {
      state.SkipWithError("no window on the offscreen driver");
      break;
    }
    const std::optional<int> reached =
        toMain ? game->RunUntil([&] { return game->InMainProcedure(); }) : game->RunUntil(LoadingScreenShown);
    state.PauseTiming();
    if (!reached) state.SkipWithError(toMain ? "the main procedure was not reached" : "no loading frame");
    frames += reached.value_or(0);
    game.reset();
    state.ResumeTiming();
    if (!reached) break;
  }
  state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
  fs::remove_all(data);
}
BENCHMARK(BM_LaunchWithWindow)->ArgName("toMain")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
