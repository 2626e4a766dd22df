#pragma once
// Hooks the table formats into the data-table service.

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "framework/Asset.h"
#include "framework/DataTableComponent.h"

namespace ashgrave {

// The service's row splitter: an asset whose path ends with ".bytes" is read in the binary form,
// any other in the text form. A framing error is logged and answers false.
bool SplitDataTableAsset(const fw::Asset& asset, const std::function<bool(fw::DataTableComponent::RowInput)>& addRow);

// One whole table file into `table`, as the service reads it once loaded: the form chosen by the name,
// every row added. False when the file is empty, holds no row, or a row is refused. Needs no engine.
bool ReadDataTableFile(fw::DataTableBase& table, const std::string& assetName, std::span<const std::uint8_t> bytes);

// Registers every row class under "DR" + its table name ("DRItem"), skipping those already registered.
void RegisterDataRowTypes(fw::DataTableComponent& dataTables);

}  // namespace ashgrave
