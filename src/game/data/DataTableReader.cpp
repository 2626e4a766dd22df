/*
 * Connects table files to the data-table service. SplitDataTableAsset cuts an asset into rows and
 * hands each to a callback, stopping at the first refusal; ReadDataTableFile runs the same
 * splitter with a callback that fills one table.
 */
#include "game/data/DataTableReader.h"

#include <string>
#include <variant>
#include <vector>

#include "engine/Log.h"
#include "game/data/DataRows.h"
#include "game/data/DataTableFile.h"

namespace ashgrave {

bool SplitDataTableAsset(const fw::Asset& asset, const std::function<bool(fw::DataTableComponent::RowInput)>& addRow) {
  if (asset.Path().ends_with(".bytes")) {
    std::vector<std::span<const std::uint8_t>> rows;
    std::string error;
    // The framing of the whole file is checked before a row is handed on, so a bad length adds
    // nothing, while a refused row leaves the earlier ones added.
    if (!SplitBinaryRows(asset.Bytes(), rows, error)) {
      eng::log::Warning("Can not split data table '{0}': {1}", asset.Path(), error);
      return false;
    }
    for (auto row : rows) {
      if (!addRow(row)) {
        eng::log::Warning("Can not parse data row bytes.");
        return false;
      }
    }
    return true;
  }
  for (const TextRow& row : SplitTextRows(asset.Text())) {
    if (!addRow(std::string_view(row.text))) {
      eng::log::Warning("Can not parse data row string '{0}'.", row.text);
      return false;
    }
  }
  return true;
}

bool ReadDataTableFile(fw::DataTableBase& table, const std::string& assetName, std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return false;
  const fw::Asset asset(assetName, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  int rows = 0;
  const bool split = SplitDataTableAsset(asset, [&](fw::DataTableComponent::RowInput row) {
    ++rows;
    // Passes the row on as the type the variant holds, text or bytes.
    return std::visit([&](auto input) { return table.AddDataRow(input); }, row);
  });
  // A text file of nothing but comment lines splits without error yet has 0 rows, so it fails
  // here.
  return split && rows > 0;
}

void RegisterDataRowTypes(fw::DataTableComponent& dataTables) {
  ForEachDataRowType([&]<class Row>() {
    const std::string name = "DR" + std::string(Row::kTableName);
    // A second start on the same framework finds them registered already.
    if (!dataTables.HasRowType(name)) dataTables.RegisterRowType<Row>(name);
  });
}

}  // namespace ashgrave
