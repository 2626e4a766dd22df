#pragma once
// The config table: values by name, each kept in its bool, int, float and text forms so that a
// reader takes the form it wants. The file format belongs to the game, which sets the parser; a read
// loads the text asset and is answered by a LoadConfigSuccess or LoadConfigFailure event.

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "framework/AssetLoader.h"
#include "framework/EventComponent.h"

namespace fw {

class ConfigComponent {
 public:
  using Parser = std::function<bool(ConfigComponent&, std::string_view text)>;

  ConfigComponent(EventComponent& events, AssetLoader& loader) : events_(events), loader_(loader) {}
  ConfigComponent(const ConfigComponent&) = delete;
  ConfigComponent& operator=(const ConfigComponent&) = delete;

  void SetParser(Parser parser) { parser_ = std::move(parser); }
  void ReadData(const std::string& assetName, int priority = 0, void* userData = nullptr);

  // The forms are read from the text; a form the text is not (say "abc" as an int) holds false / 0.
  bool AddConfig(std::string_view name, std::string_view text);
  // False for an empty or an existing name.
  bool AddConfig(std::string_view name, bool boolValue, int intValue, float floatValue, std::string_view stringValue);
  bool HasConfig(std::string_view name) const { return configs_.find(name) != configs_.end(); }
  bool RemoveConfig(std::string_view name);
  void RemoveAllConfigs() { configs_.clear(); }
  int Count() const { return static_cast<int>(configs_.size()); }

  // A missing name is a content error: logged, and answered false / 0 / "".
  bool GetBool(std::string_view name) const;
  int GetInt(std::string_view name) const;
  float GetFloat(std::string_view name) const;
  std::string GetString(std::string_view name) const;
  // A missing name quietly answers the default.
  bool GetBool(std::string_view name, bool defaultValue) const;
  int GetInt(std::string_view name, int defaultValue) const;
  float GetFloat(std::string_view name, float defaultValue) const;
  std::string GetString(std::string_view name, std::string_view defaultValue) const;

 private:
  struct ConfigData {
    bool boolValue;
    int intValue;
    float floatValue;
    std::string stringValue;
  };
  const ConfigData* Find(std::string_view name) const;
  const ConfigData* FindOrLog(std::string_view name) const;
  void Fail(const std::string& assetName, const std::string& message, void* userData);

  EventComponent& events_;
  AssetLoader& loader_;
  Parser parser_;
  std::map<std::string, ConfigData, std::less<>> configs_;
};

}  // namespace fw
