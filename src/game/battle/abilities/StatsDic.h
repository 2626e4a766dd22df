#pragma once
// A bag of named float values: the battle's parameters, a placed item's counters, a projectile's or
// a character's own values. A name never written reads as 0.

#include <map>
#include <string>
#include <string_view>

namespace ashgrave {

class StatsDic {
 public:
  void AddStats(std::string_view key, float value) { Slot(key) += value; }
  void MinusStats(std::string_view key, float value) { Slot(key) -= value; }
  void SetStats(std::string_view key, float value) { Slot(key) = value; }
  float GetStats(std::string_view key) const {
    const auto it = _statsDic.find(key);
    return it == _statsDic.end() ? 0.0f : it->second;
  }
  void Clear() { _statsDic.clear(); }

 private:
  float& Slot(std::string_view key) {
    auto it = _statsDic.find(key);
    if (it == _statsDic.end()) it = _statsDic.emplace(std::string(key), 0.0f).first;
    return it->second;
  }

  std::map<std::string, float, std::less<>> _statsDic;
};

}  // namespace ashgrave
