#pragma once
// A scene object: name, tag, layer, an active flag, and components, the first of which is always
// its Transform (a RectTransform for UI objects). An object owns its components and its children;
// the scene owns the roots. Objects are made by Scene::CreateObject or from templates.

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Transform.h"

namespace eng {

class Scene;
class RectTransform;

class GameObject final : public Object {
 public:
  ~GameObject() override;

  const std::string& name() const override { return name_; }
  void set_name(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void set_tag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void set_layer(int layer) { layer_ = layer; }
  // A root that stays when the scene it was loaded with is unloaded.
  bool keepAcrossSceneLoads() const { return keepAcrossSceneLoads_; }
  void set_keepAcrossSceneLoads(bool keep) { keepAcrossSceneLoads_ = keep; }

  bool activeSelf() const { return activeSelf_; }
  // This object and all its parents are active.
  bool activeInHierarchy() const;
  // Sends OnEnable / OnDisable (and first Awakes) down the tree as components start or stop running.
  void SetActive(bool active);

  Transform* transform() const { return transform_; }
  // Null for world objects.
  RectTransform* rectTransform() const;
  Scene& scene() const { return *scene_; }

  // Awake and OnEnable run at once when the object is active in the hierarchy.
  template <class T, class... A>
  T* AddComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T> && !std::is_base_of_v<Transform, T>,
                  "an object has exactly one transform, made with it");
    return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<A>(args)...)));
  }
  // Takes a component made elsewhere (the class registry); answers it, or null for a null or a transform.
  Component* AddComponent(std::unique_ptr<Component> component);

  // Lookups ignore whether components are enabled. Those "in children" start with this object and go
  // depth first; without includeInactive they skip inactive objects.
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* found = dynamic_cast<T*>(c.get())) return found;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* found = dynamic_cast<T*>(c.get())) out.push_back(found);
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    T* out = nullptr;
    WalkDown(includeInactive, [&](Component* c) { return !(out = dynamic_cast<T*>(c)); });
    return out;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    WalkDown(includeInactive, [&](Component* c) {
      if (auto* found = dynamic_cast<T*>(c)) out.push_back(found);
      return true;
    });
    return out;
  }
  // This object, then its parents.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const {
    T* out = nullptr;
    WalkUp(includeInactive, [&](Component* c) { return !(out = dynamic_cast<T*>(c)); });
    return out;
  }

  // The template node this object was built from; null for objects made in code.
  const std::shared_ptr<const nlohmann::json>& templateNode() const { return templateNode_; }

 private:
  friend class Scene;
  friend class Transform;
  friend class Component;
  friend class TemplateBuilder;

  GameObject(Scene& scene, std::string name, bool rect);

  // Visit components in order; the walk stops when `visit` answers false. Answers false when stopped.
  bool WalkDown(bool includeInactive, const std::function<bool(Component*)>& visit) const;
  void WalkUp(bool includeInactive, const std::function<bool(Component*)>& visit) const;
  // Active in the hierarchy and not inside an object that is being destroyed.
  bool Live() const;
  bool Destroying() const;
  // Brings every component of the subtree up to date after an activation change or a move.
  void SyncTree();
  // The list this object sits in: its parent's children or the scene's roots.
  std::vector<std::unique_ptr<GameObject>>& Siblings() const;

  Scene* scene_;
  std::string name_;
  std::string tag_;
  int layer_ = 0;
  bool keepAcrossSceneLoads_ = false;
  bool activeSelf_ = true;
  bool destroyMarked_ = false;
  GameObject* parent_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Transform* transform_ = nullptr;
  std::shared_ptr<const nlohmann::json> templateNode_;
  std::string templatePath_;  // the node's path from its template's root, by node names
};

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
  return gameObject_->GetComponents<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return gameObject_->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return gameObject_->GetComponentInParent<T>(includeInactive);
}

}  // namespace eng
