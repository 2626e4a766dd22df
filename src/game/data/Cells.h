#pragma once
// How each kind of column is read from a text cell, read from bytes and written to bytes. The row
// codec picks the kind from the member's type, so a column's type is all a row has to state.
//
// Text rules that differ by kind: integers and floats that do not parse read 0 and booleans false
// (but a float spelled NaN, infinite or out of range fails the row),
// while enumerations, vectors, lists and maps fail the row. An absent list or map cell reads as an
// empty one, since the users read every list column as a list.

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Math.h"
#include "engine/Numbers.h"
#include "game/data/BinaryReaderExtension.h"
#include "game/data/ByteStream.h"
#include "game/data/CellTypes.h"
#include "game/data/DataTableParserExtension.h"
#include "game/data/Enums.h"

namespace ashgrave {

template <class T>
struct CellCodec;

template <>
struct CellCodec<int> {
  static bool Parse(std::string_view cell, int& out, std::string&) {
    out = eng::num::ParseInt(cell).value_or(0);
    return true;
  }
  static bool Read(ByteReader& reader, int& out) { return reader.Read7BitEncodedInt(out); }
  static void Write(ByteWriter& writer, int v) { writer.Write7BitEncodedInt(v); }
};

// Text that spells a number the float can not hold: "nan", "inf", "1e39". Unlike other text it is not a
// lenient 0: it is a number someone meant, and no column can use it.
inline bool IsNonFiniteNumber(std::string_view cell) {
  cell = eng::num::Trim(cell);
  if (!cell.empty() && (cell.front() == '+' || cell.front() == '-')) cell.remove_prefix(1);
  double value = 0;
  const char* end = cell.data() + cell.size();
  const auto r = std::from_chars(cell.data(), end, value, std::chars_format::general);
  if (r.ptr != end || cell.empty()) return false;
  return r.ec == std::errc::result_out_of_range || !std::isfinite(value) ||
         std::fabs(value) > std::numeric_limits<float>::max();
}

template <>
struct CellCodec<float> {
  static bool Parse(std::string_view cell, float& out, std::string& error) {
    if (IsNonFiniteNumber(cell)) {
      error = "Float '" + std::string(cell) + "' is NaN, an infinity or out of range.";
      return false;
    }
    out = eng::num::ParseFloat(cell).value_or(0.0f);
    return true;
  }
  static bool Read(ByteReader& reader, float& out) { return reader.ReadSingle(out); }
  static void Write(ByteWriter& writer, float v) { writer.WriteSingle(v); }
};

template <>
struct CellCodec<bool> {
  static bool Parse(std::string_view cell, bool& out, std::string&) {
    out = eng::num::ParseBool(cell).value_or(false);
    return true;
  }
  static bool Read(ByteReader& reader, bool& out) { return reader.ReadBoolean(out); }
  static void Write(ByteWriter& writer, bool v) { writer.WriteBoolean(v); }
};

template <>
struct CellCodec<std::string> {
  static bool Parse(std::string_view cell, std::string& out, std::string&) {
    out = std::string(cell);
    return true;
  }
  static bool Read(ByteReader& reader, std::string& out) { return reader.ReadString(out); }
  static void Write(ByteWriter& writer, const std::string& v) { writer.WriteString(v); }
};

// The binary form stores the member's value unchecked; the text form must name a member.
template <class E>
requires std::is_enum_v<E>
struct CellCodec<E> {
  static bool Parse(std::string_view cell, E& out, std::string& error) {
    auto value = ParseEnum<E>(cell, error);
    if (!value) return false;
    out = *value;
    return true;
  }
  static bool Read(ByteReader& reader, E& out) {
    int v = 0;
    if (!reader.Read7BitEncodedInt(v)) return false;
    out = static_cast<E>(v);
    return true;
  }
  static void Write(ByteWriter& writer, E v) { writer.Write7BitEncodedInt(static_cast<int>(v)); }
};

template <class T, auto ParseFn, auto ReadFn, auto WriteFn>
struct ValueCell {
  static bool Parse(std::string_view cell, T& out, std::string& error) { return ParseFn(cell, out, error); }
  static bool Read(ByteReader& reader, T& out) { return ReadFn(reader, out); }
  static void Write(ByteWriter& writer, const T& v) { WriteFn(writer, v); }
};

template <class T, auto ParseFn, auto ReadFn, auto WriteFn>
struct ListCell {
  static bool Parse(std::string_view cell, T& out, std::string& error) {
    std::optional<T> parsed;
    if (!ParseFn(cell, parsed, error)) return false;
    out = parsed ? std::move(*parsed) : T{};
    return true;
  }
  static bool Read(ByteReader& reader, T& out) { return ReadFn(reader, out); }
  static void Write(ByteWriter& writer, const T& v) { WriteFn(writer, v); }
};

namespace cells {
namespace P = DataTableParserExtension;
namespace R = BinaryReaderExtension;
namespace W = BinaryWriterExtension;
}  // namespace cells

template <>
struct CellCodec<eng::Vector2>
    : ValueCell<eng::Vector2, cells::P::ParseVector2, cells::R::ReadVector2, cells::W::WriteVector2> {};
template <>
struct CellCodec<eng::Vector3>
    : ValueCell<eng::Vector3, cells::P::ParseVector3, cells::R::ReadVector3, cells::W::WriteVector3> {};
template <>
struct CellCodec<Int2>
    : ValueCell<Int2, cells::P::ParseVector2Int, cells::R::ReadVector2Int, cells::W::WriteVector2Int> {};
template <>
struct CellCodec<Int3>
    : ValueCell<Int3, cells::P::ParseVector3Int, cells::R::ReadVector3Int, cells::W::WriteVector3Int> {};

template <>
struct CellCodec<std::vector<float>>
    : ListCell<std::vector<float>, cells::P::ParseSingleArray, cells::R::ReadSingleArray, cells::W::WriteSingleArray> {
};
template <>
struct CellCodec<std::vector<int>>
    : ListCell<std::vector<int>, cells::P::ParseInt32Array, cells::R::ReadInt32Array, cells::W::WriteInt32Array> {};
template <>
struct CellCodec<std::vector<std::string>> : ListCell<std::vector<std::string>, cells::P::ParseStringArray,
                                                      cells::R::ReadStringArray, cells::W::WriteStringArray> {};
template <>
struct CellCodec<std::vector<Int2>> : ListCell<std::vector<Int2>, cells::P::ParseVector2IntArray,
                                               cells::R::ReadVector2IntArray, cells::W::WriteVector2IntArray> {};
template <>
struct CellCodec<std::vector<eng::Vector2>> : ListCell<std::vector<eng::Vector2>, cells::P::ParseVector2Array,
                                                       cells::R::ReadVector2Array, cells::W::WriteVector2Array> {};
template <>
struct CellCodec<std::vector<eng::Vector3>> : ListCell<std::vector<eng::Vector3>, cells::P::ParseVector3Array,
                                                       cells::R::ReadVector3Array, cells::W::WriteVector3Array> {};
template <>
struct CellCodec<IntMap> : ListCell<IntMap, cells::P::ParseInt32Int32Dictionary, cells::R::ReadInt32Int32Dictionary,
                                    cells::W::WriteInt32Int32Dictionary> {};

}  // namespace ashgrave
