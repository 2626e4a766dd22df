// Binary table files: the first byte picks one of the row classes, the rest is the file. Every row
// that decodes must write back and decode to the same row.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "framework/Asset.h"
#include "framework/DataTable.h"
#include "fuzz/FuzzSupport.h"
#include "game/data/DataRows.h"
#include "game/data/DataTableFile.h"
#include "game/data/DataTableReader.h"

namespace {

template <class Row>
void FuzzRows(std::span<const std::uint8_t> file) {
  std::vector<std::span<const std::uint8_t>> records;
  std::string error;
  if (!ashgrave::SplitBinaryRows(file, records, error)) return;
  for (auto record : records) {
    Row row;
    ashgrave::RowError rowError;
    if (!ashgrave::RowCodec::DecodeBytes(row, record, rowError)) continue;
    const std::vector<std::uint8_t> written = fuzz::Encode(row);
    Row again;
    fuzz::Require(ashgrave::RowCodec::DecodeBytes(again, written, rowError), "a written row decodes");
    fuzz::Require(fuzz::Encode(again) == written, "a written row decodes to the same row");
  }

  // The service's own path: framing, then each row's ParseDataRow.
  fw::Asset asset("Assets/GameMain/DataFiles/Fuzz.bytes", {file.begin(), file.end()});
  ashgrave::SplitDataTableAsset(asset, [](fw::DataTableComponent::RowInput input) {
    Row row;
    return std::visit([&](const auto& piece) { return row.ParseDataRow(piece); }, input);
  });
  // The whole read into a table, rows added by id: a table that reads holds at least one row.
  fw::DataTable<Row> table("Fuzz", "");
  if (ashgrave::ReadDataTableFile(table, "Assets/GameMain/DataFiles/Fuzz.bytes", file))
    fuzz::Require(table.Count() > 0, "a table that reads holds a row");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Quiet();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t pick = data[0] % std::tuple_size_v<ashgrave::GameDataRows>;
  const std::span<const std::uint8_t> file(data + 1, size - 1);
  std::size_t index = 0;
  ashgrave::ForEachDataRowType([&]<class Row>() {
    if (index++ == pick) FuzzRows<Row>(file);
  });
  return 0;
}
