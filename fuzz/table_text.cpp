// Text tables: the first byte picks one of the row classes, the rest is the file. A file that
// compiles must give one binary record per text row, each decoding to the row the text gave.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/Asset.h"
#include "fuzz/FuzzSupport.h"
#include "game/data/DataRows.h"
#include "game/data/DataTableFile.h"
#include "game/data/DataTableReader.h"
#include "game/data/TableCompiler.h"

namespace {

// Takes one text down two routes, row by row through DecodeText and whole through
// CompileTextTable, then checks that they agree. The rows of the first route are the yardstick for
// the second.
template <class Row>
void FuzzText(std::string_view text) {
  const std::vector<ashgrave::TextRow> lines = ashgrave::SplitTextRows(text);
  std::vector<std::uint8_t> file;
  ashgrave::TableCompileError compileError;
  const bool compiled = ashgrave::CompileTextTable(Row::kTableName, text, file, compileError);

  std::vector<std::vector<std::uint8_t>> fromText;
  bool allDecode = true;
  for (const ashgrave::TextRow& line : lines) {
    Row row;
    ashgrave::RowError rowError;
    if (!ashgrave::RowCodec::DecodeText(row, line.text, rowError)) {
      // Stopping here leaves fromText short, which no later check sees: the compiled branch
      // requires allDecode before it compares counts.
      allDecode = false;
      break;
    }
    fromText.push_back(fuzz::Encode(row));
  }
  // Only one direction is demanded: a compile may fail even though each row decoded, but then it
  // must leave file empty.
  if (!compiled) {
    fuzz::Require(file.empty(), "a failed compile leaves no output");
  } else {
    fuzz::Require(allDecode, "a compiled table has only rows that decode");
    std::vector<std::span<const std::uint8_t>> records;
    std::string error;
    fuzz::Require(ashgrave::SplitBinaryRows(file, records, error), "a compiled table splits");
    fuzz::Require(records.size() == fromText.size(), "one record per text row");
    for (std::size_t i = 0; i < records.size(); ++i) {
      Row row;
      ashgrave::RowError rowError;
      fuzz::Require(ashgrave::RowCodec::DecodeBytes(row, records[i], rowError), "a compiled record decodes");
      // Rows are compared as encoded bytes, so Row needs no equality operator.
      fuzz::Require(fuzz::Encode(row) == fromText[i], "a compiled record decodes to the text's row");
    }
  }

  // The service's own path for a text asset.
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  fw::Asset asset("Assets/GameMain/DataFiles/Fuzz.txt", {bytes, bytes + text.size()});
  // The result is ignored, so this part only exercises the path; std::visit hands ParseDataRow
  // whichever form of row the input holds.
  ashgrave::SplitDataTableAsset(asset, [](fw::DataTableComponent::RowInput input) {
    Row row;
    return std::visit([&](const auto& piece) { return row.ParseDataRow(piece); }, input);
  });
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Quiet();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Without a first byte there is nothing to pick with, and size - 1 would wrap round.
  if (size == 0) return 0;
  const std::size_t pick = data[0] % std::tuple_size_v<ashgrave::GameDataRows>;
  const std::string_view text = fuzz::AsText(data + 1, size - 1);
  std::size_t index = 0;
  ashgrave::ForEachDataRowType([&]<class Row>() {
    // The running index turns the run-time pick into a template argument: with pick 2, only the
    // third call runs FuzzText.
    if (index++ == pick) FuzzText<Row>(text);
  });
  return 0;
}
