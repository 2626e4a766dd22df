#pragma once
// Shows the battle's entities by their Entity-table asset. Every shown entity takes the next serial
// id, -1, -2, ... for the whole run, so ids never meet those of other entities.

#include <memory>
#include <string>

#include "engine/Math.h"

namespace fw {
class EntityComponent;
}

namespace ashgrave {

class EntityData;
class EnemyProjectileData;
class Entity;
class WeaponProjectileData;

namespace EntityExtension {

inline constexpr int EntityPriority = 60;

int GenerateSerialId();
// The Entity table's asset of a type id, as a template path; empty (logged) for an unknown id.
std::string EntityAssetOf(int typeId);
// Shown with the logic "Ashgrave.EnemyProjectile" in the group "Projectile".
void ShowEnemyProjectile(fw::EntityComponent* entityComponent, int enemyId,
                         const std::shared_ptr<EnemyProjectileData>& entityData);
// Shown with the logic "Ashgrave." + the firing item's name + "Projectile" in the group
// "Projectile"; an item name without such a class shows nothing.
void ShowWeaponProjectile(fw::EntityComponent* entityComponent, const std::string& projectileTypeName,
                          const std::shared_ptr<WeaponProjectileData>& entityData);
// The game's logic of the shown entity with that id; null when there is none.
Entity* GetGameEntity(fw::EntityComponent* entityComponent, int entityId);
// The signed angle in degrees from up (0, 1) to `direction`, positive counter-clockwise; 0 for a
// vanishing direction.
float SignedAngleFromUp(eng::Vector2 direction);
// Answers the effect's serial id, to hide it later; a negative duration keeps it until then.
int ShowParticleEffect(fw::EntityComponent* entityComponent, int effectId, float duration, eng::Vector2 position,
                       float scale);
// Hides a shown or loading entity; nothing for an id that is gone.
void HideEntity(fw::EntityComponent* entityComponent, int entityId);

}  // namespace EntityExtension
}  // namespace ashgrave
