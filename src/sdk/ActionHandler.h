#pragma once
// One-shot holder of a callback. When a time-out and a late answer race for the same callback, the
// first Invoke with `clear` runs it and the other finds the holder empty. The callback is taken out
// before it runs, so an Invoke from inside it (a host answering twice at once) finds nothing either.

#include <functional>
#include <utility>

namespace quorlo {

template <class... T>
class ActionHandler {
 public:
  using Callback = std::function<void(T...)>;

  ActionHandler() = default;
  explicit ActionHandler(Callback complete) : Complete(std::move(complete)) {}

  // Runs the callback when one is set; with `clear`, forgets it. Answers whether it ran.
  bool Invoke(T... args, bool clear) {
    if (!Complete) return false;
    if (clear) {
      Callback once = std::exchange(Complete, nullptr);
      once(std::forward<T>(args)...);
    } else {
      Callback copy = Complete;  // the callback may replace itself
      copy(std::forward<T>(args)...);
    }
    return true;
  }
  void Clear() { Complete = nullptr; }
  bool IsSet() const { return static_cast<bool>(Complete); }

  Callback Complete;
};

}  // namespace quorlo
