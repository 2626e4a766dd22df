#pragma once
// Components live on a GameObject, which owns them. The scene calls their callbacks:
//   Awake       once, when the object is first active in the hierarchy (at once if it already is);
//   OnEnable    each time the component becomes enabled and its object active in the hierarchy;
//   Start       once, before the first Update; one added during a frame's Update or later starts
//               on the next frame;
//   Update, LateUpdate  every frame while enabled and active, in scene order;
//   OnDisable   when it stops being enabled and active (also before it is destroyed);
//   OnDestroy   when it is destroyed, if it was ever awake.
// Every callback is guarded: an exception is logged with the object's name and the frame goes on.

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Time.h"

namespace eng {

class GameObject;
class Transform;
class TemplateContext;

class Component : public Object {
 public:
  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  // The object's name and tag.
  const std::string& name() const override;
  const std::string& tag() const;

  // Reads the component's properties from its template entry. Runs once the whole instance
  // exists (so `ctx` can find other objects of it) and before any Awake of the instance.
  virtual void Load(const nlohmann::json& props, const TemplateContext& ctx);

  // Shortcuts to the object's lookups (defined in GameObject.h).
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update(const Time&) {}
  virtual void LateUpdate(const Time&) {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // Behaviour turns this into its public `enabled`; other components are always enabled.
  bool enabledSelf_ = true;
  void SetEnabledSelf(bool enabled);

 private:
  friend class GameObject;
  friend class Scene;
  friend class TemplateBuilder;
  // Runs one callback under the engine's guard, named after the object.
  void Call(const std::function<void()>& callback);
  // Delivers Awake, OnEnable or OnDisable so that the component's state matches its object's.
  void Sync();
  // Enabled, active in the hierarchy and not on its way out: what Update needs.
  bool Running() const;

  GameObject* gameObject_ = nullptr;
  bool awake_ = false;
  bool started_ = false;
  bool enabledSent_ = false;  // OnEnable delivered and not yet undone by OnDisable
  bool destroyMarked_ = false;
};

// A component that can be switched on and off.
class Behaviour : public Component {
 public:
  bool enabled() const { return enabledSelf_; }
  void set_enabled(bool enabled) { SetEnabledSelf(enabled); }
  bool isActiveAndEnabled() const;
};

}  // namespace eng

// The lookup shortcuts above need the complete GameObject.
#include "engine/GameObject.h"
