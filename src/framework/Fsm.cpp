/*
 * Implements the parts of the state machine that do not depend on the owner type: readable type
 * names for log lines and the named data store.
 */
#include "framework/Fsm.h"

#include <cxxabi.h>

#include <cstdlib>

namespace fw {

std::string TypeName(std::type_index type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  // When demangling fails the raw name is used. The demangled buffer comes from malloc, so it is
  // freed below, after the copy; free accepts null.
  std::string name = status == 0 && demangled ? demangled : type.name();
  std::free(demangled);
  return name;
}

bool FsmBase::SetData(std::string_view name, Variable value) {
  if (name.empty()) {
    eng::log::Error("FSM '{0}' data name is invalid.", name_);
    return false;
  }
  auto it = data_.find(name);
  if (it == data_.end())
    data_.emplace(std::string(name), std::move(value));
  else
    it->second = std::move(value);
  return true;
}

std::optional<Variable> FsmBase::GetData(std::string_view name) const {
  auto it = data_.find(name);
  if (it == data_.end()) return std::nullopt;
  return it->second;
}

bool FsmBase::RemoveData(std::string_view name) {
  auto it = data_.find(name);
  if (it == data_.end()) return false;
  data_.erase(it);
  return true;
}

}  // namespace fw
