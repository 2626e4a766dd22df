/*
 * Creates, finds and destroys data tables under a pair of row type name and table name, and fills
 * them from loaded assets. A read goes from ReadData through the asset loader to AddRows, which
 * lets the splitter cut the asset into rows, adds them as they come, and ends in one success or
 * failure event. The load callbacks carry names instead of a table pointer. A row type has to be
 * registered before a table of it is created, and the splitter has to be set by the time the asset
 * arrives.
 */
#include "framework/DataTableComponent.h"

#include "framework/LoadEvents.h"
#include "framework/ResourceComponent.h"

namespace fw {

DataTableBase* DataTableComponent::CreateDataTable(std::string_view rowTypeName, std::string_view name) {
  auto type = rowTypes_.find(rowTypeName);
  if (type == rowTypes_.end()) {
    eng::log::Error("Can not create data table: data row type '{0}' is not registered.", rowTypeName);
    return nullptr;
  }
  // An empty name is a key like any other, so DRItem and DRItem.Name are two tables side by side.
  Key key{std::string(rowTypeName), std::string(name)};
  if (tables_.contains(key)) {
    eng::log::Error("Data table '{0}' already exists.", tables_.at(key)->FullName());
    return nullptr;
  }
  auto table = type->second(std::string(name));
  // Taken before the move, which leaves table empty. The map owns the table from here on, and the
  // pointer holds until DestroyDataTable.
  DataTableBase* created = table.get();
  tables_.emplace(std::move(key), std::move(table));
  return created;
}

DataTableBase* DataTableComponent::GetDataTable(std::string_view rowTypeName, std::string_view name) const {
  auto it = tables_.find(Key{std::string(rowTypeName), std::string(name)});
  return it == tables_.end() ? nullptr : it->second.get();
}

bool DataTableComponent::DestroyDataTable(std::string_view rowTypeName, std::string_view name) {
  return tables_.erase(Key{std::string(rowTypeName), std::string(name)}) > 0;
}

void DataTableComponent::ReadData(const DataTableBase& table, const std::string& assetName, int priority,
                                  void* userData) {
  LoadAssetCallbacks callbacks;
  callbacks.success = [this, key = Key{table.RowTypeName(), table.Name()}, fullName = table.FullName()](
                          const std::string& path, const AssetPtr& asset, float seconds, void* data) {
    AddRows(key, fullName, path, asset, seconds, data);
  };
  callbacks.failure = [this](const std::string& path, LoadResourceStatus, const std::string& error, void* data) {
    Fail(path, error, data);
  };
  loader_.LoadAsset(assetName, priority, std::move(callbacks), userData);
}

void DataTableComponent::AddRows(const Key& key, const std::string& fullName, const std::string& assetName,
                                 const AssetPtr& asset, float seconds, void* userData) {
  DataTableBase* table = GetDataTable(key.first, key.second);
  if (!table) {
    Fail(assetName, eng::Format("Can not read '{0}': data table '{1}' no longer exists.", assetName, fullName),
         userData);
    return;
  }
  if (!splitter_) {
    Fail(assetName, eng::Format("Can not read data table '{0}': no row splitter is set.", fullName), userData);
    return;
  }
  // A file of no bytes is a lost or truncated table, never a table that happens to be empty.
  if (!asset || !IsTextAsset(*asset) || asset->Bytes().empty()) {
    Fail(assetName, eng::Format("Data table asset '{0}' is invalid.", assetName), userData);
    return;
  }
  // Rows count from 1, so 0 in failedRow means none was refused. Rows added before a refusal stay
  // in the table: when row 3 is refused, the read fails with failedRow 3 while rows 1 and 2 are
  // kept.
  int row = 0;
  int failedRow = 0;
  std::string addError;
  const bool split = splitter_(*asset, [&](RowInput input) {
    ++row;
    const bool added = std::visit([&](auto rowData) { return table->AddDataRow(rowData); }, input);
    if (!added && failedRow == 0) {
      failedRow = row;
      addError = table->LastAddError();
    }
    return added;
  });
  // Tested before split, because a refused row makes the splitter answer false as well and would
  // then be reported as a layout error. addError is filled for a taken Id; a row that did not
  // parse leaves it empty and gets the message with its number.
  if (failedRow > 0) {
    Fail(assetName,
         !addError.empty()
             ? addError
             : eng::Format("Can not add row {0} of '{1}' to data table '{2}'.", failedRow, assetName, fullName),
         userData);
    return;
  }
  if (!split) {
    Fail(assetName, eng::Format("Can not split '{0}' into rows of data table '{1}'.", assetName, fullName), userData);
    return;
  }
  // Only comments: nothing the game could look a row up in.
  if (row == 0) {
    Fail(assetName, eng::Format("Data table asset '{0}' holds no rows of data table '{1}'.", assetName, fullName),
         userData);
    return;
  }
  auto args = ReferencePool::Acquire<LoadDataTableSuccessEventArgs>();
  args->DataTableAssetName = assetName;
  args->Duration = seconds;
  args->UserData = userData;
  events_.Fire(this, std::move(args));
}

// Whoever asked reports the failure (the event carries the message), so it is not logged here too.
void DataTableComponent::Fail(const std::string& assetName, const std::string& message, void* userData) {
  auto args = ReferencePool::Acquire<LoadDataTableFailureEventArgs>();
  args->DataTableAssetName = assetName;
  args->ErrorMessage = message;
  args->UserData = userData;
  events_.Fire(this, std::move(args));
}

}  // namespace fw
