#pragma once
// The cover a form shows over itself while its own assets load.

#include "engine/Component.h"

namespace ashgrave {

class UIFormLoadCover final : public eng::Behaviour {
 public:
  void Show();
  void Hide();
};

}  // namespace ashgrave
