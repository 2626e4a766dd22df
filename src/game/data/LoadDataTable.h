#pragma once
// Creating a data table from its name and starting to read it.

#include <string>
#include <string_view>

#include "framework/DataTableComponent.h"

namespace ashgrave::DataTableExtension {

// `dataTableName` is the table's bare name ("Item"), or the name, "_" and a second word for another
// table of the same row class. The rows arrive later; the service fires its load-succeeded or
// load-failed event with `dataTableAssetName` and `userData`. Answers whether the read was started.
bool LoadDataTable(fw::DataTableComponent& dataTable, std::string_view dataTableName,
                   const std::string& dataTableAssetName, void* userData);

}  // namespace ashgrave::DataTableExtension
