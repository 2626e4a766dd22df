/*
 * Flies a monster's shot and settles its single hit. Showing it loads speed from the record and
 * clears the distance; each update then moves it until it reaches its range, while a contact with
 * the target camp deals damage. Both endings set the attacked flag and hide the entity, and that
 * flag stops further movement and hits.
 */
#include "game/battle/entities/EnemyProjectile.h"

#include <cmath>

#include "engine/ClassRegistry.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Numbers.h"
#include "engine/Random.h"
#include "engine/SpriteRenderer.h"
#include "engine/Transform.h"
#include "framework/EntityComponent.h"
#include "game/battle/BattleHooks.h"
#include "game/battle/Character.h"
#include "game/battle/entities/EntityData.h"
#include "game/shell/GameEntry.h"

namespace ashgrave {

// The name must match the logic string that ShowEnemyProjectile passes, or the entity would not
// get this class.
ENG_REGISTER_CLASS(eng::Component, "Ashgrave.EnemyProjectile", EnemyProjectile);

void EnemyProjectile::OnInit(const std::any& userData) {
  Projectile::OnInit(userData);
  _projectileModel = GetComponentInChildren<eng::SpriteRenderer>(true);
}

void EnemyProjectile::OnShow(const std::any& userData) {
  if (!ShowProjectile(userData)) return;
  const auto* data = dynamic_cast<const EnemyProjectileData*>(_entityData.get());
  if (!data) {
    eng::log::Error("EnemyProjectileData is valid");
    return;
  }
  // The same object can be shown again, so the distance of an earlier flight must not count
  // towards this one.
  _currentDistance = 0;
  _moveSpeed = data->moveSpeed;
}

void EnemyProjectile::OnUpdate(float elapseSeconds, float realElapseSeconds) {
  Projectile::OnUpdate(elapseSeconds, realElapseSeconds);
  if (_attacked) return;
  Move(elapseSeconds);
  // At speed 4 the limit of 10 units is reached after 2.5 seconds of game time.
  if (_currentDistance >= MaxDistance) {
    _attacked = true;
    if (fw::EntityComponent* entities = GameEntry::Entity(); entities && Available()) entities->HideEntity(this);
  }
}

void EnemyProjectile::Move(float elapseSeconds) {
  const float step = _moveSpeed * elapseSeconds;
  // The trigonometric functions need radians. A rotation of 90 degrees gives the direction (-1,
  // 0), so the shot flies left.
  const float radians = transform()->rotation() * 3.14159265358979f / 180.0f;
  // Up rotated by the angle: (-sin, cos).
  eng::Vector3 p = transform()->position();
  p.x += -std::sin(radians) * step;
  p.y += std::cos(radians) * step;
  transform()->set_position(p);
  _currentDistance += step;
}

void EnemyProjectile::OnContact(eng::Collider2D& other) {
  if (_attacked || other.tag() != _targetCamp) return;
  auto* character = other.GetComponent<Character>();
  // The collider may sit on a child object of the character, so the parents are searched as well.
  if (!character) character = other.GetComponentInParent<Character>();
  if (!character) return;
  // The check above 0 keeps a roll of exactly 0 from being critical at ratio 0; a ratio of 1
  // always is.
  const bool critical = _criticalRatio > 0 && BattleHooks::Random().Range(0.0f, 1.0f) <= _criticalRatio;
  const int damage = eng::num::RoundToInt(static_cast<double>(static_cast<float>(_damage) * (critical ? 1.5f : 1.0f)));
  // Set before the damage is dealt, so a contact arriving while TakeDamage runs cannot hit a
  // second time.
  _attacked = true;
  character->TakeDamage(damage, false, critical);
  if (fw::EntityComponent* entities = GameEntry::Entity(); entities && Available()) entities->HideEntity(this);
}

}  // namespace ashgrave
