#pragma once
// Asks the main menu to recheck the red dot of one tab (Unknown: every tab).

#include <memory>

#include "framework/GameEventArgs.h"
#include "game/data/Enums.h"

namespace ashgrave {

class MainFormNotifyChangeEventArgs final : public fw::GameEventArgs {
 public:
  FW_EVENT_ID(MainFormNotifyChangeEventArgs)

  MenuOptionTypes OptionType = MenuOptionTypes::Unknown;

  static std::unique_ptr<MainFormNotifyChangeEventArgs> Create(MenuOptionTypes optionType) {
    auto args = fw::ReferencePool::Acquire<MainFormNotifyChangeEventArgs>();
    args->OptionType = optionType;
    return args;
  }
  void Clear() override { OptionType = MenuOptionTypes::Unknown; }
};

}  // namespace ashgrave
