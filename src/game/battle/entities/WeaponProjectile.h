#pragma once
// The hero's weapon shot. It flies along its up axis on game time and carries the battle's hit rule:
// critical hits, its own damage and critical bonuses, on-hit actions, jumps on to further enemies
// with split copies, piercing, wall reflection or re-aiming, a lifetime by distance or by time, and
// turning back once. Each weapon item has its own class, "Ashgrave." + item name + "Projectile",
// which differs only in how its sprite is shown.

#include <memory>
#include <string_view>
#include <vector>

#include "engine/Ref.h"
#include "game/battle/abilities/StatsDic.h"
#include "game/battle/entities/EntityData.h"
#include "game/battle/entities/Projectile.h"

namespace eng {
class SpriteRenderer;
}

namespace ashgrave {

class CommonItem;
class Enemy;
class ProjectileAction;

class WeaponProjectile : public Projectile {
 public:
  // The bottom wall lies this far above the field's lower edge: the hero stands below it.
  static constexpr float BottomWallRaise = 1.73f;
  static constexpr int NegativeReflectCount = 99;

  WeaponProjectile() { _attackCount = 1; }

  // The named parameter for the firing item, its own value plus the global one, plus the advanced
  // form's own when the item is advanced.
  float GetFullParam(std::string_view paramType) const;

  StatsDic& GetStatsDic() { return _statsDic; }
  CommonItem* Item() const { return item.Get(); }
  int ItemId() const { return _itemId; }
  int FinallyDamage() const { return finallyDamage; }
  int AttackCount() const { return _attackCount; }
  void SetAttackCount(int count) { _attackCount = count; }
  int Damage() const { return _damage; }
  float CriticalRatio() const { return _criticalRatio; }
  int ReflectCount() const { return _reflectCount; }
  bool Shutdown() const { return _shutdown; }
  bool Active() const { return _active; }
  const std::shared_ptr<WeaponProjectileData>& ProjectileData() const { return _projectileData; }
  eng::SpriteRenderer* Model() const { return _projectileModel.Get(); }

  // The hit rule against one enemy, as the contact handler runs it (tests call it directly).
  void HitEnemy(Enemy& enemy);

 protected:
  void OnInit(const std::any& userData) override;
  void OnShow(const std::any& userData) override;
  void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
  void OnContact(eng::Collider2D& other) override;
  void OnHide(bool isShutdown, const std::any& userData) override;

  virtual bool IsRotateSelf() const { return false; }
  virtual void RotateSelf(float elapseSeconds);
  virtual void Move(float elapseSeconds);
  // The class's own sprite, after the record has been taken over.
  virtual void ShowSprite() {}

  void SetModelVisible(bool visible);
  void PlayAttackSound() const;
  void TurnTowards(eng::Vector2 target);
  void End();

  float _currentDistance = 0;
  float _moveSpeed = 0;
  float _maxDistance = 0;
  eng::Ref<eng::SpriteRenderer> _projectileModel;
  eng::Ref<CommonItem> item;
  int finallyDamage = 0;
  int _attackCount;
  int _bounceCount = 0;
  int _bounceSplitCount = 0;
  int _reflectCount = 0;
  bool _onlyReflectWall = true;
  float _duration = 0;
  bool _canBack = false;
  std::shared_ptr<WeaponProjectileData::ActionList> _projectileActions;
  int _itemId = 0;
  int _attackTimes = 0;
  int _bounceTimes = 0;
  bool _active = false;
  float _activeTime = 0;
  float _activeTimer = 0;
  StatsDic _statsDic;
  float _rotateSpeed = 0;
  bool _shutdown = false;
  std::shared_ptr<WeaponProjectileData> _projectileData;
  std::shared_ptr<WeaponProjectileData::EnemyList> _ignoreTargets;
};

// Shows the firing item's icon as its sprite, turned 90 degrees when horizontal.
class CommonProjectile : public WeaponProjectile {
 protected:
  virtual bool IsHorizontal() const { return false; }
  void ShowSprite() override;
};

// Shows the arrow of the item's merge level, which loads on its own time.
class BowProjectile final : public WeaponProjectile {
 protected:
  void ShowSprite() override;

 private:
  int _spriteRequest = 0;
};

}  // namespace ashgrave
