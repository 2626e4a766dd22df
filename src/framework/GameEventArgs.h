#pragma once
// Arguments of an event on the event bus. Each type has one integer id, the hash of its name,
// and is pooled: fired arguments return to the reference pool once they have been dispatched.

#include <cstdint>
#include <string_view>

#include "framework/ReferencePool.h"

namespace fw {

// FNV-1a of the type's name, folded to a positive int.
constexpr int EventIdFromName(std::string_view name) {
  std::uint32_t h = 2166136261u;
  for (char c : name) {
    h ^= static_cast<unsigned char>(c);
    h *= 16777619u;
  }
  return static_cast<int>(h & 0x7fffffffu);
}

class GameEventArgs : public IReference {
 public:
  virtual int Id() const = 0;
};

}  // namespace fw

// Declares the id of an argument type inside its class: FW_EVENT_ID(CurrencyDataEventArgs)
#define FW_EVENT_ID(TypeName)                                      \
  static constexpr int EventId = ::fw::EventIdFromName(#TypeName); \
  int Id() const override { return EventId; }
