/*
 * Keeps the object tree and its components consistent: construction, teardown, activation and
 * lookups. Whether an object runs depends on its own flag and on its parents' flags, so the state
 * is worked out by climbing the tree instead of being stored. Changing the flag or adding a
 * component ends in Sync on the components concerned, which brings them in line with the new
 * state.
 */
#include "engine/GameObject.h"

#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Ref.h"
#include "engine/Scene.h"

namespace eng {

// The transform is placed directly because AddComponent refuses transforms. It must stay at index
// 0, since SyncTree skips that slot.
GameObject::GameObject(Scene& scene, std::string name, bool rect) : scene_(&scene), name_(std::move(name)) {
  std::unique_ptr<Transform> t;
  if (rect)
    t = std::make_unique<RectTransform>();
  else
    t = std::make_unique<Transform>();
  transform_ = t.get();
  t->gameObject_ = this;
  components_.push_back(std::move(t));
}

GameObject::~GameObject() {
  // Children first, then components from the last to the transform, so nothing outlives what it sits on.
  children_.clear();
  while (!components_.empty()) components_.pop_back();
}

RectTransform* GameObject::rectTransform() const { return dynamic_cast<RectTransform*>(transform_); }

bool GameObject::activeInHierarchy() const {
  for (const GameObject* g = this; g; g = g->parent_)
    if (!g->activeSelf_) return false;
  return true;
}

bool GameObject::Live() const {
  for (const GameObject* g = this; g; g = g->parent_)
    if (!g->activeSelf_ || g->destroyMarked_) return false;
  return true;
}

bool GameObject::Destroying() const {
  for (const GameObject* g = this; g; g = g->parent_)
    if (g->destroyMarked_) return true;
  return false;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  SyncTree();
}

// This object is collected even when it has just become inactive, as its components have to stop.
// A component destroyed by an earlier callback is skipped through its Ref.
void GameObject::SyncTree() {
  // Collected first: callbacks may change the tree while the notifications run.
  std::vector<Ref<Component>> list;
  std::function<void(const GameObject*)> collect = [&](const GameObject* g) {
    for (size_t i = 1; i < g->components_.size(); ++i) list.emplace_back(g->components_[i].get());
    // Children inactive by themselves have nothing running and nothing to start.
    for (const auto& child : g->children_)
      if (child->activeSelf_) collect(child.get());
  };
  collect(this);
  for (const auto& ref : list)
    if (Component* c = ref.Get()) c->Sync();
}

// Ownership passes in even on refusal, so a rejected component is destroyed. Sync comes last
// because it needs the owner set and the component in the list.
Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
  if (!component) return nullptr;
  if (dynamic_cast<Transform*>(component.get())) {
    log::Error("'{0}' already has a transform; another one can not be added.", name_);
    return nullptr;
  }
  Component* c = component.get();
  c->gameObject_ = this;
  components_.push_back(std::move(component));
  c->Sync();
  return c;
}

bool GameObject::WalkDown(bool includeInactive, const std::function<bool(Component*)>& visit) const {
  // The parents are checked once here; further down, each child's own flag is enough.
  if (!includeInactive && !activeInHierarchy()) return true;
  std::function<bool(const GameObject*)> walk = [&](const GameObject* g) {
    for (const auto& c : g->components_)
      if (!visit(c.get())) return false;
    for (const auto& child : g->children_)
      if ((includeInactive || child->activeSelf_) && !walk(child.get())) return false;
    return true;
  };
  return walk(this);
}

void GameObject::WalkUp(bool includeInactive, const std::function<bool(Component*)>& visit) const {
  for (const GameObject* g = this; g; g = g->parent_) {
    // Skips instead of stopping, because an inactive object can still have an active parent.
    if (!includeInactive && !g->activeInHierarchy()) continue;
    for (const auto& c : g->components_)
      if (!visit(c.get())) return;
  }
}

std::vector<std::unique_ptr<GameObject>>& GameObject::Siblings() const {
  return parent_ ? parent_->children_ : scene_->roots_;
}

}  // namespace eng
