#pragma once
// The open record of the advance choice form: the item whose advanced form is chosen, what to do
// with the choice, and what to do when the form closes without one.

#include <functional>

#include "game/ui_base/UIFormUserData.h"

namespace ashgrave {

class ItemAdvanceFormParam final : public UIFormUserData {
 public:
  int ItemId = 0;
  // The chosen advanced row id.
  std::function<void(int advancedId)> OnSelect;
  // The form closed without a choice; the form calls it at most once and never after OnSelect.
  std::function<void()> OnClose;
};

}  // namespace ashgrave
