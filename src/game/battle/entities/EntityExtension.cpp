#include "game/battle/entities/EntityExtension.h"

#include <any>

#include "engine/Log.h"
#include "framework/DataTableComponent.h"
#include "framework/EntityComponent.h"
#include "game/battle/entities/EntityData.h"
#include "game/data/DREntity.h"
#include "game/shell/GameEntry.h"
#include "game/ui_base/AssetUtility.h"

namespace ashgrave::EntityExtension {

namespace {
int g_serialId = 0;

void Show(fw::EntityComponent* entities, const std::shared_ptr<EntityData>& data, const std::string& logicClass,
          const std::string& group) {
  if (!entities) return;
  const std::string asset = EntityAssetOf(data->TypeId());
  if (asset.empty()) return;
  entities->ShowEntity(data->Id(), logicClass, asset, group, EntityPriority, std::any(data));
}
}  // namespace

int GenerateSerialId() { return --g_serialId; }

std::string EntityAssetOf(int typeId) {
  fw::DataTableComponent* tables = GameEntry::DataTable();
  const auto* table = tables ? tables->GetDataTable<DREntity>() : nullptr;
  const DREntity* row = table ? table->GetDataRow(typeId) : nullptr;
  if (!row) {
    eng::log::Warning("Entity type {0} is not in the Entity table.", typeId);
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

int ShowParticleEffect(fw::EntityComponent* entityComponent, int effectId, float duration, eng::Vector2 position,
                       float scale) {
  const int id = GenerateSerialId();
  Show(entityComponent,
       std::make_shared<ParticleEffectData>(id, effectId, duration, eng::Vector3{position.x, position.y, 0}, scale),
       "Ashgrave.ParticleEffect", "Effect");
  return id;
}

void HideEntity(fw::EntityComponent* entityComponent, int entityId) {
  if (!entityComponent || entityId == 0) return;
  if (entityComponent->HasEntity(entityId) || entityComponent->IsLoadingEntity(entityId))
    entityComponent->HideEntity(entityId);
}

}  // namespace ashgrave::EntityExtension
