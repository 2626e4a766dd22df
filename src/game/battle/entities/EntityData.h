#pragma once
// The records that battle entities are shown with: handed to the entity's show as user data
// (a shared pointer), read once, never reused for another showing.

#include <memory>
#include <string>

#include "engine/Math.h"

namespace ashgrave {

class Enemy;

class EntityData {
 public:
  EntityData(int entityId, int typeId) : _id(entityId), _typeId(typeId) {}
  virtual ~EntityData() = default;
  int Id() const { return _id; }
  int TypeId() const { return _typeId; }

  eng::Vector3 Position;
  // Degrees about z.
  float Rotation = 0;

 private:
  int _id;
  int _typeId;
};

// Something that flies and hits the colliders tagged with its target camp.
class ProjectileData : public EntityData {
 public:
  ProjectileData(int entityId, int typeId, std::string targetCamp, float moveSpeed, int damage, float criticalRatio)
      : EntityData(entityId, typeId),
        targetCamp(std::move(targetCamp)),
        damage(damage),
        criticalRatio(criticalRatio),
        moveSpeed(moveSpeed) {}

  std::string targetCamp;
  int damage;
  float criticalRatio;  // 1 = always critical
  float moveSpeed;      // world units a second
};

// A monster's missile at the hero.
class EnemyProjectileData final : public ProjectileData {
 public:
  EnemyProjectileData(int entityId, int typeId, float moveSpeed, int damage, float criticalRatio)
      : ProjectileData(entityId, typeId, "Player", moveSpeed, damage, criticalRatio) {}

  // A new record with a new serial id: the monster's missile, its speed and current damage.
  static std::shared_ptr<EnemyProjectileData> Create(const Enemy& enemy);
};

// A particle effect shown for a time (negative: until hidden) at a place and scale.
class ParticleEffectData final : public EntityData {
 public:
  ParticleEffectData(int entityId, int typeId, float duration, eng::Vector3 position, float scale)
      : EntityData(entityId, typeId), Duration(duration), Scale(scale) {
    Position = position;
  }
  float Duration;
  float Scale;
};

}  // namespace ashgrave
