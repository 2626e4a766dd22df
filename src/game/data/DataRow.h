#pragma once
// What every game data row shares. A row class lists its columns once, in file order, in a static
// `Columns()` tuple of (name, member) entries; the codec below walks that one list to read the text
// form, read the binary form and write the binary form, so the three cannot disagree on the order.
//
// A row class also states `kTableName` and `kFirstTextCell`, the text cell its first column is in
// (cell 1 is always the Id; cell 2 is a comment in most tables). In the binary form the columns
// always follow the Id directly.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/Format.h"
#include "engine/Log.h"
#include "engine/Numbers.h"
#include "framework/DataTable.h"
#include "game/data/ByteStream.h"
#include "game/data/Cells.h"
#include "game/data/DataTableFile.h"

namespace ashgrave {

template <class Row, class T>
struct Column {
  using Type = T;
  std::string_view name;
  T Row::*member;
};
template <class Row, class T>
Column(std::string_view, T Row::*) -> Column<Row, T>;

class DataRow : public fw::DataRowBase {
 public:
  int Id() const final { return id_; }

 private:
  friend struct RowCodec;
  int id_ = 0;
};

// Why a row did not decode: the column (empty for the framing) and the reader's message.
struct RowError {
  std::string column;
  std::string message;

  std::string Describe() const { return column.empty() ? message : eng::Format("Column '{0}': {1}", column, message); }
};

struct RowCodec {
  // One text line, escapes already replaced.
  template <class Row>
  static bool DecodeText(Row& row, std::string_view line, RowError& error) {
    const std::vector<std::string_view> cells = SplitTextCells(line);
    if (cells.size() < 2) {
      error = {"Id", "The row has no Id cell."};
      return false;
    }
    auto id = eng::num::ParseInt(cells[1]);
    if (!id) {
      error = {"Id", eng::Format("Id '{0}' is not an integer.", cells[1])};
      return false;
    }
    static_cast<DataRow&>(row).id_ = *id;
    std::size_t index = Row::kFirstTextCell;
    return ForEachColumn<Row>([&](const auto& column) {
      using T = typename std::remove_cvref_t<decltype(column)>::Type;
      if (index >= cells.size()) {
        error = {std::string(column.name),
                 eng::Format("Cell {0} is missing: the row has {1} cells.", index, cells.size())};
        return false;
      }
      std::string message;
      if (!CellCodec<T>::Parse(cells[index++], row.*column.member, message)) {
        error = {std::string(column.name), std::move(message)};
        return false;
      }
      return true;
    });
  }

  // Exactly one row record's bytes; bytes after the last column are ignored.
  template <class Row>
  static bool DecodeBytes(Row& row, std::span<const std::uint8_t> bytes, RowError& error) {
    ByteReader reader(bytes);
    if (!reader.Read7BitEncodedInt(static_cast<DataRow&>(row).id_)) {
      error = {"Id", reader.Error()};
      return false;
    }
    return ForEachColumn<Row>([&](const auto& column) {
      using T = typename std::remove_cvref_t<decltype(column)>::Type;
      if (CellCodec<T>::Read(reader, row.*column.member)) return true;
      error = {std::string(column.name), reader.Error()};
      return false;
    });
  }

  // The row data of one record, without its length.
  template <class Row>
  static void EncodeBytes(const Row& row, ByteWriter& writer) {
    writer.Write7BitEncodedInt(row.Id());
    ForEachColumn<Row>([&](const auto& column) {
      using T = typename std::remove_cvref_t<decltype(column)>::Type;
      CellCodec<T>::Write(writer, row.*column.member);
      return true;
    });
  }

  // The two `ParseDataRow` overrides: decode, and log why when the row does not.
  template <class Row>
  static bool ParseText(Row& row, std::string_view line) {
    RowError error;
    if (DecodeText(row, line, error)) return true;
    eng::log::Warning("{0}", error.Describe());
    return false;
  }
  template <class Row>
  static bool ParseBytes(Row& row, std::span<const std::uint8_t> bytes) {
    RowError error;
    if (DecodeBytes(row, bytes, error)) return true;
    eng::log::Warning("{0}", error.Describe());
    return false;
  }

  // Calls `f` on every column in file order until it answers false.
  template <class Row, class F>
  static bool ForEachColumn(F&& f) {
    return std::apply([&](const auto&... column) { return (f(column) && ...); }, Row::Columns());
  }
};

}  // namespace ashgrave
