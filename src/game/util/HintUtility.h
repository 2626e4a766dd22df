#pragma once
// A tree of named hints (the red dots of menus): elements with an on/off state and groups that list
// their children by key. Each node is one JSON text in the settings store under its own key, read on
// first use and cached. Nothing in the game calls it yet.

#include <string>
#include <string_view>
#include <vector>

#include "framework/GameEventArgs.h"

namespace ashgrave {

class HintChangeEventArgs final : public fw::GameEventArgs {
 public:
  FW_EVENT_ID(HintChangeEventArgs)
  std::string ElementKey;
  bool State = false;
  void Clear() override {
    ElementKey.clear();
    State = false;
  }
};

struct HintUtility {
  // Links `key` into parents[0], parents[0] into parents[1], ..., then switches the element on.
  // Saves and fires HintChangeEventArgs when its state changed.
  static void ActiveHint(std::string_view key, const std::vector<std::string>& parents = {});
  static void InactiveHint(std::string_view key);
  // 1 or 0 for an element; for a group, the number of children whose count is above 0.
  static int GetHintCount(std::string_view key);
  // Forgets the cache (tests, a new run).
  static void ResetCache();
};

}  // namespace ashgrave
