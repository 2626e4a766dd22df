#pragma once
// Named completion flags of a load in several steps (the preload procedure, a battle's start):
// each step adds its flag as not done and completes it when its answer comes.

#include <map>
#include <string>
#include <string_view>

namespace ashgrave {

class LoadFlags {
 public:
  // Adds the flag, or overwrites the state of one that exists.
  void Append(std::string_view flagName, bool state = false);
  // Marks an existing flag done; an unknown name is ignored.
  void Complete(std::string_view flagName);
  void Clear() { _flags.clear(); }
  // At least one flag, and every flag done: an empty set is not complete.
  bool Completed() const;
  // Done flags over the flag count (0 without flags).
  float Progress() const;
  int Count() const { return static_cast<int>(_flags.size()); }
  bool Has(std::string_view flagName) const { return _flags.find(flagName) != _flags.end(); }

 private:
  std::map<std::string, bool, std::less<>> _flags;
};

}  // namespace ashgrave
