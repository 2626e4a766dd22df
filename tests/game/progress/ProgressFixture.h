#pragma once
// A booted framework and GameEntry over a temp data folder, with the shipped configuration and tables,
// a scripted random source and a network clock set by the test. Restart() ends the run and starts a new
// one over the same folder, so records are read back from storage.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/Engine.h"
#include "engine/Random.h"
#include "framework/ConfigComponent.h"
#include "framework/DataTableComponent.h"
#include "framework/EventComponent.h"
#include "framework/Framework.h"
#include "framework/SettingComponent.h"
#include "game/data/ConfigFileReader.h"
#include "game/data/ConfigHelper.h"
#include "game/data/DataRows.h"
#include "game/data/DataTableReader.h"
#include "game/progress/CurrencyDataEventArgs.h"
#include "game/progress/MainFormNotifyChangeEventArgs.h"
#include "game/progress/PersistentDataComponent.h"
#include "game/shell/DateTimeComponent.h"
#include "game/shell/GameEntry.h"
#include "game/util/DateTimeUtility.h"

namespace ashgrave::testing_progress {

namespace fs = std::filesystem;

inline constexpr std::int64_t kDay = 86400;
// 2026-03-10 00:00:00 as a local stamp (local time is UTC in these tests).
inline constexpr std::int64_t kMidnight = 1773100800;

// The built content tree: $ASHGRAVE_CONTENT_DIR, else "content" in the build folder (<build>/tests/game_tests).
inline fs::path DataFilesDir() {
  fs::path content;
  if (const char* env = std::getenv("ASHGRAVE_CONTENT_DIR"); env && *env) {
    content = env;
  } else {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) content = exe.parent_path().parent_path() / "content";
  }
  return content / "Assets/GameMain/DataFiles";
}

inline std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct RecordedEvents {
  struct Currency {
    CurrencyTypes type;
    int number;
    friend bool operator==(const Currency&, const Currency&) = default;
  };
  std::vector<Currency> currency;
  std::vector<MenuOptionTypes> notify;
};

class ProgressFixture : public ::testing::Test {
 protected:
  ProgressFixture() {
    DateTimeUtility::SetUtcOffsetOverride(0);
    Boot();
  }
  ~ProgressFixture() override {
    End();
    DateTimeUtility::SetUtcOffsetOverride(std::nullopt);
    fs::remove_all(dir_);
  }

  void Boot() {
    fw::FrameworkOptions options;
    options.dataDir = dir_ / "data";
    options.contentDir = dir_;
    framework_ = std::make_unique<fw::Framework>(engine_, options);
    GameEntry::Start(engine_, *framework_);
    ASSERT_TRUE(ConfigFileReader::Parse(framework_->Config(), ReadText(DataFilesDir() / "DefaultConfig.txt")))
        << "no configuration under " << DataFilesDir();
    ForEachDataRowType([&]<class Row>() { LoadTable<Row>(); });
    // The device clock is taken at once, and local time is UTC.
    GameEntry::DateTime()->fetchThresholdTimes = 0;
    SetNow(now_);
    framework_->Event().Subscribe<CurrencyDataEventArgs>([this](const void*, const CurrencyDataEventArgs& e) {
      events_.currency.push_back({e.CurrencyType, e.Number});
    });
    framework_->Event().Subscribe<MainFormNotifyChangeEventArgs>(
        [this](const void*, const MainFormNotifyChangeEventArgs& e) { events_.notify.push_back(e.OptionType); });
  }
  void End() {
    if (!framework_) return;
    GameEntry::Shutdown();
    framework_.reset();
  }
  // A new run over the same data folder: the cache is gone, the settings file is read again.
  void Restart() {
    End();
    Boot();
  }

  template <class Row>
  void LoadTable() {
    fw::DataTableBase* table = framework_->DataTable().CreateDataTable("DR" + std::string(Row::kTableName));
    ASSERT_NE(table, nullptr);
    const fs::path path = DataFilesDir() / (std::string(Row::kTableName) + ".bytes");
    const std::string text = ReadText(path);
    const fw::Asset asset(path.string(), std::vector<std::uint8_t>(text.begin(), text.end()));
    ASSERT_TRUE(SplitDataTableAsset(asset, [&](fw::DataTableComponent::RowInput row) {
      return std::visit([&](auto input) { return table->AddDataRow(input); }, row);
    })) << path;
  }
  // Replaces a table with rows of the text form ("\t" Id "\t" comment "\t" cells...).
  template <class Row>
  void ReplaceTable(const std::vector<std::string>& lines) {
    framework_->DataTable().DestroyDataTable<Row>();
    fw::DataTableBase* table = framework_->DataTable().CreateDataTable("DR" + std::string(Row::kTableName));
    ASSERT_NE(table, nullptr);
    for (const std::string& line : lines) ASSERT_TRUE(table->AddDataRow(std::string_view(line))) << line;
  }
  // Overrides one configuration value.
  void SetConfig(std::string_view key, std::string_view value) {
    framework_->Config().RemoveConfig(key);
    framework_->Config().AddConfig(key, value);
    ConfigHelper::ResetCache();
  }

  // The network clock reads `localStamp` now.
  void SetNow(std::int64_t localStamp) {
    now_ = localStamp;
    clock_.SetUtcMs(localStamp * 1000);
    GameEntry::DateTime()->InitNetDateTime();
  }
  void Advance(std::int64_t seconds) { SetNow(now_ + seconds); }
  std::int64_t Now() const { return now_; }

  PersistentDataComponent& Save() { return *GameEntry::PersistentData(); }
  fw::SettingComponent& Settings() { return framework_->Setting(); }
  // The events fired since the last call.
  RecordedEvents TakeEvents() {
    framework_->Event().Dispatch();
    RecordedEvents taken = std::move(events_);
    events_ = {};
    return taken;
  }

  static fs::path MakeTempDir() {
    std::string pattern = (fs::temp_directory_path() / "ashgrave-progress-XXXXXX").string();
    return mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
  }

  fs::path dir_ = MakeTempDir();
  eng::ManualClock clock_{0};
  eng::ScriptedRandom random_;
  eng::Engine engine_{&clock_, &random_};
  std::unique_ptr<fw::Framework> framework_;
  std::int64_t now_ = kMidnight + 10 * 3600;
  RecordedEvents events_;
};

}  // namespace ashgrave::testing_progress
