#pragma once
// The open record of the currency-by-advertisement form.

#include <functional>

#include "game/ui_base/UIFormUserData.h"

namespace ashgrave {

class GetCurrencyFormParam final : public UIFormUserData {
 public:
  int CurrencyType = 0;  // 0 battle coins, 1 Money, 2 Gem
  int Quantity = 0;
  std::function<void()> OnSuccess;
};

}  // namespace ashgrave
