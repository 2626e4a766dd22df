#pragma once
// The JSON form of the save records. Each record lists its members once, in declared order, in a static
// `VisitFields(self, visitor)`; the writer and the reader walk that one list, so they cannot disagree.
//
// Writing keeps the declared order. Reading starts from the record's defaults and overwrites each
// member present: a missing member keeps its default, an unknown one is ignored, and a member of the
// wrong kind keeps its default and is counted as a problem, so the caller can keep a copy of the text.
// Fixed-length arrays are brought to their length.

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Log.h"
#include "engine/Numbers.h"
#include "game/data/CellTypes.h"

namespace ashgrave::PersistentJson {

using Json = nlohmann::json;
// Keeps members in the order they were added: the declared order of the record.
using OrderedJson = nlohmann::ordered_json;

template <class T>
concept Record = requires(T& t) {
  T::VisitFields(t, [](std::string_view, auto&) {});
};

// Problems met while reading one text.
struct ReadProblems {
  std::string_view record;
  int count = 0;
  void Add(std::string_view member, std::string_view what) {
    ++count;
    eng::log::Warning("Persistent data '{0}': member '{1}' {2}.", record, member, what);
  }
};

// Every overload is declared before any is defined, so nested members find each other.
template <class T>
OrderedJson ToValue(const T& value);
template <class T>
OrderedJson ToValue(const std::vector<T>& list);
template <class T, std::size_t N>
OrderedJson ToValue(const std::array<T, N>& list);
template <class T>
OrderedJson ToValue(const std::optional<T>& value);
inline OrderedJson ToValue(const std::map<int, int>& map);

template <class T>
bool FromValue(const Json& value, T& out, ReadProblems& problems, std::string_view member);
template <class T>
bool FromValue(const Json& value, std::optional<T>& out, ReadProblems& problems, std::string_view member);
template <class T>
bool FromValue(const Json& value, std::vector<T>& out, ReadProblems& problems, std::string_view member);
template <class T, std::size_t N>
bool FromValue(const Json& value, std::array<T, N>& out, ReadProblems& problems, std::string_view member);
inline bool FromValue(const Json& value, std::map<int, int>& out, ReadProblems& problems, std::string_view member);

// ---- writing ----

template <class T>
OrderedJson ToValue(const std::vector<T>& list) {
  OrderedJson array = OrderedJson::array();
  for (const T& item : list) array.push_back(ToValue(item));
  return array;
}

template <class T, std::size_t N>
OrderedJson ToValue(const std::array<T, N>& list) {
  OrderedJson array = OrderedJson::array();
  for (const T& item : list) array.push_back(ToValue(item));
  return array;
}

template <class T>
OrderedJson ToValue(const std::optional<T>& value) {
  return value ? ToValue(*value) : OrderedJson(nullptr);
}

inline OrderedJson ToValue(const std::map<int, int>& map) {
  OrderedJson object = OrderedJson::object();
  for (const auto& [key, value] : map) object[std::to_string(key)] = value;
  return object;
}

template <class T>
OrderedJson ToValue(const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    return OrderedJson(value);
  } else if constexpr (std::is_enum_v<T>) {
    return OrderedJson(static_cast<std::underlying_type_t<T>>(value));
  } else if constexpr (std::is_integral_v<T>) {
    return OrderedJson(value);
  } else if constexpr (std::is_same_v<T, Int2>) {
    OrderedJson object = OrderedJson::object();
    object["x"] = value.x;
    object["y"] = value.y;
    return object;
  } else {
    static_assert(Record<T>, "no JSON form for this member type");
    OrderedJson object = OrderedJson::object();
    T::VisitFields(value,
                   [&](std::string_view name, const auto& member) { object[std::string(name)] = ToValue(member); });
    return object;
  }
}

// ---- reading ----
// Each reader answers false, leaving `out` as it was, when the value is not of the member's kind.

template <class I>
bool ReadInteger(const Json& value, I& out) {
  using Limits = std::numeric_limits<I>;
  if (value.is_number_integer() && !value.is_number_unsigned()) {
    const auto v = value.get<std::int64_t>();
    if (v < static_cast<std::int64_t>(Limits::min()) || v > static_cast<std::int64_t>(Limits::max())) return false;
    out = static_cast<I>(v);
    return true;
  }
  if (value.is_number_unsigned()) {
    const auto v = value.get<std::uint64_t>();
    if (v > static_cast<std::uint64_t>(Limits::max())) return false;
    out = static_cast<I>(v);
    return true;
  }
  // An integral float ("3.0") is read as its integer, as the stores of older writers may hold it.
  if (value.is_number_float()) {
    const double v = value.get<double>();
    // Both bounds are powers of two, exact in a double: [-2^(n-1), 2^(n-1)).
    constexpr double lowest = static_cast<double>(Limits::min());
    if (!std::isfinite(v) || v != std::trunc(v) || v < lowest || v >= -lowest) return false;
    out = static_cast<I>(v);
    return true;
  }
  return false;
}

template <class T>
bool FromValue(const Json& value, std::optional<T>& out, ReadProblems& problems, std::string_view member) {
  if (value.is_null()) {
    out.reset();
    return true;
  }
  T item{};
  if (!FromValue(value, item, problems, member)) return false;
  out = std::move(item);
  return true;
}

// A null list reads as empty; an element that does not read is left out.
template <class T>
bool FromValue(const Json& value, std::vector<T>& out, ReadProblems& problems, std::string_view member) {
  if (value.is_null()) {
    out.clear();
    return true;
  }
  if (!value.is_array()) return false;
  std::vector<T> list;
  list.reserve(value.size());
  for (const Json& element : value) {
    T item{};
    if (FromValue(element, item, problems, member))
      list.push_back(std::move(item));
    else
      problems.Add(member, "has an element of the wrong kind, left out");
  }
  out = std::move(list);
  return true;
}

// Read up to N elements; missing ones take their defaults.
template <class T, std::size_t N>
bool FromValue(const Json& value, std::array<T, N>& out, ReadProblems& problems, std::string_view member) {
  if (!value.is_array()) return false;
  if (value.size() != N)
    problems.Add(member, "has " + std::to_string(value.size()) + " elements, not " + std::to_string(N));
  std::array<T, N> list{};
  for (std::size_t i = 0; i < N && i < value.size(); ++i)
    if (!FromValue(value[i], list[i], problems, member)) problems.Add(member, "has an element of the wrong kind");
  out = std::move(list);
  return true;
}

inline bool FromValue(const Json& value, std::map<int, int>& out, ReadProblems& problems, std::string_view member) {
  if (value.is_null()) {
    out.clear();
    return true;
  }
  if (!value.is_object()) return false;
  std::map<int, int> map;
  for (const auto& [key, item] : value.items()) {
    const std::optional<int> id = eng::num::ParseInt(key);
    int number = 0;
    if (id && ReadInteger(item, number))
      map[*id] = number;
    else
      problems.Add(member, "has an entry that does not read ('" + key + "'), left out");
  }
  out = std::move(map);
  return true;
}

template <class T>
bool FromValue(const Json& value, T& out, ReadProblems& problems, std::string_view /*member*/) {
  if constexpr (std::is_same_v<T, bool>) {
    if (!value.is_boolean()) return false;
    out = value.get<bool>();
    return true;
  } else if constexpr (std::is_enum_v<T>) {
    std::underlying_type_t<T> number{};
    if (!ReadInteger(value, number)) return false;
    out = static_cast<T>(number);
    return true;
  } else if constexpr (std::is_integral_v<T>) {
    return ReadInteger(value, out);
  } else if constexpr (std::is_same_v<T, Int2>) {
    // Further members of the pair are ignored.
    if (!value.is_object()) return false;
    Int2 pair = out;
    for (auto [name, field] : {std::pair<const char*, int*>{"x", &pair.x}, {"y", &pair.y}}) {
      auto it = value.find(name);
      if (it != value.end() && !ReadInteger(*it, *field)) return false;
    }
    out = pair;
    return true;
  } else {
    static_assert(Record<T>, "no JSON form for this member type");
    if (!value.is_object()) return false;
    T::VisitFields(out, [&](std::string_view name, auto& field) {
      auto it = value.find(name);
      if (it == value.end()) return;
      if (!FromValue(*it, field, problems, name)) problems.Add(name, "is of the wrong kind, kept its default");
    });
    return true;
  }
}

// The record's text, members in declared order.
template <Record T>
std::string Write(const T& record) {
  return ToValue(record).dump();
}

// Overwrites the members of `record` present in `object`. Answers the number of problems.
template <Record T>
int Read(const Json& object, T& record, std::string_view recordName) {
  ReadProblems problems{recordName};
  if (!FromValue(object, record, problems, recordName)) problems.Add(recordName, "is not an object");
  return problems.count;
}

}  // namespace ashgrave::PersistentJson
