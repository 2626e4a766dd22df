#pragma once
// The base of the battle scene's single managers whose assets the preload procedure warms up.

#include "engine/Component.h"

namespace ashgrave {

class SimpleManager : public eng::Behaviour {
 public:
  virtual void PreloadAssets() {}
};

}  // namespace ashgrave
