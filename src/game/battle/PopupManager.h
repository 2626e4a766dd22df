#pragma once
// Floating numbers over the field. Only the entry the fighters call lives here for now; without a
// manager in the scene a hit shows no number.

#include "engine/Math.h"
#include "game/battle/SimpleManager.h"

namespace ashgrave {

class PopupManager : public SimpleManager {
 public:
  static PopupManager* I() { return s_instance; }

  // "-{damage}" rising over the point; a critical hit larger and red.
  virtual void SpawnDamage(eng::Vector2 worldPosition, int damage, bool isCritical);

 protected:
  void Awake() override { s_instance = this; }
  void OnDestroy() override {
    if (s_instance == this) s_instance = nullptr;
  }

 private:
  static inline PopupManager* s_instance = nullptr;
};

}  // namespace ashgrave
