/*
 * Drives a component's life cycle by comparing the state it should have with the one last
 * delivered. Sync is the centre: changes to the enabled flag lead to it, and it sends Awake,
 * OnEnable and OnDisable through Call, which guards them and tracks the scene's callback depth.
 */
#include "engine/Component.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace eng {

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

const std::string& Component::name() const {
  static const std::string none;
  return gameObject_ ? gameObject_->name() : none;
}

const std::string& Component::tag() const {
  static const std::string none;
  return gameObject_ ? gameObject_->tag() : none;
}

void Component::Load(const nlohmann::json&, const TemplateContext&) {}

void Component::SetEnabledSelf(bool enabled) {
  if (enabledSelf_ == enabled) return;
  enabledSelf_ = enabled;
  // Without an object only the flag is stored; a later Sync acts on it.
  if (gameObject_) Sync();
}

bool Behaviour::isActiveAndEnabled() const { return enabledSelf_ && gameObject() && gameObject()->activeInHierarchy(); }

void Component::Call(const std::function<void()>& callback) {
  Scene& scene = gameObject_->scene();
  // A copy: the callback may rename the object before it throws.
  const std::string who = gameObject_->name();
  ++scene.callbackDepth_;
  Engine::Guard(who, callback);
  --scene.callbackDepth_;
}

void Component::Sync() {
  bool live = !destroyMarked_ && gameObject_->Live();
  if (live && !awake_) {
    // Set before the call, so a Sync started from inside Awake does not wake the component again.
    awake_ = true;
    Call([this] { Awake(); });
    // Awake may have deactivated or destroyed the object, so its state is read again before
    // OnEnable is considered.
    live = !destroyMarked_ && gameObject_->Live();
  }
  const bool want = live && enabledSelf_;
  if (want == enabledSent_) return;
  // The flag flips first: a callback that changes the state again starts its own Sync from here.
  enabledSent_ = want;
  if (want)
    Call([this] { OnEnable(); });
  else
    Call([this] { OnDisable(); });
}

bool Component::Running() const { return enabledSent_ && !destroyMarked_ && !gameObject_->Destroying(); }

}  // namespace eng
