// One save of each record as the game makes it: the record's JSON text into the settings store and the
// store's atomic replacement of its file (temp file, fsync, rename), over a temp folder. The records are
// filled as a player well into the game would have them.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "framework/Framework.h"
#include "game/progress/CurrencyData.h"
#include "game/progress/GameProgressData.h"
#include "game/progress/LevelRecordData.h"
#include "game/progress/PersistentDataComponent.h"
#include "game/shell/GameEntry.h"

namespace {

namespace fs = std::filesystem;
using namespace ashgrave;

// Times saving the progress records, and building their JSON text alone. SaveWorld sets up an
// engine and framework over a temporary folder and starts GameEntry, which hands out the live
// records. The Fill overloads give a record the same fixed contents on every run, so timings
// compare like with like. Saving needs the whole world alive, while serialising works on a bare
// record.
class SaveWorld {
 public:
  SaveWorld() {
    std::string pattern = (fs::temp_directory_path() / "ashgrave-bench-save-XXXXXX").string();
    // mkdtemp replaces the X's inside pattern itself, so the string names the real folder only
    // after the call succeeds.
    if (mkdtemp(pattern.data())) dir_ = pattern;
    fw::FrameworkOptions options;
    options.dataDir = dir_ / "data";
    options.contentDir = dir_;
    framework_ = std::make_unique<fw::Framework>(engine_, options);
    GameEntry::Start(engine_, *framework_);
  }
  ~SaveWorld() {
    // GameEntry goes down while the framework it was started with still exists, and the folder
    // goes last. The error_code overload reports a failed removal without throwing out of the
    // destructor.
    GameEntry::Shutdown();
    framework_.reset();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  PersistentDataComponent& Save() { return *GameEntry::PersistentData(); }

 private:
  fs::path dir_;
  // Declared before engine_, which keeps its address; members are destroyed in reverse, so the
  // clock outlives the engine.
  eng::ManualClock clock_{0};
  eng::Engine engine_{&clock_};
  std::unique_ptr<fw::Framework> framework_;
};

void Fill(GameProgressData& progress) {
  progress.CurrentLevelIndex = 12;
  for (int id = 1001; id <= 1013; ++id) {
    progress.UnlockedEquipments.push_back(id);
    progress.RemindEquipments.push_back(id);
  }
  progress.EquippedEquipments = {1001, 1002, 1004, 1009, 1011, 1012};
  // One entry for each level below the current index of 12; level 11 gets 44 entries into the
  // level and reward 33.
  for (int level = 1; level <= 11; ++level) {
    progress.StrikeInfos.push_back({level, 3});
    progress.EnterLevelTimes[level] = 4 * level;
    progress.AcquiredPassLevelRewards.push_back(level * 3);
  }
  progress.FinishedGuides = {1001, 1002, 1003, 1004, 1005, 1006};
  progress.ProductInfos.emplace();
  for (int i = 0; i < 7; ++i)
    progress.ProductInfos->push_back(
        {RewardInfo::Create(CurrencyTypes::Fragment, 1001 + i, 15), PriceTypes::Money, 300, 7, false});
}

void Fill(CurrencyData& currency) {
  currency.GoldCoin = 123456;
  currency.Diamond = 789;
  currency.Energy = 25;
  currency.LastRecoverEnergyTimeStamp = 1773136800;
  for (int id = 1001; id <= 1013; ++id) {
    // Spreads the values by id: 1001 gives 31 fragments and level 3. The + 1 below keeps a level
    // from being 0.
    currency.ItemFragments[id] = id % 97;
    currency.ItemBaseLevelDic[id] = id % 9 + 1;
  }
}

void Fill(LevelRecordData& level) {
  level.HasBattle = true;
  level.LevelId = 10012;
  level.PassedRound = 14;
  level.PlayerHpStats = PlayerHpStats{850, 1200, 40, 310};
  level.Abilities.emplace();
  for (int i = 0; i < 20; ++i) level.Abilities->push_back(20101 + i * 7);
  level.ActiveGrids.emplace();
  for (int x = 0; x < 6; ++x)
    for (int y = 0; y < 6; ++y) level.ActiveGrids->push_back({x, y});
  level.EquippedItems.emplace();
  // Each item covers two cells, one above the other in y: i = 13 takes {1, 2} and {1, 3}. Ids
  // repeat after 13 items.
  for (int i = 0; i < 14; ++i)
    level.EquippedItems->push_back(
        {std::vector<Int2>{{i % 6, i / 6}, {i % 6, i / 6 + 1}}, 1001 + i % 13, 1 + i % 4, 0, false});
  // One item without a cell list and one with it, so both states of the optional reach the JSON
  // text.
  level.IdleItems =
      std::vector<ItemRecord>{{std::nullopt, 0, 2, 0, true}, {std::vector<Int2>{{0, 0}}, 1003, 1, 0, false}};
}

template <class Record>
void BM_SaveRecord(benchmark::State& state) {
  SaveWorld world;
  Record& record = *world.Save().GetData<Record>();
  Fill(record);
  for (auto _ : state) record.Save();
  // Serialised once more after the loop, so this call is not timed.
  state.counters["bytes"] = static_cast<double>(record.ToJson().size());
}
BENCHMARK_TEMPLATE(BM_SaveRecord, GameProgressData)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_SaveRecord, CurrencyData)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_SaveRecord, LevelRecordData)->Unit(benchmark::kMicrosecond);

// The text alone, without the store.
template <class Record>
void BM_SerialiseRecord(benchmark::State& state) {
  Record record;
  Fill(record);
  // DoNotOptimize keeps the compiler from dropping a string nobody reads.
  for (auto _ : state) benchmark::DoNotOptimize(record.ToJson());
}
BENCHMARK_TEMPLATE(BM_SerialiseRecord, GameProgressData);
BENCHMARK_TEMPLATE(BM_SerialiseRecord, LevelRecordData);

}  // namespace
