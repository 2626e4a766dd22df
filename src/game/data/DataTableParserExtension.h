#pragma once
// Text-form readers of the vector, list and map cells. Each answers false with `error` set when the
// cell is malformed. A list or map cell that is empty or reads "null" (any case) is absent, which is
// not the same as an empty list: the binary form cannot say "absent".

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "game/data/CellTypes.h"

namespace ashgrave::DataTableParserExtension {

bool IsAbsentCell(std::string_view cell);

// "x,y" and "x,y,z"; every part must parse and the part count must match.
bool ParseVector2(std::string_view cell, eng::Vector2& out, std::string& error);
bool ParseVector3(std::string_view cell, eng::Vector3& out, std::string& error);
bool ParseVector2Int(std::string_view cell, Int2& out, std::string& error);
bool ParseVector3Int(std::string_view cell, Int3& out, std::string& error);

// Elements separated by ",".
bool ParseSingleArray(std::string_view cell, std::optional<std::vector<float>>& out, std::string& error);
bool ParseInt32Array(std::string_view cell, std::optional<std::vector<int>>& out, std::string& error);
// Elements are kept as they stand, empty ones included.
bool ParseStringArray(std::string_view cell, std::optional<std::vector<std::string>>& out, std::string& error);

// Vectors separated by "|".
bool ParseVector2IntArray(std::string_view cell, std::optional<std::vector<Int2>>& out, std::string& error);
bool ParseVector2Array(std::string_view cell, std::optional<std::vector<eng::Vector2>>& out, std::string& error);
bool ParseVector3Array(std::string_view cell, std::optional<std::vector<eng::Vector3>>& out, std::string& error);

// Items "(key#value)" separated by "|". The first and last characters of an item are dropped
// unchecked, whatever they are; a repeated key fails.
bool ParseInt32Int32Dictionary(std::string_view cell, std::optional<IntMap>& out, std::string& error);

}  // namespace ashgrave::DataTableParserExtension
