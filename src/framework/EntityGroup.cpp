/*
 * Answers lookups over a group's shown entities by scanning its references in order, skipping
 * those that have gone null or are no longer available, and trims the pool of hidden instances
 * when the capacity drops.
 */
#include "framework/EntityGroup.h"

#include "engine/Scene.h"

namespace fw {

void EntityGroup::SetInstanceCapacity(int capacity) {
  instanceCapacity_ = capacity < 0 ? 0 : capacity;
  // Null references go first, so they neither count against the capacity nor get dereferenced in
  // the loop below.
  std::erase_if(pool_, [](const auto& r) { return !r; });
  // With five live instances and a capacity of 3, the two at the front are destroyed.
  while (static_cast<int>(pool_.size()) > instanceCapacity_) {
    EntityLogic* oldest = pool_.front().Get();
    pool_.erase(pool_.begin());
    oldest->gameObject()->scene().Destroy(oldest->gameObject());
  }
}

int EntityGroup::PooledInstanceCount() const {
  int count = 0;
  for (const auto& r : pool_)
    if (r) ++count;
  return count;
}

EntityLogic* EntityGroup::GetEntity(int entityId) const {
  for (const auto& r : entities_)
    if (r && r->Available() && r->Id() == entityId) return r.Get();
  return nullptr;
}

EntityLogic* EntityGroup::GetEntity(std::string_view assetName) const {
  for (const auto& r : entities_)
    if (r && r->Available() && r->EntityAssetName() == assetName) return r.Get();
  return nullptr;
}

std::vector<EntityLogic*> EntityGroup::GetEntities(std::string_view assetName) const {
  std::vector<EntityLogic*> out;
  for (const auto& r : entities_)
    if (r && r->Available() && r->EntityAssetName() == assetName) out.push_back(r.Get());
  return out;
}

std::vector<EntityLogic*> EntityGroup::GetAllEntities() const {
  std::vector<EntityLogic*> out;
  for (const auto& r : entities_)
    if (r && r->Available()) out.push_back(r.Get());
  return out;
}

}  // namespace fw
