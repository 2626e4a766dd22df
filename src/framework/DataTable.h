#pragma once
// Data tables: the rows of one row type, by Id. The row formats (tab-separated text, binary) belong
// to the game's row classes; a table only keeps the rows sorted by Id and refuses duplicates.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Log.h"

namespace fw {

class DataRowBase {
 public:
  virtual ~DataRowBase() = default;
  virtual int Id() const = 0;
  // One row of the text form (fields separated by tabs); false when it does not parse.
  virtual bool ParseDataRow(std::string_view text) = 0;
  // One row of the binary form.
  virtual bool ParseDataRow(std::span<const std::uint8_t> bytes) = 0;
};

class DataTableBase {
 public:
  virtual ~DataTableBase() = default;
  DataTableBase(const DataTableBase&) = delete;
  DataTableBase& operator=(const DataTableBase&) = delete;

  const std::string& Name() const { return name_; }
  const std::string& RowTypeName() const { return rowTypeName_; }
  // "DRItem", or "DRItem.Name" for a named table: how logs name it.
  std::string FullName() const { return name_.empty() ? rowTypeName_ : rowTypeName_ + "." + name_; }

  virtual int Count() const = 0;
  virtual bool HasDataRow(int id) const = 0;
  // False when the row does not parse or its Id is taken.
  virtual bool AddDataRow(std::string_view text) = 0;
  virtual bool AddDataRow(std::span<const std::uint8_t> bytes) = 0;
  // Why the latest AddDataRow refused a row that did parse (its Id was taken); empty otherwise.
  const std::string& LastAddError() const { return lastAddError_; }

 protected:
  DataTableBase(std::string rowTypeName, std::string name)
      : rowTypeName_(std::move(rowTypeName)), name_(std::move(name)) {}

  std::string lastAddError_;

 private:
  std::string rowTypeName_;
  std::string name_;
};

template <class T>
class DataTable final : public DataTableBase {
  static_assert(std::is_base_of_v<DataRowBase, T> && std::is_default_constructible_v<T>);

 public:
  DataTable(std::string rowTypeName, std::string name) : DataTableBase(std::move(rowTypeName), std::move(name)) {}

  int Count() const override { return static_cast<int>(rows_.size()); }
  bool HasDataRow(int id) const override { return rows_.contains(id); }
  // Null when no row has the Id.
  const T* GetDataRow(int id) const {
    auto it = rows_.find(id);
    return it == rows_.end() ? nullptr : it->second.get();
  }
  // Ascending Id.
  std::vector<const T*> GetAllDataRows() const {
    return GetDataRows([](const T&) { return true; });
  }
  std::vector<const T*> GetDataRows(const std::function<bool(const T&)>& predicate) const {
    std::vector<const T*> rows;
    for (const auto& [id, row] : rows_)
      if (predicate(*row)) rows.push_back(row.get());
    return rows;
  }
  // Null when the table is empty.
  const T* MinIdDataRow() const { return rows_.empty() ? nullptr : rows_.begin()->second.get(); }
  const T* MaxIdDataRow() const { return rows_.empty() ? nullptr : rows_.rbegin()->second.get(); }

  bool AddDataRow(std::string_view text) override { return Add(text); }
  bool AddDataRow(std::span<const std::uint8_t> bytes) override { return Add(bytes); }

 private:
  template <class Input>
  bool Add(Input input) {
    lastAddError_.clear();
    auto row = std::make_unique<T>();
    if (!row->ParseDataRow(input)) return false;
    const int id = row->Id();
    if (rows_.contains(id)) {
      lastAddError_ = eng::Format("Already exist '{0}' in data table '{1}'.", id, FullName());
      eng::log::Error("{0}", lastAddError_);
      return false;
    }
    rows_.emplace(id, std::move(row));
    return true;
  }

  std::map<int, std::unique_ptr<T>> rows_;
};

}  // namespace fw
