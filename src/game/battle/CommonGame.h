#pragma once
// Chapter levels: rows of the Level table, id 10000 + the level index.

#include "game/battle/GameBase.h"
#include "game/data/DRLevel.h"

namespace ashgrave {

class CommonGame : public GameBase {
 public:
  int GameLevelId() const override { return _currentLevel ? _currentLevel->Id() : 0; }
  int GameLevelIndex() const override { return GameLevelId() - 10000; }
  void Initialize(GameMode gameMode, int levelIndex) override;
  void InitializeByRecord(const LevelRecordData& record) override;
  void CacheGameValue() override;
  void GameOver(bool win) override;
  using GameBase::GameOver;
  void StartBattle() override;
  void StartBackpack(bool immediately, bool newRound, bool comeback) override;
  void OnReturnHome() override;

  const DRLevel* CurrentLevel() const { return _currentLevel ? &*_currentLevel : nullptr; }

 private:
  void InitializeMode();

  // A copy: the row must outlive a reload of its table.
  std::optional<DRLevel> _currentLevel;
};

}  // namespace ashgrave
