/*
 * Shows, updates, attaches and hides entities built from template assets. ShowEntity only files a
 * request in loading_; the template's arrival marks it ready, and a later Tick hands it to
 * Deliver, which reuses a pooled entity or builds one. A shown entity is listed in shown_, byId_
 * and its group, and Hide takes it out of these before Recycle pools or destroys it. Entity
 * callbacks may hide or destroy entities, so the code holds Refs across them and tests these
 * afterwards. Tick has to run each frame for requests to be delivered at all.
 */
#include "framework/EntityComponent.h"

#include <algorithm>

#include "engine/ClassRegistry.h"
#include "engine/Format.h"
#include "engine/Log.h"
#include "engine/Template.h"
#include "framework/EntityEvents.h"

namespace fw {

EntityComponent::EntityComponent(eng::Scene& scene, EventComponent& events, ResourceComponent& resources)
    : scene_(scene), events_(events), resources_(resources) {
  root_ = scene_.CreateObject("Entity Instances");
}

EntityComponent::~EntityComponent() { Shutdown(); }

bool EntityComponent::AddEntityGroup(const std::string& name, int instanceCapacity) {
  if (name.empty()) {
    eng::log::Warning("An entity group needs a name.");
    return false;
  }
  if (HasEntityGroup(name)) {
    eng::log::Warning("Entity group '{0}' already exists.", name);
    return false;
  }
  if (!root_ || shutdown_) {
    eng::log::Warning("Entity group '{0}' can not be added: the entity root is gone.", name);
    return false;
  }
  eng::GameObject* object = scene_.CreateObject(eng::Format("Entity Group - {0}", name), root_.Get());
  if (!object) return false;
  // A negative capacity becomes 0, with which Recycle destroys hidden entities instead of pooling
  // them.
  groups_.push_back(std::make_unique<EntityGroup>(name, std::max(instanceCapacity, 0), object));
  return true;
}

EntityGroup* EntityComponent::GetEntityGroup(std::string_view name) const {
  for (const auto& group : groups_)
    if (group->Name() == name) return group.get();
  return nullptr;
}

std::vector<EntityGroup*> EntityComponent::GetAllEntityGroups() const {
  std::vector<EntityGroup*> out;
  for (const auto& group : groups_) out.push_back(group.get());
  return out;
}

// True means that the request was accepted; whether the entity appears is told later by a success
// or failure event. The checks come before anything is stored, so a refused call leaves no trace.
// An id counts as taken from the request on, not just from the moment the entity is shown.
bool EntityComponent::ShowEntity(int entityId, const std::string& logicClass, const std::string& assetName,
                                 const std::string& groupName, int priority, std::any userData) {
  if (shutdown_) {
    eng::log::Warning("Entity '{0}' is not shown: the entity manager has shut down.", assetName);
    return false;
  }
  if (assetName.empty()) {
    eng::log::Warning("An entity needs an asset name.");
    return false;
  }
  if (!HasEntityGroup(groupName)) {
    eng::log::Warning("Entity '{0}' is not shown: there is no entity group '{1}'.", assetName, groupName);
    return false;
  }
  if (HasEntity(entityId) || IsLoadingEntity(entityId)) {
    eng::log::Warning("Entity id '{0}' is already shown or loading; '{1}' is not shown.", entityId, assetName);
    return false;
  }
  Request& request = loading_[entityId];
  request.assetName = assetName;
  request.groupName = groupName;
  request.logicClass = logicClass;
  request.priority = priority;
  request.userData = std::move(userData);
  // The sequence keeps the order of asking and tells this request from a later one that uses the
  // same id after a cancel.
  request.sequence = nextSequence_++;
  request.askedAtTick = ticks_;
  request.askedAt = now_;
  // With the template at hand no load is needed, but the request still waits for Tick, so
  // callbacks do not run inside ShowEntity.
  request.ready = templates_.count(assetName) > 0;
  if (!request.ready && !assetLoads_.count(assetName)) {
    // One load per asset, however many entities wait for it.
    LoadAssetCallbacks callbacks;
    callbacks.success = [this, assetName](const std::string&, const AssetPtr& asset, float, void*) {
      OnLoaded(assetName, asset);
    };
    callbacks.failure = [this, assetName](const std::string&, LoadResourceStatus, const std::string& message, void*) {
      OnLoadFailed(assetName, message);
    };
    // The serial lets Shutdown cancel the load. The priority of the request that started the load
    // holds for those that join it.
    assetLoads_[assetName].resourceSerial = resources_.LoadAsset(assetName, priority, std::move(callbacks));
  }
  return true;
}

std::vector<int> EntityComponent::GetAllLoadingEntityIds() const {
  std::vector<int> out;
  for (const auto& entry : loading_) out.push_back(entry.first);
  return out;
}

void EntityComponent::OnLoaded(const std::string& assetName, const AssetPtr& asset) {
  // Forgotten first, so that a later show can start a new load if this asset turns out to be
  // unusable.
  assetLoads_.erase(assetName);
  if (!asset || !asset->JsonShared()) {
    OnLoadFailed(assetName, "the asset is not a template");
    return;
  }
  // Kept even when the requests for it were cancelled meanwhile, so that the next show of this
  // asset is ready at once.
  templates_[assetName] = asset;
  for (auto& [id, request] : loading_)
    if (request.assetName == assetName) request.ready = true;
}

void EntityComponent::OnLoadFailed(const std::string& assetName, const std::string& message) {
  assetLoads_.erase(assetName);
  // The failed requests leave loading_ before the first event is fired. Their ids are free by
  // then, and nothing that reacts to a failure can disturb the walk over loading_.
  std::vector<std::pair<int, Request>> failed;
  for (auto it = loading_.begin(); it != loading_.end();) {
    if (it->second.assetName == assetName && !it->second.ready) {
      failed.emplace_back(it->first, std::move(it->second));
      it = loading_.erase(it);
    } else {
      ++it;
    }
  }
  // Failures are reported in the order the entities were asked for, not in the order of their ids.
  std::sort(failed.begin(), failed.end(),
            [](const auto& a, const auto& b) { return a.second.sequence < b.second.sequence; });
  for (const auto& [id, request] : failed) Fail(id, request, message);
}

// Expects a request that is already out of loading_, as both OnLoadFailed and Deliver hand it
// over.
void EntityComponent::Fail(int entityId, const Request& request, const std::string& message) {
  eng::log::Warning("Entity {0} ('{1}') can not be shown: {2}", entityId, request.assetName, message);
  auto args = ReferencePool::Acquire<ShowEntityFailureEventArgs>();
  args->EntityId = entityId;
  args->EntityLogicClass = request.logicClass;
  args->EntityAssetName = request.assetName;
  args->EntityGroupName = request.groupName;
  args->ErrorMessage = message;
  args->UserData = request.userData;
  events_.Fire(this, std::move(args));
}

// Builds the object under its group and finds its logic: a component from the template wins, and
// the class name is used only when there is none. On failure it fills error, answers null and
// leaves no object behind.
EntityLogic* EntityComponent::Build(const AssetPtr& asset, const Request& request, EntityGroup& group,
                                    std::string& error) {
  if (!asset || !asset->JsonShared()) {
    error = "the asset is not a template";
    return nullptr;
  }
  eng::GameObject* object = eng::Instantiate(scene_, asset->JsonShared(), group.Object());
  if (!object) {
    error = "the template does not build an object";
    return nullptr;
  }
  EntityLogic* logic = object->GetComponent<EntityLogic>();
  if (!logic && !request.logicClass.empty()) {
    std::unique_ptr<eng::Component> made = eng::ClassRegistry<eng::Component>::Create(request.logicClass);
    // The cast is tested before ownership moves to the object. A component of another kind is
    // freed with made, and logic stays null for the error below.
    if (dynamic_cast<EntityLogic*>(made.get()))
      logic = static_cast<EntityLogic*>(object->AddComponent(std::move(made)));
  }
  if (!logic) {
    error = request.logicClass.empty() ? std::string("the template has no entity logic and no logic class was given")
                                       : eng::Format("'{0}' is not an entity logic class", request.logicClass);
    scene_.DestroyImmediate(object);
    return nullptr;
  }
  return logic;
}

EntityLogic* EntityComponent::Reuse(const Request& request, EntityGroup& group) {
  // Dead entries are dropped first, so Get in the loop below gives a live entity.
  std::erase_if(group.pool_, [](const auto& r) { return !r; });
  for (auto it = group.pool_.begin(); it != group.pool_.end(); ++it) {
    EntityLogic* entity = it->Get();
    // One made from a class name serves only shows that name the same class.
    if (entity->assetName_ != request.assetName || entity->logicClass_ != request.logicClass) continue;
    // The iterator is invalid after the erase, which is harmless because the loop is left right
    // here.
    group.pool_.erase(it);
    entity->gameObject()->SetActive(true);
    return entity;
  }
  return nullptr;
}

// Turns a ready request into a shown entity: pooled if one fits, otherwise built. OnInit runs once
// for a built instance, OnShow at each show, and the success event comes last.
void EntityComponent::Deliver(int entityId, Request request) {
  EntityGroup* group = GetEntityGroup(request.groupName);
  if (!group || !group->Object()) {
    Fail(entityId, request, "its group is gone");
    return;
  }
  std::string error;
  EntityLogic* entity = Reuse(request, *group);
  const bool reused = entity != nullptr;
  if (!entity) entity = Build(templates_[request.assetName], request, *group, error);
  if (!entity) {
    Fail(entityId, request, error);
    return;
  }
  // The identity and the three lists are complete before the first callback, so OnInit and OnShow
  // can already look up or hide the entity by its id.
  entity->id_ = entityId;
  entity->assetName_ = request.assetName;
  entity->logicClass_ = request.logicClass;
  entity->group_ = group;
  entity->available_ = true;
  const eng::Ref<EntityLogic> ref(entity);
  group->entities_.push_back(ref);
  shown_.push_back(ref);
  byId_[entityId] = ref;

  // The entity may hide itself in any callback; each step checks that it is still the one shown.
  auto stillShown = [&] { return ref && entity->available_ && entity->id_ == entityId; };
  if (!reused) {
    Call(*entity, [&] { entity->OnInit(request.userData); });
    if (!stillShown()) return;
  }
  Call(*entity, [&] { entity->OnShow(request.userData); });
  if (!stillShown()) return;

  auto args = ReferencePool::Acquire<ShowEntitySuccessEventArgs>();
  args->EntityId = entityId;
  args->EntityLogicClass = request.logicClass;
  args->Entity = ref;
  // Both times come from the clock that Tick stores. A show asked after a tick at 10.0 and
  // delivered in the tick at 10.5 has a duration of 0.5.
  args->Duration = static_cast<float>(now_ - request.askedAt);
  args->UserData = std::move(request.userData);
  events_.Fire(this, std::move(args));
}

// An entry in byId_ can outlast its entity until Prune runs, so the entity must be alive, shown
// and still carry this id to be answered.
EntityLogic* EntityComponent::GetEntity(int entityId) const {
  auto it = byId_.find(entityId);
  if (it == byId_.end()) return nullptr;
  EntityLogic* entity = it->second.Get();
  return entity && entity->available_ && entity->id_ == entityId ? entity : nullptr;
}

// With several shown entities of one asset, the one shown longest ago is answered, since shown_
// grows at its end.
EntityLogic* EntityComponent::GetEntity(std::string_view assetName) const {
  for (const auto& ref : shown_)
    if (ref && ref->available_ && ref->assetName_ == assetName) return ref.Get();
  return nullptr;
}

std::vector<EntityLogic*> EntityComponent::GetEntities(std::string_view assetName) const {
  std::vector<EntityLogic*> out;
  for (const auto& ref : shown_)
    if (ref && ref->available_ && ref->assetName_ == assetName) out.push_back(ref.Get());
  return out;
}

std::vector<EntityLogic*> EntityComponent::GetAllLoadedEntities() const {
  std::vector<EntityLogic*> out;
  for (const auto& ref : shown_)
    if (ref && ref->available_) out.push_back(ref.Get());
  return out;
}

// Cancelling a request that is still loading fires no event; HideEntityComplete is for entities
// that were shown.
bool EntityComponent::HideEntity(int entityId, std::any userData) {
  if (loading_.erase(entityId) > 0) return true;  // its template may still arrive; it is kept for later shows
  if (EntityLogic* entity = GetEntity(entityId)) {
    Hide(*entity, false, userData);
    return true;
  }
  eng::log::Warning("Entity {0} is neither shown nor loading.", entityId);
  return false;
}

bool EntityComponent::HideEntity(EntityLogic* entity, std::any userData) {
  if (!entity || !entity->available_) {
    eng::log::Warning("Can not hide an entity that is not shown.");
    return false;
  }
  Hide(*entity, false, userData);
  return true;
}

void EntityComponent::HideAllLoadedEntities(std::any userData) {
  // A copy, because Hide removes entries from shown_. The latest shown go first, and an entity
  // already hidden along with its parent fails the available_ test.
  std::vector<eng::Ref<EntityLogic>> entities = shown_;
  for (auto it = entities.rbegin(); it != entities.rend(); ++it)
    if (EntityLogic* entity = it->Get(); entity && entity->available_) Hide(*entity, false, userData);
}

// The loads themselves go on, and their templates are kept when they arrive.
void EntityComponent::HideAllLoadingEntities() { loading_.clear(); }

// Hides children first, then detaches the entity, takes it off the lists, calls OnHide, and pools
// or destroys it. The callbacks on the way may destroy the entity, hence the repeated tests of
// ref.
void EntityComponent::Hide(EntityLogic& entity, bool isShutdown, const std::any& userData) {
  if (!entity.available_) return;
  const eng::Ref<EntityLogic> ref(&entity);
  // Attached children go first; each one's hide detaches it from this entity.
  while (!entity.children_.empty()) {
    const eng::Ref<EntityLogic> child = entity.children_.front();
    if (child && child->available_) Hide(*child, isShutdown, userData);
    if (!ref) return;
    // A child that was dead or already hidden is still at the front here. Removing it shortens the
    // list on each pass, without which the loop would not end.
    if (!entity.children_.empty() && entity.children_.front() == child)
      entity.children_.erase(entity.children_.begin());
  }
  if (entity.parent_) Detach(entity, userData);
  if (!ref || !entity.available_) return;

  // Copied because Recycle may destroy the entity before the event is filled in.
  const int entityId = entity.id_;
  const std::string assetName = entity.assetName_;
  EntityGroup* group = entity.group_;
  // Cleared before OnHide, so that hiding the same entity again from inside the callback does
  // nothing more.
  entity.available_ = false;
  std::erase_if(shown_, [&](const auto& r) { return !r || r == &entity; });
  if (group) std::erase_if(group->entities_, [&](const auto& r) { return !r || r == &entity; });
  // The entry is erased only if it still points to this entity, so another one under the same id
  // keeps its place.
  if (auto it = byId_.find(entityId); it != byId_.end() && it->second == &entity) byId_.erase(it);
  Call(entity, [&] { entity.OnHide(isShutdown, userData); });
  if (!ref) return;
  // Cleared after OnHide, which can therefore still see the group.
  entity.group_ = nullptr;
  if (isShutdown) {
    scene_.Destroy(entity.gameObject());
    return;  // nobody is left to hear it
  }
  Recycle(entity, group);
  auto args = ReferencePool::Acquire<HideEntityCompleteEventArgs>();
  args->EntityId = entityId;
  args->EntityAssetName = assetName;
  args->EntityGroupName = group ? group->Name() : std::string();
  args->UserData = userData;
  events_.Fire(this, std::move(args));
}

// Pools the entity while its group has room. With a capacity of 2 and two instances pooled, a
// third is destroyed, and OnRecycle is called only for an entity that was pooled.
void EntityComponent::Recycle(EntityLogic& entity, EntityGroup* group) {
  eng::GameObject* object = entity.gameObject();
  if (!group || !group->Object() || group->PooledInstanceCount() >= group->instanceCapacity_) {
    scene_.Destroy(object);
    return;
  }
  object->SetActive(false);
  if (object->transform()->parent() != group->Object()->transform())
    object->transform()->SetParent(group->Object()->transform(), false);
  const eng::Ref<EntityLogic> ref(&entity);
  group->pool_.push_back(ref);
  Call(entity, [&] { entity.OnRecycle(); });
}

EntityLogic* EntityComponent::GetParentEntity(int childEntityId) const {
  EntityLogic* child = GetEntity(childEntityId);
  return child ? child->ParentEntity() : nullptr;
}

std::vector<EntityLogic*> EntityComponent::GetChildEntities(int parentEntityId) const {
  EntityLogic* parent = GetEntity(parentEntityId);
  return parent ? parent->ChildEntities() : std::vector<EntityLogic*>();
}

bool EntityComponent::AttachEntity(int childEntityId, int parentEntityId, const std::string& parentTransformPath,
                                   std::any userData) {
  EntityLogic* child = GetEntity(childEntityId);
  EntityLogic* parent = GetEntity(parentEntityId);
  if (!child || !parent) {
    eng::log::Warning("Entity {0} can not be attached to entity {1}: both must be shown.", childEntityId,
                      parentEntityId);
    return false;
  }
  return AttachEntity(child, parent, parentTransformPath, std::move(userData));
}

bool EntityComponent::AttachEntity(EntityLogic* child, EntityLogic* parent, const std::string& parentTransformPath,
                                   std::any userData) {
  if (!child || !parent || !child->available_ || !parent->available_) {
    eng::log::Warning("Only shown entities can be attached.");
    return false;
  }
  // Walks up from the new parent. If B is attached to A, attaching A to B visits B, then A, and is
  // refused; a ring would make this very walk endless.
  for (EntityLogic* p = parent; p; p = p->ParentEntity()) {
    if (p == child) {
      eng::log::Warning("Entity {0} can not be attached to itself or to an entity attached to it.", child->id_);
      return false;
    }
  }
  eng::Transform* target =
      parentTransformPath.empty() ? parent->transform() : parent->transform()->Find(parentTransformPath);
  if (!target) {
    eng::log::Warning("Entity {0} has no transform '{1}' to attach entity {2} to.", parent->id_, parentTransformPath,
                      child->id_);
    return false;
  }
  // Detaching from the old parent runs callbacks that may hide or destroy any of the three, so
  // they are held as Refs and tested again before linking.
  const eng::Ref<EntityLogic> childRef(child);
  const eng::Ref<EntityLogic> parentRef(parent);
  const eng::Ref<eng::Transform> targetRef(target);
  if (child->parent_) Detach(*child, userData);
  if (!childRef || !parentRef || !targetRef || !child->available_ || !parent->available_) return false;
  // parent_ and children_ are two ends of one link and change together; Hide and Detach rely on
  // both.
  child->parent_ = parentRef;
  parent->children_.push_back(childRef);
  child->transform()->SetParent(target, true);
  Call(*parent, [&] { parent->OnAttached(*child, *target, userData); });
  // OnAttached may have undone the attachment already, in which case the child is not told of it.
  if (childRef && parentRef && targetRef && child->parent_ == parentRef)
    Call(*child, [&] { child->OnAttachTo(*parent, *target, userData); });
  return true;
}

bool EntityComponent::DetachEntity(int childEntityId, std::any userData) {
  EntityLogic* child = GetEntity(childEntityId);
  if (!child) {
    eng::log::Warning("Entity {0} is not shown and can not be detached.", childEntityId);
    return false;
  }
  return DetachEntity(child, std::move(userData));
}

bool EntityComponent::DetachEntity(EntityLogic* child, std::any userData) {
  if (!child || !child->available_) {
    eng::log::Warning("Only shown entities can be detached.");
    return false;
  }
  // An entity without a parent counts as detached: the answer is true and no callback runs.
  if (child->parent_) Detach(*child, userData);
  return true;
}

void EntityComponent::DetachChildEntities(int parentEntityId, std::any userData) {
  // GetChildEntities answers a list of its own, so Detach can remove entries from the parent's
  // children_ during the loop.
  for (EntityLogic* child : GetChildEntities(parentEntityId))
    if (child->available_) Detach(*child, userData);
}

void EntityComponent::Detach(EntityLogic& child, const std::any& userData) {
  EntityLogic* parent = child.parent_.Get();
  const eng::Ref<EntityLogic> childRef(&child);
  const eng::Ref<EntityLogic> parentRef(parent);
  // The link is cut on both sides before the callbacks, so they find the two already apart. The
  // parent hears first, then the child; if the parent is dead, neither is called.
  child.parent_ = nullptr;
  if (parent) std::erase_if(parent->children_, [&](const auto& r) { return !r || r == &child; });
  // Back under its group, where it was before it was attached.
  if (child.group_ && child.group_->Object()) child.transform()->SetParent(child.group_->Object()->transform(), true);
  if (!parent) return;
  Call(*parent, [&] { parent->OnDetached(child, userData); });
  if (childRef && parentRef) Call(child, [&] { child.OnDetachFrom(*parent, userData); });
}

// Clears out entities that were destroyed without passing through Hide. They get no OnHide and no
// event.
void EntityComponent::Prune() {
  std::erase_if(shown_, [](const auto& r) { return !r || !r->available_; });
  std::erase_if(byId_, [](const auto& entry) { return !entry.second || !entry.second->available_; });
  for (const auto& group : groups_) std::erase_if(group->entities_, [](const auto& r) { return !r || !r->available_; });
}

// Sets the clock, prunes, delivers ready requests and then updates the shown entities, so one
// delivered in this tick also gets its first OnUpdate in it.
void EntityComponent::Tick(const eng::Time& time) {
  now_ = time.realtimeSinceStartup;
  Prune();
  // A request waits until a tick after the one it was stamped with. One made in a callback while
  // ticks_ is 5 is delivered at 6 at the earliest; one made between ticks when ticks_ is 6 is
  // passed over at 6 and taken at 7.
  std::vector<std::pair<std::uint64_t, int>> ready;
  for (const auto& [id, request] : loading_)
    if (request.ready && request.askedAtTick < ticks_) ready.emplace_back(request.sequence, id);
  std::sort(ready.begin(), ready.end());
  for (const auto& [sequence, id] : ready) {
    // An earlier delivery's callbacks may have hidden (cancelled) this one, or replaced it.
    auto it = loading_.find(id);
    if (it == loading_.end() || it->second.sequence != sequence) continue;
    // Moved out and erased before delivery, so the id is not loading and shown at once, and no
    // iterator is held while callbacks change loading_.
    Request request = std::move(it->second);
    loading_.erase(it);
    Deliver(id, std::move(request));
  }
  // A copy, because OnUpdate may show or hide entities; those hidden by an earlier update are
  // skipped.
  const std::vector<eng::Ref<EntityLogic>> running = shown_;
  for (const auto& ref : running) {
    EntityLogic* entity = ref.Get();
    if (!entity || !entity->available_) continue;
    Call(*entity, [&] { entity->OnUpdate(time.deltaTime, time.unscaledDeltaTime); });
  }
  // Raised last, so that requests made in this tick's callbacks can be delivered in the next one.
  ++ticks_;
}

void EntityComponent::Shutdown() {
  if (shutdown_) return;
  // Set before anything else, so that OnHide callbacks below can not show new entities or add
  // groups. It also makes the destructor's call do nothing after an explicit Shutdown.
  shutdown_ = true;
  // The load callbacks hold this component, so pending loads are cancelled before its maps are
  // emptied.
  for (const auto& [asset, load] : assetLoads_) resources_.CancelLoad(load.resourceSerial);
  assetLoads_.clear();
  loading_.clear();
  std::vector<eng::Ref<EntityLogic>> entities = shown_;
  for (auto it = entities.rbegin(); it != entities.rend(); ++it)
    if (EntityLogic* entity = it->Get(); entity && entity->available_) Hide(*entity, true, {});
  shown_.clear();
  byId_.clear();
  groups_.clear();
  templates_.clear();
  // The root goes last, after the entities had their OnHide; the group objects were created
  // beneath it.
  if (eng::GameObject* root = root_.Get()) scene_.DestroyImmediate(root);
}

}  // namespace fw
