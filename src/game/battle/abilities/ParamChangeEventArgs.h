#pragma once
// Fired after every change of a battle parameter, so prices and item stats on screen follow.

#include <memory>

#include "framework/GameEventArgs.h"
#include "framework/ReferencePool.h"

namespace ashgrave {

class ParamChangeEventArgs final : public fw::GameEventArgs {
 public:
  FW_EVENT_ID(ParamChangeEventArgs)

  static std::unique_ptr<ParamChangeEventArgs> Create() { return fw::ReferencePool::Acquire<ParamChangeEventArgs>(); }
  void Clear() override {}
};

}  // namespace ashgrave
