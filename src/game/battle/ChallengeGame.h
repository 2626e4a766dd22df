#pragma once
// The daily challenge levels: rows of the ChallengeLevel table.

#include <optional>

#include "game/battle/GameBase.h"
#include "game/data/DRChallengeLevel.h"

namespace ashgrave {

class ChallengeGame : public GameBase {
 public:
  int GameLevelId() const override { return _currentLevel ? _currentLevel->Id() : 0; }
  int GameLevelIndex() const override { return GameLevelId() - 100; }
  void Initialize(GameMode gameMode, int levelIndex) override;
  void InitializeByRecord(const LevelRecordData& record) override;
  void CacheGameValue() override;
  void GameOver(bool win) override;
  using GameBase::GameOver;
  void StartBattle() override;
  // Nothing calls it.
  void AddChallengeBuff() {}

  const DRChallengeLevel* CurrentLevel() const { return _currentLevel ? &*_currentLevel : nullptr; }

  // The score of a challenge that ended in `round` of `roundMax`: 5000 for a win (round past the
  // last), else 4000 / roundMax for every round passed and that part of the wave it was lost in
  // that was killed, rounded up and then down to a multiple of 10. 0 for a challenge without rounds.
  static int ChallengeScore(int round, int roundMax, float deathEnemyPercent);

 private:
  void InitializeMode();

  std::optional<DRChallengeLevel> _currentLevel;
};

}  // namespace ashgrave
