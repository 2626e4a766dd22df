/*
 * Loads config text, hands it to the game's parser and serves the resulting values by name.
 * ReadData starts a load whose callbacks run the parser, which gets this component to add entries
 * to, and then fire a success or failure event that carries the caller's userData. The getters
 * share Find, and those without a default go through FindOrLog so that a missing name is reported.
 */
#include "framework/ConfigComponent.h"

#include "engine/Log.h"
#include "engine/Numbers.h"
#include "framework/LoadEvents.h"
#include "framework/ResourceComponent.h"

namespace fw {

void ConfigComponent::ReadData(const std::string& assetName, int priority, void* userData) {
  LoadAssetCallbacks callbacks;
  // The callbacks hold this, so the component must outlive a running load.
  callbacks.success = [this](const std::string& path, const AssetPtr& asset, float seconds, void* data) {
    // The parser is looked up when the asset arrives, so it may be set after ReadData was called.
    if (!parser_) {
      Fail(path, eng::Format("Can not parse config '{0}': no config parser is set.", path), data);
      return;
    }
    if (!asset || !IsTextAsset(*asset)) {
      Fail(path, eng::Format("Config asset '{0}' is invalid.", path), data);
      return;
    }
    // Entries the parser added before it answered false are not rolled back here.
    if (!parser_(*this, asset->Text())) {
      Fail(path, eng::Format("Can not parse config '{0}'.", path), data);
      return;
    }
    auto args = ReferencePool::Acquire<LoadConfigSuccessEventArgs>();
    args->ConfigAssetName = path;
    args->Duration = seconds;
    args->UserData = data;
    events_.Fire(this, std::move(args));
  };
  callbacks.failure = [this](const std::string& path, LoadResourceStatus, const std::string& error, void* data) {
    Fail(path, error, data);
  };
  loader_.LoadAsset(assetName, priority, std::move(callbacks), userData);
}

// Whoever asked reports the failure (the event carries the message), so it is not logged here too.
void ConfigComponent::Fail(const std::string& assetName, const std::string& message, void* userData) {
  auto args = ReferencePool::Acquire<LoadConfigFailureEventArgs>();
  args->ConfigAssetName = assetName;
  args->ErrorMessage = message;
  args->UserData = userData;
  events_.Fire(this, std::move(args));
}

bool ConfigComponent::AddConfig(std::string_view name, std::string_view text) {
  return AddConfig(name, eng::num::ParseBool(text).value_or(false), eng::num::ParseInt(text).value_or(0),
                   eng::num::ParseFloat(text).value_or(0.0f), text);
}

bool ConfigComponent::AddConfig(std::string_view name, bool boolValue, int intValue, float floatValue,
                                std::string_view stringValue) {
  if (name.empty()) {
    eng::log::Error("Config name is invalid.");
    return false;
  }
  // emplace leaves an existing entry as it is and answers false: adding "A" as 1 and then as 2
  // keeps 1. Changing a value takes RemoveConfig first.
  return configs_.emplace(std::string(name), ConfigData{boolValue, intValue, floatValue, std::string(stringValue)})
      .second;
}

bool ConfigComponent::RemoveConfig(std::string_view name) {
  auto it = configs_.find(name);
  if (it == configs_.end()) return false;
  configs_.erase(it);
  return true;
}

// The pointer leads into the map and is good until that entry is removed; adding others does not
// move it.
const ConfigComponent::ConfigData* ConfigComponent::Find(std::string_view name) const {
  auto it = configs_.find(name);
  return it == configs_.end() ? nullptr : &it->second;
}

const ConfigComponent::ConfigData* ConfigComponent::FindOrLog(std::string_view name) const {
  const ConfigData* data = Find(name);
  if (!data) eng::log::Error("Config name '{0}' is not exist.", name);
  return data;
}

bool ConfigComponent::GetBool(std::string_view name) const {
  const ConfigData* data = FindOrLog(name);
  return data ? data->boolValue : false;
}

int ConfigComponent::GetInt(std::string_view name) const {
  const ConfigData* data = FindOrLog(name);
  return data ? data->intValue : 0;
}

float ConfigComponent::GetFloat(std::string_view name) const {
  const ConfigData* data = FindOrLog(name);
  return data ? data->floatValue : 0.0f;
}

std::string ConfigComponent::GetString(std::string_view name) const {
  const ConfigData* data = FindOrLog(name);
  return data ? data->stringValue : std::string();
}

bool ConfigComponent::GetBool(std::string_view name, bool defaultValue) const {
  const ConfigData* data = Find(name);
  return data ? data->boolValue : defaultValue;
}

// The default stands in for a missing name only. An entry added from the text "abc" exists with 0
// as its int, so GetInt(name, 7) answers 0.
int ConfigComponent::GetInt(std::string_view name, int defaultValue) const {
  const ConfigData* data = Find(name);
  return data ? data->intValue : defaultValue;
}

float ConfigComponent::GetFloat(std::string_view name, float defaultValue) const {
  const ConfigData* data = Find(name);
  return data ? data->floatValue : defaultValue;
}

std::string ConfigComponent::GetString(std::string_view name, std::string_view defaultValue) const {
  const ConfigData* data = Find(name);
  return data ? data->stringValue : std::string(defaultValue);
}

}  // namespace fw
