/*
 * Runs a challenge level on top of GameBase: it picks the level's table row, sets up rounds,
 * difficulty and loading from it, spawns each round's monsters and settles the result as a score.
 * Both ways in, a fresh start and a saved record, fetch the row first, run the base set-up and end
 * in InitializeMode. The later steps read the row kept in _currentLevel.
 */
#include "game/battle/ChallengeGame.h"

#include <algorithm>
#include <memory>

#include "engine/Log.h"
#include "engine/Numbers.h"
#include "framework/DataTableComponent.h"
#include "game/battle/GameEndFormParam.h"
#include "game/data/DRChallengeRound.h"
#include "game/progress/PersistentDataComponent.h"
#include "game/progress/PersistentDataExtension.h"
#include "game/shell/GameEntry.h"
#include "game/ui_base/UIExtension.h"

namespace ashgrave {

namespace {

// A missing table service, table or row all end in the same logged error and an empty result.
std::optional<DRChallengeLevel> ChallengeRow(int id) {
  fw::DataTableComponent* tables = GameEntry::DataTable();
  const fw::DataTable<DRChallengeLevel>* table = tables ? tables->GetDataTable<DRChallengeLevel>() : nullptr;
  const DRChallengeLevel* row = table ? table->GetDataRow(id) : nullptr;
  if (!row) {
    eng::log::Error("Challenge {0} does not exist.", id);
    return std::nullopt;
  }
  return *row;
}

}  // namespace

// Losing in round 10 of 30 with half the wave killed gives 133.33 * 9 + 66.67 = 1266.67, rounded
// up to 1267 and cut to 1260. A last round killed in full still gives only 4000, so 5000 marks a
// win.
int ChallengeGame::ChallengeScore(int round, int roundMax, float deathEnemyPercent) {
  if (roundMax <= 0) return 0;
  if (round > roundMax) return 5000;
  const float k = 4000.0f / static_cast<float>(roundMax);
  const float killed = std::clamp(deathEnemyPercent, 0.0f, 1.0f);
  const float s = k * static_cast<float>(std::max(round - 1, 0)) + k * killed;
  return eng::num::CeilToInt(s) / 10 * 10;
}

void ChallengeGame::Initialize(GameMode gameMode, int levelIndex) {
  // levelIndex is used as the row id unchanged. The row is set before the base call because
  // GameLevelId reads it.
  _currentLevel = ChallengeRow(levelIndex);
  GameBase::Initialize(gameMode, levelIndex);
  _sliverCoin = 30;
  InitializeMode();
}

void ChallengeGame::InitializeByRecord(const LevelRecordData& record) {
  _currentLevel = ChallengeRow(record.LevelId);
  GameBase::InitializeByRecord(record);
  InitializeMode();
}

void ChallengeGame::InitializeMode() {
  if (!_currentLevel) return;
  _roundMax = _currentLevel->Round();
  _gameDifficultyAdjuster.Initialize(_currentLevel->Id(), _currentLevel->SlotRefreshMechanismRange());
  BeginLoads({3, 5}, _currentLevel->BattleBackground());
}

void ChallengeGame::CacheGameValue() {
  GameBase::CacheGameValue();
  if (!_currentLevel) return;
  const DRChallengeLevel& row = *_currentLevel;
  CacheLevelValues({row.Id(), row.WalletWeightFactor(), row.EquipUpgradeProbability(), row.GenerateSlotProbability(),
                    row.CommonAbilityProbability(), row.AdEquipmentProbability(), row.AdSlotProbability()});
}

void ChallengeGame::StartBattle() {
  if (GetState() != GameStates::Running || InBattle()) return;
  GameBase::StartBattle();
  // Level 101 in round 7 looks up row 10107. Two digits are left for the round, so rounds must
  // stay below 100 to keep levels apart.
  const int id = GameLevelId() * 100 + Round();
  fw::DataTableComponent* tables = GameEntry::DataTable();
  const fw::DataTable<DRChallengeRound>* table = tables ? tables->GetDataTable<DRChallengeRound>() : nullptr;
  const DRChallengeRound* round = table ? table->GetDataRow(id) : nullptr;
  if (!round) {
    eng::log::Error("无效的波次id：{0}", id);
    return;
  }
  SpawnRound(round->Monster(), round->MonsterNumber(), round->BaseDiffculty());
}

void ChallengeGame::GameOver(bool win) {
  // Without this check a second call would add the score and use up a challenge try again.
  if (GetState() == GameStates::GameOver) return;
  GameBase::GameOver(win);
  const int score = ChallengeScore(Round(), RoundMax(), EnemySpawner() ? EnemySpawner()->GetDeathEnemyPercent() : 0);
  auto param = std::make_shared<GameEndFormParam>();
  param->Win = win;
  param->Type = 1;
  param->ChallengeScore = score;
  // Counts rounds passed, not the one being fought: a loss in round 10 reports 9, and a loss in
  // round 1 reports 0.
  param->HightestRound = std::max(Round() - 1, 0);
  if (PersistentDataComponent* save = GameEntry::PersistentData()) {
    PersistentDataExtension::DeleteLevelRecord(*save);
    PersistentDataExtension::AddChallengeScore(*save, score);
    PersistentDataExtension::ConsumeChallengeRemainTimes(*save);
  }
  UIExtension::OpenUIForm(EnumUIForm::GameEndForm, param);
}

}  // namespace ashgrave
