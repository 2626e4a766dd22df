/*
 * Turns a table name into a row class name and an optional second name, creates the table and
 * starts its read; a bad name, an unknown row class or a failed creation returns false before any
 * read begins.
 */
#include "game/data/LoadDataTable.h"

#include <vector>

#include "engine/Log.h"
#include "game/shell/Constant.h"

namespace ashgrave::DataTableExtension {

bool LoadDataTable(fw::DataTableComponent& dataTable, std::string_view dataTableName,
                   const std::string& dataTableAssetName, void* userData) {
  // Empty pieces are kept: "Item" gives one part, "Item_B" gives "Item" and "B", and "A_B_C" gives
  // three and is refused.
  std::vector<std::string_view> parts;
  for (size_t start = 0;;) {
    size_t bar = dataTableName.find('_', start);
    parts.push_back(dataTableName.substr(start, bar == std::string_view::npos ? bar : bar - start));
    if (bar == std::string_view::npos) break;
    start = bar + 1;
  }
  if (dataTableName.empty() || parts.size() >= 3) {
    eng::log::Warning("Data table name is invalid.");
    return false;
  }
  const std::string rowTypeName = "DR" + std::string(parts[0]);
  if (!dataTable.HasRowType(rowTypeName)) {
    eng::log::Warning("Can not get data row type with class name '{0}'.", "Ashgrave." + rowTypeName);
    return false;
  }
  const std::string_view name = parts.size() == 2 ? parts[1] : std::string_view{};
  fw::DataTableBase* table = dataTable.CreateDataTable(rowTypeName, name);
  if (!table) return false;
  dataTable.ReadData(*table, dataTableAssetName, Constant::AssetPriority::DataTableAsset, userData);
  return true;
}

}  // namespace ashgrave::DataTableExtension
