#pragma once
// Hooks the table formats into the data-table service.

#include <functional>

#include "framework/Asset.h"
#include "framework/DataTableComponent.h"

namespace ashgrave {

// The service's row splitter: an asset whose path ends with ".bytes" is read in the binary form,
// any other in the text form. A framing error is logged and answers false.
bool SplitDataTableAsset(const fw::Asset& asset, const std::function<bool(fw::DataTableComponent::RowInput)>& addRow);

// Registers every row class under "DR" + its table name ("DRItem"), skipping those already registered.
void RegisterDataRowTypes(fw::DataTableComponent& dataTables);

}  // namespace ashgrave
