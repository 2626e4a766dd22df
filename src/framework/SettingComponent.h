#pragma once
// The settings store: named integers, floats, booleans and strings, kept in one JSON document
// ("settings.json") in the user's data folder. Changes stay in memory until Save, which replaces the file
// atomically and keeps the previous copy as "settings.json.bak". A corrupt file is moved aside, never
// overwritten, and the store falls back to the backup.

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace fw {

class SettingComponent {
 public:
  SettingComponent() = default;
  explicit SettingComponent(std::filesystem::path folder) : folder_(std::move(folder)) {}

  // The data folder; nothing is read until Load.
  void Init(std::filesystem::path folder) { folder_ = std::move(folder); }
  std::filesystem::path FilePath() const { return folder_ / "settings.json"; }
  std::filesystem::path BackupPath() const { return folder_ / "settings.json.bak"; }

  // Replaces the store with the document. Answers false when there is no folder or the document was corrupt
  // or unreadable (the store then holds the backup's values, or nothing). No file at all is an empty store.
  bool Load();
  // Writes the store. Answers false, logged, when the file could not be replaced.
  bool Save();

  bool HasSetting(std::string_view name) const { return values_.find(name) != values_.end(); }
  bool RemoveSetting(std::string_view name);
  void RemoveAllSettings() { values_.clear(); }
  int Count() const { return static_cast<int>(values_.size()); }
  std::vector<std::string> GetAllSettingNames() const;

  // A missing setting, or one of another kind, answers the default.
  bool GetBool(std::string_view name, bool defaultValue = false) const;
  int GetInt(std::string_view name, int defaultValue = 0) const;
  float GetFloat(std::string_view name, float defaultValue = 0) const;
  std::string GetString(std::string_view name, std::string_view defaultValue = {}) const;

  // Names must be non-empty UTF-8, strings UTF-8 and floats finite (JSON has no NaN or infinity);
  // anything else is logged and not stored.
  void SetBool(std::string_view name, bool value);
  void SetInt(std::string_view name, int value);
  void SetFloat(std::string_view name, float value);
  void SetString(std::string_view name, std::string_view value);

  // Runs inside Save just before the new file replaces the old one; answering false stops the save there,
  // as a crash would. Tests act out crashes with it.
  void SetBeforeReplaceHook(std::function<bool()> hook) { beforeReplace_ = std::move(hook); }

 private:
  using Value = std::variant<bool, int, float, std::string>;
  template <class T>
  T Get(std::string_view name, T defaultValue) const;
  void Set(std::string_view name, Value value);

  std::filesystem::path folder_;
  std::map<std::string, Value, std::less<>> values_;
  std::function<bool()> beforeReplace_;
};

}  // namespace fw
