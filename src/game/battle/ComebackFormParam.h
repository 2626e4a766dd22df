#pragma once
// The open record of the revive form: what a taken and a declined revival do.

#include <functional>

#include "game/ui_base/UIFormUserData.h"

namespace ashgrave {

class ComebackFormParam final : public UIFormUserData {
 public:
  std::function<void()> OnSuccess;
  std::function<void()> OnFailure;
};

}  // namespace ashgrave
