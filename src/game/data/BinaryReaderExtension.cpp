/*
 * Turns vectors, lists and maps into bytes and back. Lists and the map go through ReadList and
 * WriteList, which handle a 7-bit encoded count and leave each element to a small callable. Reads
 * are chained with &&, so the first failure stops the rest and the message stays in the reader.
 * Field order and encoding must match between both halves, so a change to one needs the same
 * change in the other.
 */
#include "game/data/BinaryReaderExtension.h"

#include "engine/Format.h"

namespace ashgrave::BinaryReaderExtension {
namespace {

// Reads a checked count and then that many elements with `read`.
template <class T, class Read>
bool ReadList(ByteReader& reader, std::size_t minBytesEach, std::vector<T>& out, Read read) {
  int count = 0;
  if (!reader.ReadCount(count, minBytesEach)) return false;
  // Cleared only once the count has passed, so a bad count leaves the old contents alone.
  out.clear();
  out.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    // Each element is read into a local, so one that fails is not appended; the elements before it
    // stay in out.
    T value{};
    if (!read(reader, value)) return false;
    out.push_back(std::move(value));
  }
  return true;
}

// These wrap reader methods in the (reader, out) form that ReadList calls.
bool ReadFloat(ByteReader& reader, float& out) { return reader.ReadSingle(out); }
bool ReadInt(ByteReader& reader, int& out) { return reader.Read7BitEncodedInt(out); }
bool ReadText(ByteReader& reader, std::string& out) { return reader.ReadString(out); }

}  // namespace

// && evaluates left to right, which fixes the stored order as x, then y.
bool ReadVector2(ByteReader& reader, eng::Vector2& out) { return reader.ReadSingle(out.x) && reader.ReadSingle(out.y); }

bool ReadVector3(ByteReader& reader, eng::Vector3& out) {
  return reader.ReadSingle(out.x) && reader.ReadSingle(out.y) && reader.ReadSingle(out.z);
}

bool ReadVector2Int(ByteReader& reader, Int2& out) { return reader.ReadInt32(out.x) && reader.ReadInt32(out.y); }

bool ReadVector3Int(ByteReader& reader, Int3& out) {
  return reader.ReadInt32(out.x) && reader.ReadInt32(out.y) && reader.ReadInt32(out.z);
}

// The number passed is the smallest size of one element in bytes; a float takes exactly 4.
bool ReadSingleArray(ByteReader& reader, std::vector<float>& out) { return ReadList(reader, 4, out, ReadFloat); }
// A 7-bit encoded integer takes 1 to 5 bytes, so 1 is the most that can be demanded per element.
bool ReadInt32Array(ByteReader& reader, std::vector<int>& out) { return ReadList(reader, 1, out, ReadInt); }
// An empty string still takes one byte for its length.
bool ReadStringArray(ByteReader& reader, std::vector<std::string>& out) { return ReadList(reader, 1, out, ReadText); }
bool ReadVector2IntArray(ByteReader& reader, std::vector<Int2>& out) {
  return ReadList(reader, 8, out, ReadVector2Int);
}
bool ReadVector2Array(ByteReader& reader, std::vector<eng::Vector2>& out) {
  return ReadList(reader, 8, out, ReadVector2);
}
// Three 4-byte floats make 12 bytes.
bool ReadVector3Array(ByteReader& reader, std::vector<eng::Vector3>& out) {
  return ReadList(reader, 12, out, ReadVector3);
}

bool ReadInt32Int32Dictionary(ByteReader& reader, IntMap& out) {
  std::vector<IntMap::Item> items;
  auto readItem = [](ByteReader& r, IntMap::Item& item) {
    return r.Read7BitEncodedInt(item.first) && r.Read7BitEncodedInt(item.second);
  };
  // A pair takes at least 2 bytes, one each for key and value.
  if (!ReadList(reader, 2, items, readItem)) return false;
  int repeated = 0;
  auto map = IntMap::FromItems(std::move(items), repeated);
  // FromItems yields no map when a key occurs twice and reports that key through repeated.
  if (!map) return reader.Fail(eng::Format("Map key '{0}' is repeated.", repeated));
  // Assigned only after every check, so a failed read leaves the caller's map unchanged.
  out = std::move(*map);
  return true;
}

}  // namespace ashgrave::BinaryReaderExtension

namespace ashgrave::BinaryWriterExtension {
namespace {

// Writes the count first, in the form ReadCount expects; an empty list is a single zero byte. The
// size must fit in an int.
template <class T, class Write>
void WriteList(ByteWriter& writer, const std::vector<T>& list, Write write) {
  writer.Write7BitEncodedInt(static_cast<int>(list.size()));
  for (const T& value : list) write(writer, value);
}

}  // namespace

void WriteVector2(ByteWriter& writer, eng::Vector2 v) {
  writer.WriteSingle(v.x);
  writer.WriteSingle(v.y);
}

void WriteVector3(ByteWriter& writer, eng::Vector3 v) {
  writer.WriteSingle(v.x);
  writer.WriteSingle(v.y);
  writer.WriteSingle(v.z);
}

void WriteVector2Int(ByteWriter& writer, Int2 v) {
  writer.WriteInt32(v.x);
  writer.WriteInt32(v.y);
}

void WriteVector3Int(ByteWriter& writer, Int3 v) {
  writer.WriteInt32(v.x);
  writer.WriteInt32(v.y);
  writer.WriteInt32(v.z);
}

// Three floats take 13 bytes: one for the count and 12 for the values.
void WriteSingleArray(ByteWriter& writer, const std::vector<float>& list) {
  WriteList(writer, list, [](ByteWriter& w, float v) { w.WriteSingle(v); });
}
// Small non-negative values take one byte each, while a negative one takes five.
void WriteInt32Array(ByteWriter& writer, const std::vector<int>& list) {
  WriteList(writer, list, [](ByteWriter& w, int v) { w.Write7BitEncodedInt(v); });
}
void WriteStringArray(ByteWriter& writer, const std::vector<std::string>& list) {
  WriteList(writer, list, [](ByteWriter& w, const std::string& v) { w.WriteString(v); });
}
// The elements are fixed 4-byte integers; only the count is 7-bit encoded.
void WriteVector2IntArray(ByteWriter& writer, const std::vector<Int2>& list) {
  WriteList(writer, list, WriteVector2Int);
}
void WriteVector2Array(ByteWriter& writer, const std::vector<eng::Vector2>& list) {
  WriteList(writer, list, WriteVector2);
}
void WriteVector3Array(ByteWriter& writer, const std::vector<eng::Vector3>& list) {
  WriteList(writer, list, WriteVector3);
}

// The count is the number of pairs, not of integers: two pairs with all values from 0 to 127 take
// 5 bytes.
void WriteInt32Int32Dictionary(ByteWriter& writer, const IntMap& map) {
  WriteList(writer, map.Items(), [](ByteWriter& w, const IntMap::Item& item) {
    w.Write7BitEncodedInt(item.first);
    w.Write7BitEncodedInt(item.second);
  });
}

}  // namespace ashgrave::BinaryWriterExtension
