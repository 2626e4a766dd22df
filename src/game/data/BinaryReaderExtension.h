#pragma once
// Binary-form readers of the vector, list and map cells, each over a reader positioned at the value
// (for lists, at the count). Counts are checked against the bytes left before anything is sized.
// On failure the reader holds the message and `out` may hold part of the value.

#include <string>
#include <vector>

#include "engine/Math.h"
#include "game/data/ByteStream.h"
#include "game/data/CellTypes.h"

namespace ashgrave::BinaryReaderExtension {

bool ReadVector2(ByteReader& reader, eng::Vector2& out);
bool ReadVector3(ByteReader& reader, eng::Vector3& out);
// Integer vectors are stored as 4-byte integers, not 7-bit ones.
bool ReadVector2Int(ByteReader& reader, Int2& out);
bool ReadVector3Int(ByteReader& reader, Int3& out);

bool ReadSingleArray(ByteReader& reader, std::vector<float>& out);
bool ReadInt32Array(ByteReader& reader, std::vector<int>& out);
bool ReadStringArray(ByteReader& reader, std::vector<std::string>& out);
bool ReadVector2IntArray(ByteReader& reader, std::vector<Int2>& out);
bool ReadVector2Array(ByteReader& reader, std::vector<eng::Vector2>& out);
bool ReadVector3Array(ByteReader& reader, std::vector<eng::Vector3>& out);
// A repeated key fails the read.
bool ReadInt32Int32Dictionary(ByteReader& reader, IntMap& out);

}  // namespace ashgrave::BinaryReaderExtension

// The exact mirror of the readers above, for the table tool.
namespace ashgrave::BinaryWriterExtension {

void WriteVector2(ByteWriter& writer, eng::Vector2 v);
void WriteVector3(ByteWriter& writer, eng::Vector3 v);
void WriteVector2Int(ByteWriter& writer, Int2 v);
void WriteVector3Int(ByteWriter& writer, Int3 v);

void WriteSingleArray(ByteWriter& writer, const std::vector<float>& list);
void WriteInt32Array(ByteWriter& writer, const std::vector<int>& list);
void WriteStringArray(ByteWriter& writer, const std::vector<std::string>& list);
void WriteVector2IntArray(ByteWriter& writer, const std::vector<Int2>& list);
void WriteVector2Array(ByteWriter& writer, const std::vector<eng::Vector2>& list);
void WriteVector3Array(ByteWriter& writer, const std::vector<eng::Vector3>& list);
void WriteInt32Int32Dictionary(ByteWriter& writer, const IntMap& map);

}  // namespace ashgrave::BinaryWriterExtension
