#pragma once
// The records that battle entities are shown with: handed to the entity's show as user data
// (a shared pointer), read once, never reused for another showing.

#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Ref.h"

namespace ashgrave {

class CommonItem;
class Enemy;
class ProjectileAction;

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

// One weapon shot: built by the firing item, changed by the abilities before it is shown.
class WeaponProjectileData final : public ProjectileData {
 public:
  using ActionList = std::vector<std::shared_ptr<ProjectileAction>>;
  using EnemyList = std::vector<Enemy*>;

  WeaponProjectileData(int entityId, int typeId, float moveSpeed, float moveDistance, int damage, float criticalRatio,
                       CommonItem* item);

  // A new record with a new serial id: the item's projectile at its damage and critical chance now.
  static std::shared_ptr<WeaponProjectileData> Create(CommonItem& item);
  // A copy with a new serial id; the action and ignore lists are the source's own objects, so an
  // action added to either existing list is seen by both.
  static std::shared_ptr<WeaponProjectileData> Create(const WeaponProjectileData& data);
  // Starts the shot's own action list when it has none.
  void AddProjectileAction(std::shared_ptr<ProjectileAction> action);

  eng::Ref<CommonItem> item;
  int attackCount = 1;  // hits before it ends; 0 or less: no limit
  int bounceCount = 0;
  int bounceSpiltCount = 0;
  int reflectCount = 0;  // negative: 99
  bool onlyReflectWall = true;
  float duration = 0;  // game-time seconds; 0 or less: it lives by distance
  float additionScale = 0;
  bool canBack = false;
  std::shared_ptr<ActionList> projectileActions;
  float delay = 0;
  int itemId = 0;
  float moveDistance;
  // Enemies never hit by this shot. Raw pointers: a list lives no longer than one shot's flight,
  // and a pooled enemy is never destroyed during a battle.
  std::shared_ptr<EnemyList> ignoreTargets;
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
