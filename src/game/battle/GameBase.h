#pragma once
// One battle: its mode, level and state. The battle's rounds, hero, spawner, backpack and abilities
// hang off this object; one lives per mode for the whole run.

#include <vector>

#include "game/battle/DamageStatistician.h"
#include "game/battle/abilities/AbilityCenter.h"
#include "game/data/Enums.h"
#include "game/progress/LevelRecordData.h"
#include "game/progress/RewardInfo.h"

namespace ashgrave {

class DRLevel;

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

  // What the hero, the enemies and the placed items ask of their battle.
  // Experience from a killed enemy.
  void AddExp(int exp);
  // The hero died: the revival or the result.
  void GameOver();
  // The hero's health changed; shown by the battle form while it is open.
  void RefreshPlayerHealth(int health, int healthMax, int armor);
  // A wave is running.
  bool InBattle() const { return _inBattle; }
  AbilityCenter& GetAbilityCenter() { return _abilityCenter; }
  const AbilityCenter& GetAbilityCenter() const { return _abilityCenter; }
  DamageStatistician& GetDamageStatistician() { return _damageStatistician; }

  // A level's pass rewards for reaching `passRound` (a full pass is its round count + 1): Money, then
  // fragments by quality (C, B, A, S) split at random over the unlocked equipment of that quality,
  // each scaled by the share of rounds passed and by 1 + treasureUp and floored. A quality with no
  // unlocked equipment gives nothing.
  static std::vector<RewardInfo> GetTargetLevelRandomPassRewards(const DRLevel& levelConfig, int passRound,
                                                                 bool onlyFragment, float treasureUp);
  // The unlocked equipment items of a quality, in table order.
  static std::vector<int> GetUnlockedEquipmentByQuanlity(int quality);

 protected:
  GameMode gameMode_ = GameMode::CommonMode;
  int levelIndex_ = 0;
  GameStates state_ = GameStates::NotStart;
  bool _inBattle = false;
  AbilityCenter _abilityCenter;
  DamageStatistician _damageStatistician;
};

}  // namespace ashgrave
