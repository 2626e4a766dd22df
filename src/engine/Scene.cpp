/*
 * Owns the tree of objects through its roots, finds objects in it, and runs the per-frame
 * callbacks. Update and LateUpdate each walk a list of Refs gathered beforehand, so callbacks may
 * change the tree meanwhile. Destruction has two steps: Destroy marks the target and queues it,
 * and EndOfFrame passes the queue to TakeApart, which runs the last callbacks and frees it.
 * DestroyImmediate and Clear go to TakeApart directly, unless callbackDepth_ shows that a callback
 * is running.
 */
#include "engine/Scene.h"

#include <algorithm>
#include <functional>

#include "engine/Log.h"

namespace eng {

Scene::~Scene() { Clear(); }

GameObject* Scene::CreateObject(std::string name, GameObject* parent, bool rect) {
  if (parent && parent->scene_ != this) {
    log::Error("Can not create '{0}' under '{1}' of another scene.", name, parent->name());
    return nullptr;
  }
  std::unique_ptr<GameObject> owned(new GameObject(*this, std::move(name), rect));
  GameObject* object = owned.get();
  // The parent is set before Siblings() is asked, since the list that is to own the object depends
  // on it.
  object->parent_ = parent;
  object->Siblings().push_back(std::move(owned));
  return object;
}

GameObject* Scene::GetRoot(int index) const {
  if (index < 0 || index >= rootCount()) return nullptr;
  return roots_[static_cast<size_t>(index)].get();
}

// An inactive or marked object hides its whole subtree, because the search returns before it looks
// at the children.
GameObject* Scene::Find(std::string_view name) const {
  std::function<GameObject*(GameObject*)> search = [&](GameObject* g) -> GameObject* {
    if (!g->activeSelf_ || g->destroyMarked_) return nullptr;
    if (g->name_ == name) return g;
    for (const auto& child : g->children_)
      if (GameObject* found = search(child.get())) return found;
    return nullptr;
  };
  for (const auto& root : roots_)
    if (GameObject* found = search(root.get())) return found;
  return nullptr;
}

// For "/A/B/C" the leading slash is dropped, "A" picks the root and "B/C" goes to Transform::Find.
// The first root with the name decides the result; a later root of the same name is not tried.
GameObject* Scene::FindByPath(std::string_view path) const {
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  const size_t slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  for (const auto& root : roots_) {
    if (root->name_ != rootName) continue;
    if (slash == std::string_view::npos) return root.get();
    Transform* t = root->transform_->Find(path.substr(slash + 1));
    return t ? t->gameObject() : nullptr;
  }
  return nullptr;
}

void Scene::Destroy(GameObject* object) {
  if (!object || object->destroyMarked_) return;
  if (object->scene_ != this) {
    log::Error("'{0}' belongs to another scene and is not destroyed.", object->name());
    return;
  }
  // The mark also keeps a second Destroy from queueing the object again. Children need no mark of
  // their own, since Find and CollectRunning stop at the marked parent.
  object->destroyMarked_ = true;
  pendingDestroy_.emplace_back(object);
}

void Scene::Destroy(Component* component) {
  if (!component || component->destroyMarked_ || !component->gameObject_) return;
  if (dynamic_cast<Transform*>(component)) {
    log::Error("The transform of '{0}' can not be destroyed; destroy the object instead.", component->name());
    return;
  }
  if (&component->gameObject_->scene() != this) {
    log::Error("A component of '{0}' belongs to another scene and is not destroyed.", component->name());
    return;
  }
  component->destroyMarked_ = true;
  pendingDestroy_.emplace_back(component);
}

// An object that Destroy has already marked is still taken apart at once; its queued Ref then
// reads null and EndOfFrame passes over it.
void Scene::DestroyImmediate(GameObject* object) {
  if (!object) return;
  if (callbackDepth_ > 0) {
    log::Warning("'{0}' is destroyed inside a callback; it goes at the end of the frame.", object->name());
    Destroy(object);
    return;
  }
  if (object->scene_ != this) {
    log::Error("'{0}' belongs to another scene and is not destroyed.", object->name());
    return;
  }
  TakeApart(object);
}

void Scene::DestroyImmediate(Component* component) {
  if (!component || !component->gameObject_) return;
  if (callbackDepth_ > 0 || dynamic_cast<Transform*>(component) || &component->gameObject_->scene() != this) {
    Destroy(component);  // deferred, or refused with its log line
    return;
  }
  TakeApart(component);
}

// Inside a callback the roots are only marked and queued, so they are still there when this
// returns.
void Scene::Clear() {
  if (callbackDepth_ > 0) {
    for (const auto& root : roots_) Destroy(root.get());
    return;
  }
  // Callbacks of the dying may create new roots; those go too.
  while (!roots_.empty()) TakeApart(roots_.front().get());
  pendingDestroy_.clear();
}

// Works in three rounds over the whole subtree: every OnDisable, then every OnDestroy, then the
// freeing. An OnDestroy can therefore still reach the other components of the subtree. The list
// holds Refs, so a component that goes away during a callback is skipped.
void Scene::TakeApart(GameObject* object) {
  object->destroyMarked_ = true;
  std::vector<Ref<Component>> list;
  std::function<void(const GameObject*)> collect = [&](const GameObject* g) {
    // Index 0 is the transform, which has no callbacks.
    for (size_t i = 1; i < g->components_.size(); ++i) list.emplace_back(g->components_[i].get());
    for (const auto& child : g->children_) collect(child.get());
  };
  collect(object);
  // The mark stops them all: Sync delivers the OnDisables.
  for (const auto& ref : list)
    if (Component* c = ref.Get()) c->Sync();
  // A component that never woke gets no OnDestroy.
  for (const auto& ref : list)
    if (Component* c = ref.Get(); c && c->awake_) c->Call([c] { c->OnDestroy(); });
  // Looked up after the callbacks, which may have moved the object to another parent. Erasing the
  // owning pointer frees the object and its children.
  auto& siblings = object->Siblings();
  auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& g) { return g.get() == object; });
  if (it != siblings.end()) siblings.erase(it);
}

// The same order for a single component: OnDisable through Sync, OnDestroy if it was awake, then
// erased from its object, which frees it.
void Scene::TakeApart(Component* component) {
  component->destroyMarked_ = true;
  component->Sync();
  if (component->awake_) component->Call([component] { component->OnDestroy(); });
  auto& list = component->gameObject_->components_;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == component; });
  if (it != list.end()) list.erase(it);
}

// Tests only the objects. Disabled or marked components are listed too, so the passes ask each
// component's Running() before calling it.
void Scene::CollectRunning(const GameObject& g, std::vector<Ref<Component>>& list) {
  if (!g.activeSelf_ || g.destroyMarked_) return;
  for (size_t i = 1; i < g.components_.size(); ++i) list.emplace_back(g.components_[i].get());
  for (const auto& child : g.children_) CollectRunning(*child, list);
}

std::vector<Ref<Component>> Scene::Running() const {
  std::vector<Ref<Component>> list;
  // Twice a frame over every object: start at last time's size instead of growing step by step.
  list.reserve(runningHint_);
  for (const auto& root : roots_) CollectRunning(*root, list);
  runningHint_ = list.size();
  return list;
}

void Scene::Update(const Time& time) {
  for (const auto& ref : Running()) {
    Component* c = ref.Get();
    if (!c || !c->Running()) continue;
    if (!c->started_) {
      c->started_ = true;
      c->Call([c] { c->Start(); });
      // Start may have disabled or destroyed the component, so it is asked again before its first
      // Update.
      if (!c->Running()) continue;
    }
    c->Call([c, &time] { c->Update(time); });
  }
}

// A component added during Update can already be in this list, but it has not started; it is
// skipped until the next Update has called its Start.
void Scene::LateUpdate(const Time& time) {
  for (const auto& ref : Running()) {
    Component* c = ref.Get();
    if (c && c->started_ && c->Running()) c->Call([c, &time] { c->LateUpdate(time); });
  }
}

void Scene::EndOfFrame() {
  // Taking apart may destroy more; those are handled in the same pass.
  for (size_t i = 0; i < pendingDestroy_.size(); ++i) {
    // Read by index because TakeApart may append to the queue, which would invalidate iterators. A
    // target already freed with its parent reads null, fails both casts and is skipped.
    Object* target = pendingDestroy_[i].Get();
    if (auto* object = dynamic_cast<GameObject*>(target))
      TakeApart(object);
    else if (auto* component = dynamic_cast<Component*>(target))
      TakeApart(component);
  }
  pendingDestroy_.clear();
}

}  // namespace eng
