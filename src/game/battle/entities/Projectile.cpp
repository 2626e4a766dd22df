/*
 * Copies what a hit needs from the show record into the projectile; derived classes call it first
 * in their OnShow and stop when it returns false.
 */
#include "game/battle/entities/Projectile.h"

#include "engine/Log.h"
#include "game/battle/entities/EntityData.h"

namespace ashgrave {

bool Projectile::ShowProjectile(const std::any& userData) {
  Entity::OnShow(userData);
  if (!ShowValid()) return false;
  const auto* data = dynamic_cast<const ProjectileData*>(_entityData.get());
  if (!data) {
    eng::log::Error("ProjectileData is valid");
    return false;
  }
  _targetCamp = data->targetCamp;
  _damage = data->damage;
  _criticalRatio = data->criticalRatio;
  _attacked = false;
  return true;
}

}  // namespace ashgrave
