/*
 * Turns ability names into behaviour objects through the class registry, and makes a dying enemy
 * spawn two weaker copies. An ability's OnDeath calls Split, which reaches the spawner through the
 * level scene and does nothing without one; the names passed along become the children's own
 * abilities.
 */
#include "game/battle/EnemyAbility.h"

#include <string>

#include "engine/ClassRegistry.h"
#include "engine/Log.h"
#include "game/battle/Enemy.h"
#include "game/battle/EnemySpawner.h"
#include "game/battle/LevelSceneManager.h"

namespace ashgrave {

ENG_REGISTER_CLASS(EnemyAbility, "Ashgrave.FissionAbility", FissionAbility);
ENG_REGISTER_CLASS(EnemyAbility, "Ashgrave.SeniorFissionAbility", SeniorFissionAbility);

namespace {
constexpr eng::Vector2 kFissionModify{0.8f, 0.6f};

void Split(Enemy* enemy, const std::vector<std::string>& abilities) {
  LevelSceneManager* scene = LevelSceneManager::I();
  EnemySpawner* spawner = scene ? scene->GetEnemySpawner() : nullptr;
  if (!enemy || !spawner) return;
  for (int i = 0; i < 2; ++i) spawner->SpawnFissionEnemy(*enemy, kFissionModify, abilities);
}
}  // namespace

std::unique_ptr<EnemyAbility> EnemyAbilityFactory::GetAbility(std::string_view abilityName) {
  const std::string name = "Ashgrave." + std::string(abilityName) + "Ability";
  if (!eng::ClassRegistry<EnemyAbility>::Has(name)) {
    eng::log::Error("获取能力失败，能力类型{0}不存在", name);
    return nullptr;
  }
  return eng::ClassRegistry<EnemyAbility>::Create(name);
}

void FissionAbility::OnDeath() { Split(_enemy, {}); }

// The children carry plain Fission, whose own children get no abilities, so one senior enemy gives
// two, then four, and the chain ends.
void SeniorFissionAbility::OnDeath() { Split(_enemy, {"Fission"}); }

}  // namespace ashgrave
