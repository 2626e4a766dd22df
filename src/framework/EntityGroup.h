#pragma once
// A named set of entities (projectiles, effects): one child object of the entity root holding the
// group's shown entities and, inactive, its pooled instances. At most InstanceCapacity hidden
// instances are kept; one beyond that is destroyed. Made by EntityComponent only.

#include <string>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "framework/EntityLogic.h"

namespace fw {

class EntityGroup {
 public:
  EntityGroup(std::string name, int instanceCapacity, eng::GameObject* object)
      : name_(std::move(name)), instanceCapacity_(instanceCapacity), object_(object) {}

  const std::string& Name() const { return name_; }
  eng::GameObject* Object() const { return object_.Get(); }
  int InstanceCapacity() const { return instanceCapacity_; }
  // Pooled instances beyond a lower capacity are destroyed at once.
  void SetInstanceCapacity(int capacity);
  int PooledInstanceCount() const;

  int EntityCount() const { return static_cast<int>(GetAllEntities().size()); }
  bool HasEntity(int entityId) const { return GetEntity(entityId) != nullptr; }
  bool HasEntity(std::string_view assetName) const { return GetEntity(assetName) != nullptr; }
  EntityLogic* GetEntity(int entityId) const;
  // The first shown entity of that asset.
  EntityLogic* GetEntity(std::string_view assetName) const;
  std::vector<EntityLogic*> GetEntities(std::string_view assetName) const;
  // In showing order.
  std::vector<EntityLogic*> GetAllEntities() const;

 private:
  friend class EntityComponent;
  std::string name_;
  int instanceCapacity_;
  eng::Ref<eng::GameObject> object_;
  std::vector<eng::Ref<EntityLogic>> entities_;  // shown, in showing order
  std::vector<eng::Ref<EntityLogic>> pool_;      // hidden instances, oldest first
};

}  // namespace fw
