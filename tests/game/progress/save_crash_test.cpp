// Killing the game while it saves, many times over: the record on disk must always read back, and
// never be older than the last save that had completed.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "game/progress/GameProgressData.h"
#include "game/progress/ProgressFixture.h"

namespace ashgrave::testing_progress {
namespace {

class SaveCrashTest : public ProgressFixture {};

TEST_F(SaveCrashTest, AKilledSaveLeavesTheLastCompletedRecord) {
  std::mt19937 random(20261227);
  int lastSeen = 0;
  for (int round = 0; round < 60; ++round) {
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

    Restart();
    const GameProgressData* progress = Save().GetData<GameProgressData>();
    ASSERT_NE(progress, nullptr);
    EXPECT_GE(progress->CurrentLevelIndex, completed) << "round " << round;
    EXPECT_FALSE(GameEntry::Setting()->HasSetting("PersistentGameProgressData.corrupt")) << "round " << round;
    lastSeen = progress->CurrentLevelIndex;
  }
  EXPECT_GT(lastSeen, 0) << "the child never completed a save";
}

}  // namespace
}  // namespace ashgrave::testing_progress
