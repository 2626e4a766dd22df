#pragma once
// The scene: the root objects and the per-frame passes over them. Roots run in order, each tree
// depth first, components in order. Destroy is deferred: the object stops running at once and is
// taken apart at the end of the frame (OnDisable, then OnDestroy, then Refs read null).
// Callbacks may create, destroy, move, activate and deactivate anything: a pass runs over the
// components that were running when it began, and skips those that stopped meanwhile; components
// added during a pass wait for the next one.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/RectTransform.h"
#include "engine/Ref.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace eng {

class Scene {
 public:
  Scene() = default;
  // Takes everything apart, with OnDisable and OnDestroy.
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // A new active object, last child of `parent` (a root when null), with a RectTransform when `rect`.
  // Null (logged) when the parent belongs to another scene.
  GameObject* CreateObject(std::string name, GameObject* parent = nullptr, bool rect = false);

  int rootCount() const { return static_cast<int>(roots_.size()); }
  GameObject* GetRoot(int index) const;

  // The first active object with that name, depth first. Objects being destroyed are not found.
  GameObject* Find(std::string_view name) const;
  // "Root/Child/...": a root by name, then Transform::Find; inactive objects included.
  GameObject* FindByPath(std::string_view path) const;

  // Deferred to the end of the frame; the object's children go with it. Destroying a transform is refused.
  void Destroy(GameObject* object);
  void Destroy(Component* component);
  // At once, for shutdown and tests. Inside a component callback this falls back to Destroy, so that
  // no callback's own object is freed under it.
  void DestroyImmediate(GameObject* object);
  void DestroyImmediate(Component* component);
  // Every object, at once (or deferred inside a callback, like DestroyImmediate).
  void Clear();

  // The frame passes; the engine runs them in its Update, LateUpdate and EndOfFrame phases.
  void Update(const Time& time);
  void LateUpdate(const Time& time);
  void EndOfFrame();

 private:
  friend class GameObject;
  friend class Transform;
  friend class Component;

  // Components of running objects in scene order (transforms left out: they have no callbacks).
  std::vector<Ref<Component>> Running() const;
  static void CollectRunning(const GameObject& g, std::vector<Ref<Component>>& list);
  void TakeApart(GameObject* object);
  void TakeApart(Component* component);

  std::vector<std::unique_ptr<GameObject>> roots_;
  std::vector<Ref<Object>> pendingDestroy_;
  int callbackDepth_ = 0;
  mutable size_t runningHint_ = 0;
};

}  // namespace eng
