#pragma once
// The entity manager: pooled scene objects (projectiles, effects) built from JSON templates, each
// shown in a named group under a caller-chosen id. Its owner registers it in FramePhase::Services
// with ServiceOrder::Entity.
//
// Showing: ShowEntity loads the template (once per asset; later shows reuse it) and answers at
// once whether the request was taken. The entity arrives on a later frame, never inside the call:
// a pooled instance of the same asset and logic class is taken, or a new one is built in the group;
// then OnInit (new instances only), OnShow and a ShowEntitySuccess event. A failed load, or a
// template that yields no entity logic, fires ShowEntityFailure instead.
//
// Hiding: the entity's attached children are hidden first, then it is detached from its parent,
// gets OnHide, is deactivated into its group's pool (OnRecycle) and a HideEntityComplete event
// follows. Hiding an entity that is still loading cancels it: no event follows.
//
// Attaching: the child's object moves under the parent's object (or a transform below it, by path)
// keeping its world position, so it follows the parent; OnAttached on the parent, OnAttachTo on the
// child. Detaching moves it back under its group: OnDetached on the parent, OnDetachFrom on the child.

#include <any>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Engine.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "framework/EntityGroup.h"
#include "framework/EntityLogic.h"
#include "framework/EventComponent.h"
#include "framework/ResourceComponent.h"

namespace fw {

class EntityComponent final : public eng::FrameService {
 public:
  static constexpr int kDefaultInstanceCapacity = 64;

  EntityComponent(eng::Scene& scene, EventComponent& events, ResourceComponent& resources);
  // Shuts down if that has not been done.
  ~EntityComponent() override;
  EntityComponent(const EntityComponent&) = delete;
  EntityComponent& operator=(const EntityComponent&) = delete;

  // The object every group sits under.
  eng::GameObject* Root() const { return root_.Get(); }

  // False (logged) for an empty or a taken name.
  bool AddEntityGroup(const std::string& name, int instanceCapacity = kDefaultInstanceCapacity);
  bool HasEntityGroup(std::string_view name) const { return GetEntityGroup(name) != nullptr; }
  EntityGroup* GetEntityGroup(std::string_view name) const;
  std::vector<EntityGroup*> GetAllEntityGroups() const;
  int EntityGroupCount() const { return static_cast<int>(groups_.size()); }

  // `logicClass` names the entity's logic class when the template carries none. Refused (false,
  // logged) for an empty asset name, an unknown group, or an id that is shown or loading.
  bool ShowEntity(int entityId, const std::string& logicClass, const std::string& assetName,
                  const std::string& groupName, int priority = 0, std::any userData = {});

  bool IsLoadingEntity(int entityId) const { return loading_.count(entityId) > 0; }
  std::vector<int> GetAllLoadingEntityIds() const;

  bool HasEntity(int entityId) const { return GetEntity(entityId) != nullptr; }
  bool HasEntity(std::string_view assetName) const { return GetEntity(assetName) != nullptr; }
  EntityLogic* GetEntity(int entityId) const;
  // The first shown entity of that asset, in showing order.
  EntityLogic* GetEntity(std::string_view assetName) const;
  std::vector<EntityLogic*> GetEntities(std::string_view assetName) const;
  // In showing order.
  std::vector<EntityLogic*> GetAllLoadedEntities() const;
  int EntityCount() const { return static_cast<int>(GetAllLoadedEntities().size()); }

  // Answers false (logged) for an id that is neither shown nor loading.
  bool HideEntity(int entityId, std::any userData = {});
  bool HideEntity(EntityLogic* entity, std::any userData = {});
  void HideAllLoadedEntities(std::any userData = {});
  void HideAllLoadingEntities();

  EntityLogic* GetParentEntity(int childEntityId) const;
  std::vector<EntityLogic*> GetChildEntities(int parentEntityId) const;
  // Both must be shown, and differ; a child attached elsewhere is detached first. `parentTransformPath`
  // ("a/b") finds a transform below the parent's object; empty means the object itself. False (logged)
  // when refused.
  bool AttachEntity(int childEntityId, int parentEntityId, const std::string& parentTransformPath = {},
                    std::any userData = {});
  bool AttachEntity(EntityLogic* child, EntityLogic* parent, const std::string& parentTransformPath = {},
                    std::any userData = {});
  // False for an entity that is not shown; true (and nothing happens) for one without a parent.
  bool DetachEntity(int childEntityId, std::any userData = {});
  bool DetachEntity(EntityLogic* child, std::any userData = {});
  void DetachChildEntities(int parentEntityId, std::any userData = {});

  // Hides every entity with isShutdown, cancels the loads and destroys the entity root. Later calls do nothing.
  void Shutdown();

  // Delivers the shows that are ready, then every shown entity's OnUpdate.
  void Tick(const eng::Time& time) override;
  std::string_view ServiceName() const override { return "Entity"; }

 private:
  struct Request {
    std::string assetName;
    std::string groupName;
    std::string logicClass;
    int priority = 0;
    std::any userData;
    std::uint64_t sequence = 0;
    std::int64_t askedAtTick = 0;  // delivered only by a later tick
    double askedAt = 0;            // real time, for the event's duration
    bool ready = false;            // the template is here
  };
  struct AssetLoad {
    int resourceSerial = 0;
  };

  void OnLoaded(const std::string& assetName, const AssetPtr& asset);
  void OnLoadFailed(const std::string& assetName, const std::string& message);
  void Fail(int entityId, const Request& request, const std::string& message);
  void Deliver(int entityId, Request request);
  // Builds the entity's object in its group and finds or makes its logic; null with `error` when it can not.
  EntityLogic* Build(const AssetPtr& asset, const Request& request, EntityGroup& group, std::string& error);
  EntityLogic* Reuse(const Request& request, EntityGroup& group);
  void Hide(EntityLogic& entity, bool isShutdown, const std::any& userData);
  void Recycle(EntityLogic& entity, EntityGroup* group);
  void Detach(EntityLogic& child, const std::any& userData);
  // Forgets entities whose objects were destroyed from outside.
  void Prune();
  template <class F>
  static void Call(EntityLogic& entity, F&& callback) {
    eng::Engine::Guard(entity.name(), std::forward<F>(callback));
  }

  eng::Scene& scene_;
  EventComponent& events_;
  ResourceComponent& resources_;
  eng::Ref<eng::GameObject> root_;
  std::vector<std::unique_ptr<EntityGroup>> groups_;
  std::map<int, Request> loading_;
  std::unordered_map<std::string, AssetPtr> templates_;
  std::unordered_map<std::string, AssetLoad> assetLoads_;  // templates on their way
  std::vector<eng::Ref<EntityLogic>> shown_;               // in showing order
  std::unordered_map<int, eng::Ref<EntityLogic>> byId_;
  std::uint64_t nextSequence_ = 0;
  std::int64_t ticks_ = 0;
  double now_ = 0;
  bool shutdown_ = false;
};

}  // namespace fw
