#pragma once
// Something shown that flies and hits a collider tagged with its target camp once its trigger
// touches it. The hero's weapon shots and the monsters' missiles derive from it.

#include <string>

#include "engine/Physics2D.h"
#include "game/battle/entities/Entity.h"

namespace ashgrave {

class Projectile : public Entity, public eng::ContactListener2D {
 protected:
  // Copies the target camp, damage and critical ratio; false when the record is not a projectile's.
  bool ShowProjectile(const std::any& userData);
  void OnTriggerEnter2D(eng::Collider2D& other) override { OnContact(other); }
  virtual void OnContact(eng::Collider2D& /*other*/) {}

  std::string _targetCamp;
  int _damage = 0;
  float _criticalRatio = 0;
  bool _attacked = false;
};

}  // namespace ashgrave
