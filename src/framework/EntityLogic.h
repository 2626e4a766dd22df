#pragma once
// The logic of one entity: a component on the entity's root object, either named by the entity's
// template or created from the logic class given to ShowEntity when the template has none. The
// entity manager (EntityComponent) drives the callbacks and sets the entity's state; an entity never
// calls them itself. User data is the caller's value handed to ShowEntity, HideEntity or
// AttachEntity (a shared record, say); the manager only passes it on.

#include <any>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace fw {

class EntityGroup;

class EntityLogic : public eng::Behaviour {
 public:
  int Id() const { return id_; }
  const std::string& EntityAssetName() const { return assetName_; }
  // The class name it was shown with (empty when the template carries the logic).
  const std::string& EntityLogicClass() const { return logicClass_; }
  // The group it is shown in; null once it is hidden.
  EntityGroup* GetEntityGroup() const { return group_; }
  eng::GameObject* Entity() const { return gameObject(); }
  // Shown and not yet hidden.
  bool Available() const { return available_; }
  // The entity this one is attached to, and those attached to it (attaching order).
  EntityLogic* ParentEntity() const { return parent_.Get(); }
  std::vector<EntityLogic*> ChildEntities() const;

 protected:
  friend class EntityComponent;
  // Once per instance; a hidden entity's instance is pooled and reused by a later show of the same
  // asset and logic class, which gets OnShow again but not OnInit.
  virtual void OnInit(const std::any& /*userData*/) {}
  // The hidden instance has gone back to its group's pool.
  virtual void OnRecycle() {}
  virtual void OnShow(const std::any& /*userData*/) {}
  // isShutdown: the whole entity manager is going away, not just this entity.
  virtual void OnHide(bool /*isShutdown*/, const std::any& /*userData*/) {}
  // `child` was attached to this entity, under `parentTransform` (this entity's object or one below it).
  virtual void OnAttached(EntityLogic& /*child*/, eng::Transform& /*parentTransform*/, const std::any& /*userData*/) {}
  virtual void OnDetached(EntityLogic& /*child*/, const std::any& /*userData*/) {}
  // This entity was attached to `parent`; its object already sits under `parentTransform`.
  virtual void OnAttachTo(EntityLogic& /*parent*/, eng::Transform& /*parentTransform*/, const std::any& /*userData*/) {}
  // This entity left `parent`; its object is back under its group.
  virtual void OnDetachFrom(EntityLogic& /*parent*/, const std::any& /*userData*/) {}
  // Every frame while shown, with game and unscaled seconds.
  virtual void OnUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {}

 private:
  int id_ = 0;
  std::string assetName_;
  std::string logicClass_;
  EntityGroup* group_ = nullptr;  // groups live as long as the manager, which hides every entity
  bool available_ = false;
  eng::Ref<EntityLogic> parent_;
  std::vector<eng::Ref<EntityLogic>> children_;
};

}  // namespace fw
