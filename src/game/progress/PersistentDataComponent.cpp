/*
 * Loads save records from the settings store, caches them by type name and writes them back as
 * JSON text. GetData tries the cache, then the store through Read, and creates a record last.
 * Saving goes by name through the same cache, so a record has to be cached before it can be
 * written.
 */
#include "game/progress/PersistentDataComponent.h"

#include <nlohmann/json.hpp>
#include <typeinfo>

#include "engine/Format.h"
#include "engine/Log.h"
#include "framework/SettingComponent.h"
#include "game/shell/GameEntry.h"

namespace ashgrave {

namespace {

fw::SettingComponent* Setting() {
  fw::SettingComponent* setting = GameEntry::Setting();
  if (!setting) eng::log::Error("Setting component is not bound.");
  return setting;
}

}  // namespace

// Goes by type name, so the cached record is what gets written. GetData caches a record after
// OnCreate and OnLoad, so a Save from inside either of them on first access writes nothing.
void PersistentData::Save() {
  PersistentDataComponent* component = GameEntry::PersistentData();
  if (!component) {
    eng::log::Error("Persistent data component is not bound; '{0}' was not saved.", TypeName());
    return;
  }
  component->SavePersistentData(*this);
}

// With exceptions off, a failed parse gives a discarded value, which is no object; broken text and
// valid JSON such as [1] therefore both end as NotAnObject.
PersistentData::TextRead PersistentData::ReadText(std::string_view text) {
  const nlohmann::json object = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!object.is_object()) return TextRead::NotAnObject;
  return FromJson(object) == 0 ? TextRead::Whole : TextRead::Partial;
}

std::string PersistentDataComponent::GetFullName(std::string_view dataName) {
  return eng::Format("Persistent{0}", dataName);
}

PersistentData* PersistentDataComponent::GetData(std::string_view name, bool autoCreate, Factory create) {
  if (name.empty()) {
    eng::log::Error("获取数据失败,数据名称为空");
    return nullptr;
  }
  // The map owns the records and nothing here erases an entry, so the pointer stays usable as long
  // as the component lives.
  if (auto it = _dataCache.find(name); it != _dataCache.end()) return it->second.get();

  if (std::unique_ptr<PersistentData> stored = Read(name, create)) {
    stored->OnLoad();
    return _dataCache.emplace(std::string(name), std::move(stored)).first->second.get();
  }
  if (!autoCreate) {
    eng::log::Error("未找到持久化数据文件：{0}", name);
    return nullptr;
  }
  std::unique_ptr<PersistentData> created = create();
  created->OnCreate();
  created->OnLoad();
  // Has to be cached before the save below, which looks the record up by name and silently skips
  // one it does not find.
  PersistentData* data = _dataCache.emplace(std::string(name), std::move(created)).first->second.get();
  SavePersistentData(*data);
  return data;
}

std::unique_ptr<PersistentData> PersistentDataComponent::Read(std::string_view name, Factory create) {
  fw::SettingComponent* setting = Setting();
  if (!setting) return nullptr;
  const std::string fullName = GetFullName(name);
  // Whatever can not be read is lost at the next write of the record, so it is kept first, as it is, under
  // the first free "<key>.corrupt..." name; copies kept at earlier starts are never replaced.
  const auto keep = [&] {
    const std::string copy = setting->KeepCopy(fullName);
    if (copy.empty()) {
      eng::log::Error("Persistent data '{0}' can not be read and no copy of it can be kept.", name);
      return copy;
    }
    // Stores the copy now, before a new or partly read record can be written over the original
    // key.
    setting->Save();
    return copy;
  };

  switch (setting->GetKind(fullName)) {
    case fw::SettingKind::Missing:
      return nullptr;
    case fw::SettingKind::String:
      break;
    default:
      eng::log::Error("Persistent data '{0}' is not stored as a text; kept it under '{1}' and started a new record.",
                      name, keep());
      return nullptr;
  }
  const std::string text = setting->GetString(fullName);
  // Counts as no record; there is nothing to keep, so no copy is made.
  if (text.empty()) return nullptr;

  std::unique_ptr<PersistentData> data = create();
  switch (data->ReadText(text)) {
    case PersistentData::TextRead::Whole:
      return data;
    case PersistentData::TextRead::Partial:
      eng::log::Warning("Persistent data '{0}' had unreadable members; kept the text under '{1}'.", name, keep());
      // Members that failed keep the defaults create() gave them, while the rest of the progress
      // survives.
      return data;
    case PersistentData::TextRead::NotAnObject:
      break;
  }
  eng::log::Error("Persistent data '{0}' is not a JSON object; kept it under '{1}' and started a new record.", name,
                  keep());
  return nullptr;
}

void PersistentDataComponent::SavePersistentData(const PersistentData& data) {
  const std::string_view name = data.TypeName();
  if (name.empty()) {
    eng::log::Error("未找到持久化数据文件对应名称，type：{0}", typeid(data).name());
    return;
  }
  SavePersistentData(name);
}

void PersistentDataComponent::SavePersistentData(std::string_view dataName) {
  auto it = _dataCache.find(dataName);
  if (it == _dataCache.end()) return;
  SavePersistentData(GetFullName(dataName), *it->second);
}

// Replaces the whole text under the key, then saves the store at once, so each record save is also
// a store save.
void PersistentDataComponent::SavePersistentData(std::string_view fullName, const PersistentData& data) {
  fw::SettingComponent* setting = Setting();
  if (!setting) return;
  setting->SetString(fullName, data.ToJson());
  setting->Save();
}

}  // namespace ashgrave
