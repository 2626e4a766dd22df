#pragma once
// The publisher's sample entry object, for a scene that holds one. The first to start becomes the
// instance and outlives scene loads; any later one destroys itself. The instance answers the
// bridge's login, logout, initialisation and account events with log lines, submits a sample role
// record on login, and shows the splash advertisement when nobody is logged in yet. The bridge keeps
// one callback per event, so whichever of this and the channel adapter sets one last is the one
// that runs.

#include "engine/Component.h"

namespace quorlo {

class PellSDKManager;

class FirstIn final : public eng::Behaviour {
 public:
  static FirstIn* Instance() { return s_instance; }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  static inline FirstIn* s_instance = nullptr;
};

// Makes the scene behaviours of this layer ("Quorlo.ExitBtnChecker", "Quorlo.FirstIn") known to
// templates; a static library's own registrations may be dropped by the linker.
void RegisterSceneBehaviours();

}  // namespace quorlo
