#pragma once
// One battle: its mode, level and state. The battle's rounds, hero, spawner, backpack and abilities
// hang off this object; one lives per mode for the whole run.

#include "game/data/Enums.h"
#include "game/progress/LevelRecordData.h"

namespace ashgrave {

class GameBase {
 public:
  virtual ~GameBase() = default;

  GameMode GetGameMode() const { return gameMode_; }
  int LevelIndex() const { return levelIndex_; }
  GameStates GetState() const { return state_; }

  virtual void Initialize(GameMode gameMode, int levelIndex) {
    gameMode_ = gameMode;
    levelIndex_ = levelIndex;
    state_ = GameStates::NotStart;
  }
  // Continues the battle the level record holds.
  virtual void InitializeByRecord(const LevelRecordData& record) {
    Initialize(static_cast<GameMode>(record.LevelType),
               record.LevelType == static_cast<int>(GameMode::CommonMode) ? record.LevelId - 10000 : record.LevelId);
  }
  // Runs only while the state is Running.
  virtual void OnUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {}
  virtual void Shutdown() { state_ = GameStates::NotStart; }

 protected:
  GameMode gameMode_ = GameMode::CommonMode;
  int levelIndex_ = 0;
  GameStates state_ = GameStates::NotStart;
};

}  // namespace ashgrave
