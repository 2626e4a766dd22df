#pragma once
// The data-table service: row types registered by name, tables created from a row-type name (as the
// table files name them), and reads that feed an asset's rows into a table. The asset layout belongs
// to the game, which sets the row splitter; a read is answered by a LoadDataTableSuccess or
// LoadDataTableFailure event.

#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <variant>

#include "engine/Log.h"
#include "framework/Asset.h"
#include "framework/AssetLoader.h"
#include "framework/DataTable.h"
#include "framework/EventComponent.h"

namespace fw {

class DataTableComponent {
 public:
  // One row as the splitter found it: a line of the text form or the bytes of a binary row.
  using RowInput = std::variant<std::string_view, std::span<const std::uint8_t>>;
  // Feeds every row of the asset to the function and stops when it answers false; answers false when
  // the asset is not laid out as expected or a row was refused.
  using RowSplitter = std::function<bool(const Asset&, const std::function<bool(RowInput)>&)>;

  DataTableComponent(EventComponent& events, AssetLoader& loader) : events_(events), loader_(loader) {}
  DataTableComponent(const DataTableComponent&) = delete;
  DataTableComponent& operator=(const DataTableComponent&) = delete;

  // One name per row type and one row type per name.
  template <class T>
  bool RegisterRowType(const std::string& rowTypeName) {
    if (rowTypeName.empty() || rowTypes_.contains(rowTypeName) || typeNames_.contains(typeid(T))) {
      eng::log::Error("Data row type '{0}' is invalid or already registered.", rowTypeName);
      return false;
    }
    rowTypes_.emplace(rowTypeName, [rowTypeName](std::string name) -> std::unique_ptr<DataTableBase> {
      return std::make_unique<DataTable<T>>(rowTypeName, std::move(name));
    });
    typeNames_.emplace(typeid(T), rowTypeName);
    return true;
  }
  bool HasRowType(std::string_view rowTypeName) const { return rowTypes_.find(rowTypeName) != rowTypes_.end(); }

  // Null, with an error, for an unknown row type or a table that exists already.
  DataTableBase* CreateDataTable(std::string_view rowTypeName, std::string_view name = "");
  bool HasDataTable(std::string_view rowTypeName, std::string_view name = "") const {
    return GetDataTable(rowTypeName, name) != nullptr;
  }
  DataTableBase* GetDataTable(std::string_view rowTypeName, std::string_view name = "") const;
  bool DestroyDataTable(std::string_view rowTypeName, std::string_view name = "");
  int Count() const { return static_cast<int>(tables_.size()); }

  template <class T>
  bool HasDataTable(std::string_view name = "") const {
    return GetDataTable<T>(name) != nullptr;
  }
  // Null when T is not registered or the table does not exist.
  template <class T>
  DataTable<T>* GetDataTable(std::string_view name = "") const {
    auto it = typeNames_.find(typeid(T));
    if (it == typeNames_.end()) return nullptr;
    // The factory registered under this name makes DataTable<T> and nothing else.
    return static_cast<DataTable<T>*>(GetDataTable(it->second, name));
  }
  template <class T>
  bool DestroyDataTable(std::string_view name = "") {
    auto it = typeNames_.find(typeid(T));
    return it != typeNames_.end() && DestroyDataTable(it->second, name);
  }

  void SetRowSplitter(RowSplitter splitter) { splitter_ = std::move(splitter); }
  // Loads the asset and adds its rows to the table. The table is found again by its names when the
  // asset arrives, so destroying it meanwhile fails the read instead of writing into a dead table.
  void ReadData(const DataTableBase& table, const std::string& assetName, int priority = 0, void* userData = nullptr);

 private:
  using Factory = std::function<std::unique_ptr<DataTableBase>(std::string name)>;
  using Key = std::pair<std::string, std::string>;  // row type name, table name

  void AddRows(const Key& key, const std::string& fullName, const std::string& assetName, const AssetPtr& asset,
               float seconds, void* userData);
  void Fail(const std::string& assetName, const std::string& message, void* userData);

  EventComponent& events_;
  AssetLoader& loader_;
  RowSplitter splitter_;
  std::map<std::string, Factory, std::less<>> rowTypes_;
  std::unordered_map<std::type_index, std::string> typeNames_;
  std::map<Key, std::unique_ptr<DataTableBase>> tables_;
};

}  // namespace fw
