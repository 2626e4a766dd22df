/*
 * Turns text cells into vectors, lists and maps. Single vectors go through ParseFloats or
 * ParseInts, and the list readers share ParseList, which deals with absent cells, splits the rest
 * and calls an element parser. The vector lists pass the single-vector readers as that parser, so
 * a bad element is reported with the single vector's message. A vector result is written only on
 * success, whereas list and map results are cleared first.
 */
#include "game/data/DataTableParserExtension.h"

#include "engine/Format.h"
#include "engine/Numbers.h"
#include "game/data/Enums.h"

namespace ashgrave::DataTableParserExtension {
namespace {

// Gives one part more than there are separators: "1,,2" yields three parts with an empty one in
// the middle, and empty text yields one empty part. The parts are views into `text`.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    std::size_t at = text.find(separator, start);
    if (at == std::string_view::npos) {
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, at - start));
    start = at + 1;
  }
}

// N comes from the caller's array, so the array's size sets the required part count: "1,2,3" into
// a float[2] fails. After false the array may be partly filled or not filled at all, so callers
// read it only after true.
template <std::size_t N>
bool ParseFloats(std::string_view cell, float (&out)[N]) {
  auto parts = Split(cell, ',');
  if (parts.size() != N) return false;
  for (std::size_t i = 0; i < N; ++i) {
    auto v = eng::num::ParseFloat(parts[i]);
    if (!v) return false;
    out[i] = *v;
  }
  return true;
}

// Follows the same rules as ParseFloats, including the array that must not be read after false.
template <std::size_t N>
bool ParseInts(std::string_view cell, int (&out)[N]) {
  auto parts = Split(cell, ',');
  if (parts.size() != N) return false;
  for (std::size_t i = 0; i < N; ++i) {
    auto v = eng::num::ParseInt(parts[i]);
    if (!v) return false;
    out[i] = *v;
  }
  return true;
}

// Splits a present cell at `separator` and parses every element with `parse`.
template <class T, class Parse>
bool ParseList(std::string_view cell, char separator, std::optional<std::vector<T>>& out, std::string& error,
               Parse parse) {
  // Cleared first, so a malformed cell leaves the result absent and not holding an earlier row's
  // list.
  out.reset();
  // An empty cell has to stop here, since Split would return one empty part and a string list
  // would gain an empty string. For the same reason the text form never produces a present list
  // with no elements.
  if (IsAbsentCell(cell)) return true;
  // Elements gather in a local list, so `out` is set only once every one of them has parsed.
  std::vector<T> list;
  for (std::string_view part : Split(cell, separator)) {
    T value{};
    if (!parse(part, value, error)) return false;
    list.push_back(std::move(value));
  }
  out = std::move(list);
  return true;
}

}  // namespace

// Nothing is trimmed, so a cell holding a single space counts as present.
bool IsAbsentCell(std::string_view cell) { return cell.empty() || eng::text::EqualsIgnoreCase(cell, "null"); }

bool ParseVector2(std::string_view cell, eng::Vector2& out, std::string& error) {
  float v[2];
  if (!ParseFloats(cell, v)) {
    error = eng::Format("Vector2 '{0}' is invalid.", cell);
    return false;
  }
  out = {v[0], v[1]};
  return true;
}

bool ParseVector3(std::string_view cell, eng::Vector3& out, std::string& error) {
  float v[3];
  if (!ParseFloats(cell, v)) {
    error = eng::Format("Vector3 '{0}' is invalid.", cell);
    return false;
  }
  out = {v[0], v[1], v[2]};
  return true;
}

bool ParseVector2Int(std::string_view cell, Int2& out, std::string& error) {
  int v[2];
  if (!ParseInts(cell, v)) {
    error = eng::Format("Vector2Int '{0}' is invalid.", cell);
    return false;
  }
  out = {v[0], v[1]};
  return true;
}

bool ParseVector3Int(std::string_view cell, Int3& out, std::string& error) {
  int v[3];
  if (!ParseInts(cell, v)) {
    error = eng::Format("Vector3Int '{0}' is invalid.", cell);
    return false;
  }
  out = {v[0], v[1], v[2]};
  return true;
}

bool ParseSingleArray(std::string_view cell, std::optional<std::vector<float>>& out, std::string& error) {
  // The lambda captures the whole cell so that the message can show the full list beside the bad
  // element.
  return ParseList<float>(cell, ',', out, error, [cell](std::string_view part, float& value, std::string& err) {
    auto v = eng::num::ParseFloat(part);
    if (!v) {
      err = eng::Format("Float list '{0}' has the invalid element '{1}'.", cell, part);
      return false;
    }
    value = *v;
    return true;
  });
}

bool ParseInt32Array(std::string_view cell, std::optional<std::vector<int>>& out, std::string& error) {
  return ParseList<int>(cell, ',', out, error, [cell](std::string_view part, int& value, std::string& err) {
    auto v = eng::num::ParseInt(part);
    if (!v) {
      err = eng::Format("Int32 list '{0}' has the invalid element '{1}'.", cell, part);
      return false;
    }
    value = *v;
    return true;
  });
}

bool ParseStringArray(std::string_view cell, std::optional<std::vector<std::string>>& out, std::string& error) {
  // This element parser cannot fail: "a,,b" gives "a", "" and "b".
  return ParseList<std::string>(cell, ',', out, error, [](std::string_view part, std::string& value, std::string&) {
    value = std::string(part);
    return true;
  });
}

bool ParseVector2IntArray(std::string_view cell, std::optional<std::vector<Int2>>& out, std::string& error) {
  // The '|' split comes first and the ',' split happens inside each element: "1,2|3,4" gives (1,2)
  // and (3,4).
  return ParseList<Int2>(cell, '|', out, error, ParseVector2Int);
}

bool ParseVector2Array(std::string_view cell, std::optional<std::vector<eng::Vector2>>& out, std::string& error) {
  return ParseList<eng::Vector2>(cell, '|', out, error, ParseVector2);
}

bool ParseVector3Array(std::string_view cell, std::optional<std::vector<eng::Vector3>>& out, std::string& error) {
  return ParseList<eng::Vector3>(cell, '|', out, error, ParseVector3);
}

bool ParseInt32Int32Dictionary(std::string_view cell, std::optional<IntMap>& out, std::string& error) {
  out.reset();
  if (IsAbsentCell(cell)) return true;
  std::vector<IntMap::Item> items;
  for (std::string_view item : Split(cell, '|')) {
    // Two characters are cut off below, and on a shorter item size() - 2 would wrap around.
    if (item.size() < 2) {
      error = eng::Format("Map item '{0}' is too short.", item);
      return false;
    }
    // "(3#40)" becomes "3#40", which the first '#' splits into key 3 and value 40.
    std::string_view inner = item.substr(1, item.size() - 2);
    std::size_t hash = inner.find('#');
    auto key = hash == std::string_view::npos ? std::nullopt : eng::num::ParseInt(inner.substr(0, hash));
    auto value = hash == std::string_view::npos ? std::nullopt : eng::num::ParseInt(inner.substr(hash + 1));
    if (!key || !value) {
      error = eng::Format("Map item '{0}' is invalid.", item);
      return false;
    }
    items.emplace_back(*key, *value);
  }
  int repeated = 0;
  // A repeated key leaves `out` without a value and its number in `repeated` for the message.
  out = IntMap::FromItems(std::move(items), repeated);
  if (!out) error = eng::Format("Map key '{0}' is repeated.", repeated);
  return out.has_value();
}

}  // namespace ashgrave::DataTableParserExtension
