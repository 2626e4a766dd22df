#pragma once
// The settings store: named integers, floats, booleans and strings, kept in one JSON document
// ("settings.json") in the user's data folder. Changes stay in memory until Save, which replaces the file
// atomically and keeps the previous copy as "settings.json.bak".
//
// Nothing of the player's is dropped: a file that can not be read or does not parse is moved aside to
// the first free "<file>.corrupt", "<file>.corrupt.1", ... and the store falls back to the backup; a
// value the store can not read (an object, an array, null, a number out of range) is kept as it is and
// written back, and setting its name keeps the old value under "<name>.corrupt..." first.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace fw {

enum class SettingKind { Missing, Bool, Int, Float, String, Unreadable };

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
  // Writes the store. Answers false, logged, when the file could not be replaced, or when a file in the
  // way that does not read could not be moved aside (it is never overwritten).
  bool Save();

  // The document as text, without any file: LoadText replaces the store with the values of `text` and
  // answers false, leaving the store empty, when `text` is not a document of the store; `origin` names
  // the text in the log. SaveText is what Save writes.
  bool LoadText(std::string_view text, std::string_view origin = "settings text");
  std::string SaveText() const;

  bool HasSetting(std::string_view name) const { return values_.find(name) != values_.end(); }
  SettingKind GetKind(std::string_view name) const;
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

  // Copies the value of `name`, as it is, to the first free "<name>.corrupt", "<name>.corrupt.1", ...;
  // a copy that already holds the same value is answered instead of making another. Answers the copy's
  // name, or empty when there is no such setting or no free name.
  std::string KeepCopy(std::string_view name);

  // Runs inside Save just before the new file replaces the old one; answering false stops the save there,
  // as a crash would. Tests act out crashes with it.
  void SetBeforeReplaceHook(std::function<bool()> hook) { beforeReplace_ = std::move(hook); }
  // Runs before each file of the store is opened for reading; answering false fails that read as a file
  // without read permission would. Tests act out unreadable files with it, since a test running as root
  // reads every file whatever its permission bits say.
  void SetBeforeReadHook(std::function<bool(const std::filesystem::path&)> hook) { beforeRead_ = std::move(hook); }

 private:
  // A value read from a document that the store has no kind for, kept to be written back as it was.
  struct Unreadable {
    std::shared_ptr<const nlohmann::json> json;
  };
  using Value = std::variant<bool, int, float, std::string, Unreadable>;
  using Values = std::map<std::string, Value, std::less<>>;
  enum class ReadResult { Missing, Unreadable, Corrupt, Ok };

  template <class T>
  T Get(std::string_view name, T defaultValue) const;
  void Set(std::string_view name, Value value);
  static bool SameValue(const Value& a, const Value& b);
  // `report` logs the values kept as they are; a file read only to check it stays quiet.
  static bool ParseDocument(std::string_view text, std::string_view origin, Values& out, bool report);
  ReadResult ReadDocument(const std::filesystem::path& file, Values& out, bool report) const;
  // Answers false when the backup exists but can not be used; a backup that does not read is moved aside.
  bool RestoreBackup();
  // Moves a file at `file` that does not read as a document out of the way; answers false when it is in the
  // way and could not be moved.
  bool ClearUnreadable(const std::filesystem::path& file) const;

  std::filesystem::path folder_;
  Values values_;
  std::function<bool()> beforeReplace_;
  std::function<bool(const std::filesystem::path&)> beforeRead_;
};

}  // namespace fw
