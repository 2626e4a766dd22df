#pragma once
// The save component: one cached object per record type for the whole run. A record is read from the
// settings store (key "Persistent" + its type name) on its first access, or created with its defaults
// and stored at once; every later access answers the same object.
//
// A stored value that does not read whole (a text that does not parse, members of the wrong kind, a value
// that is not a text at all) is kept under the first free "Persistent{0}.corrupt", "Persistent{0}.corrupt.1",
// ... before anything can replace it, so progress is never overwritten without a copy.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "game/progress/PersistentData.h"

namespace ashgrave {

class PersistentDataComponent {
 public:
  // Null when the record neither exists nor may be created.
  template <class T>
  T* GetData(bool autoCreate = true) {
    return dynamic_cast<T*>(
        GetData(T::kTypeName, autoCreate, []() -> std::unique_ptr<PersistentData> { return std::make_unique<T>(); }));
  }

  template <class T>
  void SavePersistentData() {
    SavePersistentData(T::kTypeName);
  }
  // Writes the cached record of the same type (a record that is not cached is not written).
  void SavePersistentData(const PersistentData& data);
  void SavePersistentData(std::string_view dataName);
  // Writes `data` under `fullName` and saves the settings store.
  void SavePersistentData(std::string_view fullName, const PersistentData& data);

  static std::string GetFullName(std::string_view dataName);

 private:
  using Factory = std::unique_ptr<PersistentData> (*)();
  PersistentData* GetData(std::string_view name, bool autoCreate, Factory create);
  // The stored record, or null when there is none or it can not be read at all (then a copy is kept).
  std::unique_ptr<PersistentData> Read(std::string_view name, Factory create);

  std::map<std::string, std::unique_ptr<PersistentData>, std::less<>> _dataCache;
};

}  // namespace ashgrave
