/*
 * Feeds a wave of enemies into the field on a timer and answers the battle's questions about
 * range, deaths and positions. StartSpawn resets the counters; updates then advance _timer, spawn
 * one enemy at a time and wait between groups. Enemies are taken from the pool in _enemiesCache,
 * set up with Init and their abilities, and added to _enemies, the list that the queries,
 * PauseAction and StopSpawn walk. Fission children join the same list but are left out of the
 * spawn count.
 */
#include "game/battle/EnemySpawner.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <numeric>

#include "engine/ClassRegistry.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "framework/DataTableComponent.h"
#include "game/battle/BattleHooks.h"
#include "game/battle/Enemy.h"
#include "game/battle/EnemyAbility.h"
#include "game/data/DRMonster.h"
#include "game/shell/GameEntry.h"
#include "game/ui_base/SoundExtension.h"

namespace ashgrave {

ENG_REGISTER_CLASS(eng::Component, "Ashgrave.EnemySpawner", EnemySpawner);

namespace {
constexpr int kWaveSound = 10016;
constexpr int kBossSound = 10018;
constexpr float kBossTitleSeconds = 3.5f;
constexpr float kNoTargetDistance = 100;

const DRMonster* MonsterRow(int id) {
  fw::DataTableComponent* tables = GameEntry::DataTable();
  const auto* table = tables ? tables->GetDataTable<DRMonster>() : nullptr;
  return table ? table->GetDataRow(id) : nullptr;
}

float Distance(eng::Vector2 a, eng::Vector2 b) {
  const float dx = a.x - b.x;
  const float dy = a.y - b.y;
  return std::sqrt(dx * dx + dy * dy);
}

// A death does not take an enemy out of _enemies, so the queries have to filter the list through
// this test.
bool Targetable(const Enemy* e) { return e && e->Activity() && !e->IsDeath(); }
}  // namespace

void EnemySpawner::Load(const nlohmann::json& props, const eng::TemplateContext& ctx) {
  eng::Behaviour::Load(props, ctx);
  if (const auto it = props.find("spawnWidth"); it != props.end() && it->is_number()) spawnWidth = it->get<float>();
}

void EnemySpawner::StartSpawn(std::vector<int> monsters, std::vector<int> monsterNumbers,
                              eng::Vector2 difficultyFactor) {
  // A group without a count still spawns one, as a count of 0 does.
  monsterNumbers.resize(monsters.size(), 0);
  _monsters = std::move(monsters);
  _monsterNumbers = std::move(monsterNumbers);
  _difficultyFactor = difficultyFactor;
  _roundIndex = 0;
  _monsterNumber = 0;
  _activity = true;
  // Already past MonsterInterval (0.5), so the first enemy comes on the first update instead of
  // after a wait.
  _timer = 2.0f;
  _isRoundInterval = false;
  _enemyCount = std::accumulate(_monsterNumbers.begin(), _monsterNumbers.end(), 0);
  _deathEnemyCount = 0;
  _spawnedEnemeyCount = 0;
  _paused = false;
  _complete = false;
  _lastRoundHasBoss = false;
  // The band runs from -spawnWidth to +spawnWidth, so a lane is a sixth of twice the half width: 2
  // / 6 * 2 is about 0.667.
  _roadWidth = spawnWidth / roadCount * 2;
  SoundExtension::PlaySound(kWaveSound);
}

void EnemySpawner::Update(const eng::Time& time) { OnSpawnerUpdate(time.deltaTime); }

void EnemySpawner::OnSpawnerUpdate(float elapseSeconds) {
  if (!_activity || _paused) return;
  // Worked out before the return below, so it is still refreshed once the last group has been
  // spawned. Both parts are needed: the count alone would finish the wave with enemies still
  // active, and the list alone would finish it in a gap between spawns.
  _complete =
      _spawnedEnemeyCount >= _enemyCount &&
      std::none_of(_enemies.begin(), _enemies.end(), [](const eng::Ref<Enemy>& e) { return e && e->Activity(); });
  if (_roundIndex >= static_cast<int>(_monsters.size())) return;
  _timer += elapseSeconds;
  if (!_isRoundInterval) {
    if (_timer >= MonsterInterval) {
      _timer = 0;
      SpawnEnemy(_monsters[_roundIndex]);
      ++_monsterNumber;
      // Compared after the increment: a count of 2 moves on after the second spawn, and a count of
      // 0 after the first, since 1 >= 0.
      if (_monsterNumber >= _monsterNumbers[_roundIndex]) {
        ++_roundIndex;
        _monsterNumber = 0;
        _isRoundInterval = true;
      }
    }
  } else if (_timer >= RoundInterval) {
    // The timer starts again from 0, so the next group's first enemy comes MonsterInterval later,
    // about 3.5 seconds after the last one of the group before.
    _isRoundInterval = false;
    _timer = 0;
  }
}

// Reuses the first pooled enemy whose state is None and builds a new one under the spawner's
// object only when there is none. Nothing here marks the enemy as taken; both callers Init it
// before anyone asks for another.
Enemy* EnemySpawner::TakeEnemy() {
  for (const eng::Ref<Enemy>& e : _enemiesCache)
    if (Enemy* enemy = e.Get(); enemy && enemy->State() == EnemyStates::None) return enemy;
  if (!enemyTemplate) {
    eng::log::Error("The spawner has no monster template.");
    return nullptr;
  }
  eng::GameObject* object = eng::Instantiate(gameObject()->scene(), enemyTemplate, gameObject());
  Enemy* enemy = object ? object->GetComponent<Enemy>() : nullptr;
  if (!enemy) {
    eng::log::Error("The monster template carries no enemy.");
    // An object without an Enemy can't enter the pool, so it is destroyed rather than left in the
    // scene.
    if (object) object->scene().Destroy(object);
    return nullptr;
  }
  _enemiesCache.emplace_back(enemy);
  return enemy;
}

// A name the factory doesn't know is skipped and the others are still attached. Init comes before
// the move, because the local pointer is empty afterwards.
void EnemySpawner::AttachAbilities(Enemy& enemy, const std::vector<std::string>& abilities) {
  for (const std::string& name : abilities) {
    auto ability = EnemyAbilityFactory::GetAbility(name);
    if (!ability) continue;
    ability->Init(&enemy);
    enemy.AddAbility(std::move(ability));
  }
}

// A pooled enemy reused within the wave may still be listed from its earlier life. A second entry
// would return it twice from GetEnemies and double its chance in a random pick.
void EnemySpawner::AddToWave(Enemy& enemy) {
  if (std::find(_enemies.begin(), _enemies.end(), &enemy) == _enemies.end()) _enemies.emplace_back(&enemy);
}

Enemy* EnemySpawner::SpawnEnemy(int enemyId) {
  const DRMonster* row = MonsterRow(enemyId);
  if (!row) {
    eng::log::Error("Monster {0} is not in the Monster table; it is counted but not spawned.", enemyId);
    // A failed spawn counts too, otherwise the spawned count would stay below _enemyCount and the
    // wave could not complete.
    ++_spawnedEnemeyCount;
    return nullptr;
  }
  const eng::Vector3 origin = transform()->position();
  const eng::Vector2 position{origin.x + GetPositionOffset(), origin.y};
  Enemy* enemy = TakeEnemy();
  if (!enemy) {
    ++_spawnedEnemeyCount;
    return nullptr;
  }
  enemy->Init(*row, position, _difficultyFactor, {1, 1}, 1, true, 0, 0);
  AttachAbilities(*enemy, row->Ability());
  ++_spawnedEnemeyCount;
  AddToWave(*enemy);
  if (row->Tier() == MonsterTier::Boss) {
    // Stays set until the next StartSpawn, even after the boss is gone.
    _lastRoundHasBoss = true;
    SoundExtension::PlaySound(kBossSound);
    if (BattleHooks::ShowBossTitle) BattleHooks::ShowBossTitle(kBossTitleSeconds);
  }
  return enemy;
}

// Draws lanes without putting them back, so six draws use all six lanes before one repeats; lanes
// left over at the end of a wave carry into the next. With spawnWidth 2, lane 3 gives an x from
// 2.0 to about 2.667, which becomes an offset from 0 to about 0.667.
float EnemySpawner::GetPositionOffset() {
  if (_unsettleRoad.empty())
    for (int lane = 0; lane < roadCount; ++lane) _unsettleRoad.push_back(lane);
  eng::Random& random = BattleHooks::Random();
  const int pick = random.Range(0, static_cast<int>(_unsettleRoad.size()));
  // The clamp keeps the index inside the list even if the draw came out equal to its size.
  const int lane = _unsettleRoad[static_cast<size_t>(std::clamp(pick, 0, static_cast<int>(_unsettleRoad.size()) - 1))];
  _unsettleRoad.erase(std::find(_unsettleRoad.begin(), _unsettleRoad.end(), lane));
  const float x = random.Range(_roadWidth * static_cast<float>(lane), _roadWidth * static_cast<float>(lane + 1));
  return x - spawnWidth;
}

// Clears only the wave list; the hidden objects stay in _enemiesCache for reuse. With _activity
// off the updates return early, so _complete keeps its last value.
void EnemySpawner::StopSpawn() {
  _activity = false;
  for (const eng::Ref<Enemy>& e : _enemies)
    if (Enemy* enemy = e.Get()) enemy->Hide();
  _enemies.clear();
  _deathEnemyCount = 0;
}

// The pause holds until the next StartSpawn, the only place that clears _paused.
void EnemySpawner::PauseAction() {
  _paused = true;
  for (const eng::Ref<Enemy>& e : _enemies)
    if (Enemy* enemy = e.Get(); enemy && enemy->Activity()) enemy->PauseAction();
}

Enemy* EnemySpawner::GetEnemyByRange(eng::Vector2 startPosition, float range, bool random,
                                     const std::vector<Enemy*>* ignoreEnemies) const {
  auto ignored = [ignoreEnemies](const Enemy* e) {
    return ignoreEnemies && std::find(ignoreEnemies->begin(), ignoreEnemies->end(), e) != ignoreEnemies->end();
  };
  if (random) {
    std::vector<Enemy*> candidates;
    for (const eng::Ref<Enemy>& r : _enemies) {
      Enemy* e = r.Get();
      if (Targetable(e) && !ignored(e) && Distance(e->Position2D(), startPosition) <= range) candidates.push_back(e);
    }
    if (candidates.empty()) return nullptr;
    const int pick = BattleHooks::Random().Range(0, static_cast<int>(candidates.size()));
    return candidates[static_cast<size_t>(std::clamp(pick, 0, static_cast<int>(candidates.size()) - 1))];
  }
  Enemy* nearest = nullptr;
  // Caps the nearest search whatever the range: with a range of 150, an enemy at 120 is passed
  // over here but can be picked in random mode. The strict comparison below leaves a tie to the
  // enemy listed first.
  float best = kNoTargetDistance;
  for (const eng::Ref<Enemy>& r : _enemies) {
    Enemy* e = r.Get();
    if (!Targetable(e) || ignored(e)) continue;
    const float d = Distance(e->Position2D(), startPosition);
    if (d <= range && d < best) {
      best = d;
      nearest = e;
    }
  }
  return nearest;
}

std::vector<Enemy*> EnemySpawner::GetEnemies(eng::Vector2 startPosition, float radius, const Enemy* exceptEnemy) const {
  std::vector<Enemy*> out;
  for (const eng::Ref<Enemy>& r : _enemies) {
    Enemy* e = r.Get();
    if (Targetable(e) && e != exceptEnemy && Distance(e->Position2D(), startPosition) <= radius) out.push_back(e);
  }
  return out;
}

// Deaths can outnumber _enemyCount, which leaves fission children out: 14 deaths against 10
// planned enemies clamp to 1. A planned count of 0 is answered separately to avoid dividing by it.
float EnemySpawner::GetDeathEnemyPercent() const {
  if (_enemyCount <= 0) return _deathEnemyCount > 0 ? 1.0f : 0.0f;
  return std::clamp(static_cast<float>(_deathEnemyCount) / static_cast<float>(_enemyCount), 0.0f, 1.0f);
}

eng::Vector2 EnemySpawner::GetLastDeathEnemyPosition() const {
  // Kept at the death: the corpse's object may already serve another enemy.
  return _hasLastDeath ? _lastDeathPosition : eng::Vector2{0, 0};
}

void EnemySpawner::NoteDeath(Enemy& enemy) {
  _lastDeathEnemy = &enemy;
  _lastDeathPosition = enemy.Position2D();
  _hasLastDeath = true;
  ++_deathEnemyCount;
}

void EnemySpawner::SpawnFissionEnemy(Enemy& enemy, eng::Vector2 paramModify,
                                     const std::vector<std::string>& abilities) {
  const DRMonster* config = enemy.Config();
  if (!config) return;
  Enemy* child = TakeEnemy();
  if (!child) return;
  const eng::Vector2 parentModify = enemy.ParamModify();
  const eng::Vector2 at = enemy.Position2D();
  // The factors multiply down the generations: from {1, 1}, a 0.8 and 0.6 split gives {0.8, 0.6},
  // then {0.64, 0.36}, while the scale goes from 1 to 0.75 to 0.5625.
  child->Init(*config, at, _difficultyFactor, {paramModify.x * parentModify.x, paramModify.y * parentModify.y},
              0.75f * enemy.ScaleModify(), false, 0.5f, 0.5f);
  AttachAbilities(*child, abilities);
  eng::Random& random = BattleHooks::Random();
  // The size and the sign are drawn apart, so each axis moves by at least 0.15 either way and the
  // child doesn't stay on its parent's spot.
  float u = random.Range(0.15f, 0.3f);
  if (!(random.Range(0.0f, 1.0f) > 0.5f)) u = -u;
  float v = random.Range(0.15f, 0.3f);
  if (!(random.Range(0.0f, 1.0f) > 0.5f)) v = -v;
  child->MoveTo({at.x + u, at.y + v});
  // Being listed keeps the wave from completing while the child is active, though
  // _spawnedEnemeyCount is not raised for it.
  AddToWave(*child);
}

}  // namespace ashgrave
