#pragma once
// A monster's missile: flies straight along its up axis on game time and hits the hero once, as a
// ranged blow; hidden after 10 units when it meets nothing.

#include "engine/Ref.h"
#include "game/battle/entities/Projectile.h"

namespace eng {
class SpriteRenderer;
}

namespace ashgrave {

class EnemyProjectile : public Projectile {
 public:
  static constexpr float MaxDistance = 10;

 protected:
  void OnInit(const std::any& userData) override;
  void OnShow(const std::any& userData) override;
  void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
  void OnContact(eng::Collider2D& other) override;
  virtual void Move(float elapseSeconds);

  float _currentDistance = 0;
  float _moveSpeed = 0;
  eng::Ref<eng::SpriteRenderer> _projectileModel;
};

}  // namespace ashgrave
