#pragma once
// Runs one wave at the top of the field: the round's monster groups, group by group at fixed game-time
// intervals, on six lanes spread over the spawn band; keeps the wave's enemies and the pool of enemy
// objects (created once, reused for the whole run) and answers the battle's questions about them.

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace ashgrave {

class DRMonster;
class Enemy;

class EnemySpawner : public eng::Behaviour {
 public:
  static constexpr float RoundInterval = 3.0f;
  static constexpr float MonsterInterval = 0.5f;
  static constexpr int roadCount = 6;

  // Half the width of the spawn band.
  float spawnWidth = 2;
  // The monster template (one for every monster; the look comes from the row).
  std::shared_ptr<const nlohmann::json> enemyTemplate;

  void StartSpawn(std::vector<int> monsters, std::vector<int> monsterNumbers, eng::Vector2 difficultyFactor);
  // Hides every enemy of the wave at once.
  void StopSpawn();
  // The level is over: no more spawns, every enemy idles where it stands.
  void PauseAction();
  bool Complete() const { return _complete; }
  // A new battle starts with no finished wave.
  void ResetComplete() { _complete = false; }
  bool LastRoundHasBoss() const { return _lastRoundHasBoss; }
  bool Activity() const { return _activity; }

  // The nearest living enemy within range (nothing at 100 or more), or a random one.
  Enemy* GetEnemyByRange(eng::Vector2 startPosition, float range, bool random,
                         const std::vector<Enemy*>* ignoreEnemies = nullptr) const;
  std::vector<Enemy*> GetEnemies(eng::Vector2 startPosition, float radius, const Enemy* exceptEnemy) const;
  float GetDeathEnemyPercent() const;
  eng::Vector2 GetLastDeathEnemyPosition() const;
  void SpawnFissionEnemy(Enemy& enemy, eng::Vector2 paramModify, const std::vector<std::string>& abilities);
  // The enemy's death notes itself through this: the last one that died, and one more death.
  void NoteDeath(Enemy& enemy);
  void EnemyDeath(Enemy& enemy) { NoteDeath(enemy); }

  // The wave's enemies (fission children included) and every enemy object ever made.
  const std::vector<eng::Ref<Enemy>>& Enemies() const { return _enemies; }
  const std::vector<eng::Ref<Enemy>>& Pool() const { return _enemiesCache; }
  int SpawnedCount() const { return _spawnedEnemeyCount; }
  int DeathCount() const { return _deathEnemyCount; }

  // The per-frame hook on game time (Update calls it; tests may step it directly).
  void OnSpawnerUpdate(float elapseSeconds);
  // "spawnWidth".
  void Load(const nlohmann::json& props, const eng::TemplateContext& ctx) override;

 protected:
  void Update(const eng::Time& time) override;

 private:
  Enemy* SpawnEnemy(int enemyId);
  Enemy* TakeEnemy();
  float GetPositionOffset();
  void AttachAbilities(Enemy& enemy, const std::vector<std::string>& abilities);
  void AddToWave(Enemy& enemy);

  bool _complete = false;
  bool _lastRoundHasBoss = false;
  std::vector<int> _monsters;
  std::vector<int> _monsterNumbers;
  eng::Vector2 _difficultyFactor{1, 1};
  int _roundIndex = 0;
  int _monsterNumber = 0;
  bool _activity = false;
  float _timer = 0;
  bool _isRoundInterval = false;
  int _enemyCount = 0;
  int _spawnedEnemeyCount = 0;
  bool _paused = false;
  std::vector<eng::Ref<Enemy>> _enemies;
  std::vector<eng::Ref<Enemy>> _enemiesCache;
  int _deathEnemyCount = 0;
  eng::Ref<Enemy> _lastDeathEnemy;
  eng::Vector2 _lastDeathPosition;
  bool _hasLastDeath = false;
  std::vector<int> _unsettleRoad;
  float _roadWidth = 2.0f / 6 * 2;
};

}  // namespace ashgrave
