// Killing the game while it saves, many times over: the settings file must always be whole as it lies
// on disk, so the next start reads it without moving anything aside or falling back to the backup, and
// the record in it is never older than the last save that had completed.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/Log.h"
#include "game/progress/GameProgressData.h"
#include "game/progress/ProgressFixture.h"

namespace ashgrave::testing_progress {
namespace {

class SaveCrashTest : public ProgressFixture {
 protected:
  // Files beside the settings file that only a damaged file or a fallback would leave.
  std::vector<std::string> KeptAside() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_ / "data")) {
      const std::string name = entry.path().filename().string();
      if (name.find(".corrupt") != std::string::npos) names.push_back(name);
    }
    return names;
  }

  // The level index in the settings file as it lies on disk, read without the game's fallbacks:
  // 0 when there is no file yet, -1 when the file or the record in it is not whole.
  int LevelIndexOnDisk() const {
    const fs::path file = dir_ / "data" / "settings.json";
    if (!fs::exists(file)) return 0;
    const auto doc = nlohmann::json::parse(ReadText(file), nullptr, false);
    if (!doc.is_object()) return -1;
    const auto it = doc.find("PersistentGameProgressData");
    if (it == doc.end() || !it->is_string()) return -1;
    const auto record = nlohmann::json::parse(it->get<std::string>(), nullptr, false);
    if (!record.is_object() || !record.contains("CurrentLevelIndex")) return -1;
    return record["CurrentLevelIndex"].get<int>();
  }
};

TEST_F(SaveCrashTest, AKilledSaveLeavesAWholeFileWithTheLastCompletedRecord) {
  std::mt19937 random(20261227);
  int lastSeen = 0;
  for (int round = 0; round < 60; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The child saves for ever, reporting each save that has returned.
      close(pipeFds[0]);
      GameProgressData* progress = Save().GetData<GameProgressData>();
      for (int i = lastSeen + 1;; ++i) {
        progress->CurrentLevelIndex = i;
        progress->Save();
        if (write(pipeFds[1], &i, sizeof i) != sizeof i) _exit(1);
      }
    }
    close(pipeFds[1]);
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(200, 20000)(random)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // Every save the child finished before it died.
    int completed = lastSeen;
    for (int value; read(pipeFds[0], &value, sizeof value) == sizeof value;) completed = value;
    close(pipeFds[0]);

    // The file itself, before the game gets a chance to repair anything.
    const int onDisk = LevelIndexOnDisk();
    ASSERT_NE(onDisk, -1) << "the killed save left a torn settings file";
    EXPECT_GE(onDisk, completed);

    eng::LogCapture log;
    Restart();
    const GameProgressData* progress = Save().GetData<GameProgressData>();
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->CurrentLevelIndex, onDisk == 0 ? 1 : onDisk);
    // Nothing was found damaged: no copy kept aside, no backup restored.
    EXPECT_EQ(KeptAside(), std::vector<std::string>{});
    EXPECT_FALSE(GameEntry::Setting()->HasSetting("PersistentGameProgressData.corrupt"));
    for (const auto& line : log.Lines()) {
      const bool aboutTheSave =
          line.text.find("ettings") != std::string::npos || line.text.find("Persistent") != std::string::npos;
      EXPECT_FALSE(line.level >= eng::LogLevel::Warning && aboutTheSave) << line.text;
    }
    lastSeen = progress->CurrentLevelIndex;
  }
  EXPECT_GT(lastSeen, 1) << "the child never completed a save";
}

}  // namespace
}  // namespace ashgrave::testing_progress
