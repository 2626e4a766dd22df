/*
 * Keeps analytics fields as key and value pairs in a plain vector and turns them into text or
 * JSON. Set, Add and Contains all search the entries one by one, which preserves insertion order
 * and costs time in proportion to their number. Both JSON conversions name each field by KVText of
 * its key, so what a host or a log line sees depends on that text and not on the key's kind.
 */
#include "sdk/KVItems.h"

#include "engine/Numbers.h"
#include "sdk/Platform.h"

namespace quorlo {

std::string KVText(const KVValue& value) {
  struct Visitor {
    std::string operator()(std::monostate) const { return ""; }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(std::int32_t n) const { return std::to_string(n); }
    std::string operator()(std::int64_t n) const { return std::to_string(n); }
    std::string operator()(float f) const { return eng::num::ToString(f); }
    std::string operator()(double d) const { return eng::num::ToString(d); }
    std::string operator()(const std::string& s) const { return s; }
  };
  // Each kind has its own overload, so a kind added to KVValue will not compile until it is
  // handled here and in KVJson.
  return std::visit(Visitor{}, value);
}

Json KVJson(const KVValue& value) {
  struct Visitor {
    Json operator()(std::monostate) const { return nullptr; }
    Json operator()(bool b) const { return b; }
    Json operator()(std::int32_t n) const { return n; }
    Json operator()(std::int64_t n) const { return n; }
    Json operator()(float f) const { return json::FloatValue(f); }
    Json operator()(double d) const { return d; }
    Json operator()(const std::string& s) const { return s; }
  };
  return std::visit(Visitor{}, value);
}

std::string ToString(EventLevel level) {
  const int n = static_cast<int>(level);
  // A number outside 0 to 10 has no named level and is shown bare: 4 gives "Level_4", 12 gives
  // "12".
  if (n < 0 || n > 10) return std::to_string(n);
  return "Level_" + std::to_string(n);
}

KVItems::KVItems(std::initializer_list<Entry> entries) {
  // Going through Add means that a repeated key keeps its first value: {a, 1}, {a, 2} leaves a at
  // 1 and logs the second.
  for (const auto& [key, value] : entries) Add(key, value);
}

bool KVItems::Set(KVValue key, KVValue value) {
  if (std::holds_alternative<std::monostate>(key)) {
    Platform::Error("[KVItems] an item needs a key");
    return false;
  }
  for (auto& entry : entries_)
    if (entry.first == key) {
      entry.second = std::move(value);
      return true;
    }
  entries_.emplace_back(std::move(key), std::move(value));
  return true;
}

bool KVItems::Add(KVValue key, KVValue value) {
  // An absent key is never stored, so it passes this test and is refused by Set.
  if (Contains(key)) {
    Platform::Error("[KVItems] the key '" + KVText(key) + "' is already there");
    return false;
  }
  return Set(std::move(key), std::move(value));
}

const KVValue* KVItems::Find(const KVValue& key) const {
  for (const auto& entry : entries_)
    if (entry.first == key) return &entry.second;
  return nullptr;
}

Json KVItems::ToJson() const {
  Json out = Json::object();
  for (const auto& [key, value] : entries_) out[KVText(key)] = KVJson(value);
  return out;
}

KVItems ObjectsToKvItems(const std::vector<KVValue>& keyValues) {
  KVItems items;
  // The size is unsigned, so the test adds to i instead of subtracting from the size, which would
  // wrap on an empty list. With five elements i takes 0 and 2, then 4 + 1 < 5 ends the loop.
  for (std::size_t i = 0; i + 1 < keyValues.size(); i += 2) items.Add(keyValues[i], keyValues[i + 1]);
  return items;
}

Json ToTrackDictionaryData(const KVItems& items) {
  Json out = Json::object();
  for (const auto& [key, value] : items) {
    Json& slot = out[KVText(key)];
    if (std::holds_alternative<std::monostate>(value))
      slot = 1;
    else if (std::holds_alternative<bool>(value) || std::holds_alternative<std::string>(value))
      slot = KVText(value);
    else
      slot = KVJson(value);
  }
  return out;
}

}  // namespace quorlo
