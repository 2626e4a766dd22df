#pragma once
// The open record of the shortcut-reward form.

#include <functional>

#include "game/ui_base/UIFormUserData.h"

namespace ashgrave {

class AddShortcutFormParam final : public UIFormUserData {
 public:
  std::function<void()> OnSuccess;
  bool EnterForGame = false;
};

}  // namespace ashgrave
