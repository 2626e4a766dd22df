#pragma once
// Analytics fields: an insertion-ordered map in which every key occurs once, keys and values of any
// of a few kinds (in practice the keys are texts), plus the conversions the adapters hand to a host.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "sdk/SdkText.h"

namespace quorlo {

// An absent value (monostate), a flag, a 32- or 64-bit integer, a float, a double or a text.
using KVValue = std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, double, std::string>;

inline KVValue KV(const char* s) { return KVValue(std::string(s ? s : "")); }

// The value's text: numbers in their shortest form, flags "true"/"false", absent as empty.
std::string KVText(const KVValue& value);
// The value as JSON, numbers kept as numbers and absent as null.
Json KVJson(const KVValue& value);

enum class EventLevel : int {
  Level_0 = 0,
  Level_1,
  Level_2,
  Level_3,
  Level_4,
  Level_5,
  Level_6,
  Level_7,
  Level_8,
  Level_9,
  Level_10,
};
std::string ToString(EventLevel level);

class KVItems {
 public:
  using Entry = std::pair<KVValue, KVValue>;

  KVItems() = default;
  KVItems(std::initializer_list<Entry> entries);

  // Replaces the value of an existing key in place; a new key goes last. An absent key is refused.
  bool Set(KVValue key, KVValue value);
  // Adds a new key; a key that is already there is refused (logged) and keeps its value.
  bool Add(KVValue key, KVValue value);
  const KVValue* Find(const KVValue& key) const;
  bool Contains(const KVValue& key) const { return Find(key) != nullptr; }
  std::size_t Count() const { return entries_.size(); }
  bool Empty() const { return entries_.empty(); }
  const std::vector<Entry>& Entries() const { return entries_; }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

  // An object keyed by the keys' texts, values as JSON (for log lines).
  Json ToJson() const;

  friend bool operator==(const KVItems&, const KVItems&) = default;

 private:
  std::vector<Entry> entries_;
};

// Entries (0, 1), (2, 3), ... of an alternating key, value list; an odd last element is ignored.
KVItems ObjectsToKvItems(const std::vector<KVValue>& keyValues);

// The form in which an adapter hands items to a host: text keys; an absent value becomes 1, numbers
// stay numbers, flags become the texts "true"/"false", anything else its text.
Json ToTrackDictionaryData(const KVItems& items);

}  // namespace quorlo
