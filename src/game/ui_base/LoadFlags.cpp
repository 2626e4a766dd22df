/*
 * Keeps a map from flag name to done state, from which completion and progress are computed afresh
 * on each call.
 */
#include "game/ui_base/LoadFlags.h"

#include <algorithm>

namespace ashgrave {

void LoadFlags::Append(std::string_view flagName, bool state) {
  auto it = _flags.find(flagName);
  if (it == _flags.end())
    _flags.emplace(std::string(flagName), state);
  else
    it->second = state;
}

void LoadFlags::Complete(std::string_view flagName) {
  if (auto it = _flags.find(flagName); it != _flags.end()) it->second = true;
}

bool LoadFlags::Completed() const {
  // The empty check is needed because all_of is true for an empty range.
  return !_flags.empty() && std::all_of(_flags.begin(), _flags.end(), [](const auto& flag) { return flag.second; });
}

float LoadFlags::Progress() const {
  const auto done = std::count_if(_flags.begin(), _flags.end(), [](const auto& flag) { return flag.second; });
  // Dividing by at least 1 avoids 0/0 without flags; 3 done of 4 gives 0.75.
  return static_cast<float>(done) / static_cast<float>(std::max<std::size_t>(_flags.size(), 1));
}

}  // namespace ashgrave
