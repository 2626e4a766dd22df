#pragma once
// Fired when a currency or a fragment count changes. `Number` is signed: positive for a gain,
// negative for a spend.

#include <memory>

#include "framework/GameEventArgs.h"
#include "game/data/Enums.h"

namespace ashgrave {

class CurrencyDataEventArgs final : public fw::GameEventArgs {
 public:
  FW_EVENT_ID(CurrencyDataEventArgs)

  CurrencyTypes CurrencyType = CurrencyTypes::Unknown;
  int Number = 0;

  static std::unique_ptr<CurrencyDataEventArgs> Create(CurrencyTypes currencyType, int number) {
    auto args = fw::ReferencePool::Acquire<CurrencyDataEventArgs>();
    args->CurrencyType = currencyType;
    args->Number = number;
    return args;
  }
  void Clear() override {
    CurrencyType = CurrencyTypes::Unknown;
    Number = 0;
  }
};

}  // namespace ashgrave
