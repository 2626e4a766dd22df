/*
 * Prepares entity records and passes them to the entity component. The public show functions check
 * their input and choose a logic class and group; the common helper then resolves the asset from
 * the record's type id and requests the entity under the record's serial id. That id is the handle
 * for finding or hiding it later. The weapon shot records are also built, copied and extended
 * here.
 */
#include "game/battle/entities/EntityExtension.h"

#include <any>
#include <cmath>

#include "engine/ClassRegistry.h"
#include "engine/Log.h"
#include "framework/DataTableComponent.h"
#include "framework/EntityComponent.h"
#include "game/backpack/CommonItem.h"
#include "game/battle/entities/Entity.h"
#include "game/battle/entities/EntityData.h"
#include "game/battle/entities/ProjectileAction.h"
#include "game/data/DREntity.h"
#include "game/data/DRItem.h"
#include "game/shell/GameEntry.h"
#include "game/ui_base/AssetUtility.h"

namespace ashgrave::EntityExtension {

namespace {
// Counts downwards and is decremented before use, so the first id is -1 and 0 is never given out.
// Callers can therefore use 0 for no entity.
int g_serialId = 0;

// Nothing is requested when the record, the component or the asset is missing; a caller gets no
// sign of it beyond the log.
void Show(fw::EntityComponent* entities, const std::shared_ptr<EntityData>& data, const std::string& logicClass,
          const std::string& group) {
  if (!data) {
    eng::log::Warning("Data is invalid.");
    return;
  }
  if (!entities) return;
  const std::string asset = EntityAssetOf(data->TypeId());
  if (asset.empty()) return;
  // The parameter's type makes the std::any hold a shared pointer to the base EntityData, whatever
  // the record's real class. Entity::OnShow casts to exactly that type, so wrapping a derived
  // pointer directly would make it reject the record.
  entities->ShowEntity(data->Id(), logicClass, asset, group, EntityPriority, std::any(data));
}
}  // namespace

int GenerateSerialId() { return --g_serialId; }

std::string EntityAssetOf(int typeId) {
  // A missing table component or table ends the same way as an unknown row: a warning and an empty
  // path.
  fw::DataTableComponent* tables = GameEntry::DataTable();
  const auto* table = tables ? tables->GetDataTable<DREntity>() : nullptr;
  const DREntity* row = table ? table->GetDataRow(typeId) : nullptr;
  if (!row) {
    eng::log::Warning("Can not load entity id '{0}' from data table.", typeId);
    return {};
  }
  return AssetUtility::GetEntityAsset(row->AssetName());
}

void ShowEnemyProjectile(fw::EntityComponent* entityComponent, int /*enemyId*/,
                         const std::shared_ptr<EnemyProjectileData>& entityData) {
  if (!entityData) {
    eng::log::Warning("projectileData is invalid.");
    return;
  }
  Show(entityComponent, entityData, "Ashgrave.EnemyProjectile", "Projectile");
}

void ShowWeaponProjectile(fw::EntityComponent* entityComponent, const std::string& projectileTypeName,
                          const std::shared_ptr<WeaponProjectileData>& entityData) {
  if (!entityData) {
    eng::log::Warning("projectileData is invalid.");
    return;
  }
  const std::string logic = "Ashgrave." + projectileTypeName + "Projectile";
  // Checked before the request, so a name without a registered class ends in a warning here and
  // the entity component is never asked for it.
  if (!eng::ClassRegistry<eng::Component>::Has(logic)) {
    eng::log::Warning("No projectile class {0}.", logic);
    return;
  }
  Show(entityComponent, entityData, logic, "Projectile");
}

Entity* GetGameEntity(fw::EntityComponent* entityComponent, int entityId) {
  if (!entityComponent) return nullptr;
  // The cast also gives null when the id belongs to an entity whose logic does not derive from the
  // game's Entity.
  return dynamic_cast<Entity*>(entityComponent->GetEntity(entityId));
}

float SignedAngleFromUp(eng::Vector2 d) {
  // Compares the squared length, so no square root is needed, and spares atan2 a direction that
  // means nothing.
  if (d.x * d.x + d.y * d.y < 1e-15f) return 0;
  // Negating x makes left positive: (-1, 0) gives 90 and (1, 0) gives -90. This is the same
  // convention as EnemyProjectile::Move, so the result can serve as a rotation.
  return std::atan2(-d.x, d.y) * 180.0f / 3.14159265358979f;
}

int ShowParticleEffect(fw::EntityComponent* entityComponent, int effectId, float duration, eng::Vector2 position,
                       float scale) {
  // The id is drawn first and returned even if nothing could be shown; HideEntity ignores such an
  // id later.
  const int id = GenerateSerialId();
  Show(entityComponent,
       std::make_shared<ParticleEffectData>(id, effectId, duration, eng::Vector3{position.x, position.y, 0}, scale),
       "Ashgrave.ParticleEffect", "Effect");
  return id;
}

void HideEntity(fw::EntityComponent* entityComponent, int entityId) {
  if (!entityComponent || entityId == 0) return;
  // An entity still loading is included, since otherwise it would appear after its owner had
  // already asked to hide it.
  if (entityComponent->HasEntity(entityId) || entityComponent->IsLoadingEntity(entityId))
    entityComponent->HideEntity(entityId);
}

}  // namespace ashgrave::EntityExtension

namespace ashgrave {

// Weapon shots are fixed to the target camp "Enemy", the counterpart of the "Player" camp in a
// monster's record.
WeaponProjectileData::WeaponProjectileData(int entityId, int typeId, float moveSpeed, float moveDistance, int damage,
                                           float criticalRatio, CommonItem* item)
    : ProjectileData(entityId, typeId, "Enemy", moveSpeed, damage, criticalRatio),
      item(item),
      moveDistance(moveDistance) {}

// Damage and critical chance are read at this moment, so later changes to the item do not reach a
// record already made. An item without a row still gets a record, with type, speed and distance 0.
std::shared_ptr<WeaponProjectileData> WeaponProjectileData::Create(CommonItem& item) {
  const DRItem* row = item.Config();
  auto data = std::make_shared<WeaponProjectileData>(
      EntityExtension::GenerateSerialId(), row ? row->ProjectileId() : 0, row ? row->ProjectileSpeed() : 0,
      row ? row->ProjectileDistance() : 0, item.GetCurrentDamage(), item.GetCurrentCritical(), &item);
  data->itemId = item.ItemId();
  return data;
}

// The constructor covers only part of the record, so the rest is copied by hand; a new field must
// be added here too, or copies silently fall back to its default.
std::shared_ptr<WeaponProjectileData> WeaponProjectileData::Create(const WeaponProjectileData& source) {
  auto data = std::make_shared<WeaponProjectileData>(EntityExtension::GenerateSerialId(), source.TypeId(),
                                                     source.moveSpeed, source.moveDistance, source.damage,
                                                     source.criticalRatio, source.item.Get());
  data->Position = source.Position;
  data->Rotation = source.Rotation;
  data->attackCount = source.attackCount;
  data->bounceCount = source.bounceCount;
  data->bounceSpiltCount = source.bounceSpiltCount;
  data->reflectCount = source.reflectCount;
  data->onlyReflectWall = source.onlyReflectWall;
  data->duration = source.duration;
  data->additionScale = source.additionScale;
  data->canBack = source.canBack;
  data->delay = source.delay;
  data->itemId = source.itemId;
  // These copy the pointers, not the lists. If the source has no list yet, the copy has none
  // either, and one started later on either side belongs to that side alone.
  data->projectileActions = source.projectileActions;
  data->ignoreTargets = source.ignoreTargets;
  return data;
}

// A null action is dropped, so this function adds no empty entry for users of the list to meet.
void WeaponProjectileData::AddProjectileAction(std::shared_ptr<ProjectileAction> action) {
  if (!action) return;
  if (!projectileActions) projectileActions = std::make_shared<ActionList>();
  projectileActions->push_back(std::move(action));
}

}  // namespace ashgrave
