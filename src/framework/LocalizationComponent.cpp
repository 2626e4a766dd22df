/*
 * Keeps the chosen language and a dictionary of strings by key, filled from text assets. ReadData
 * asks the resource loader for an asset; its callback checks the asset and hands the text to the
 * parser that was set, which also gets this component so that it can add entries. The outcome is
 * fired on the event bus as a success or failure event. A parser has to be set before the first
 * read is answered, or that read fails.
 */
#include "framework/LocalizationComponent.h"

#include <cstdlib>

#include "engine/Log.h"
#include "framework/LoadEvents.h"
#include "framework/ResourceComponent.h"

namespace fw {

std::string_view LanguageName(Language language) {
  switch (language) {
    case Language::Unspecified:
      return "Unspecified";
    case Language::English:
      return "English";
    case Language::ChineseSimplified:
      return "ChineseSimplified";
    case Language::ChineseTraditional:
      return "ChineseTraditional";
  }
  return "Unspecified";
}

void LocalizationComponent::SetLanguage(Language language) {
  if (language == Language::Unspecified) {
    eng::log::Error("Language is invalid.");
    return;
  }
  language_ = language;
}

Language LocalizationComponent::SystemLanguage() const {
  if (systemOverride_ != Language::Unspecified) return systemOverride_;
  // The first of these that is set and not empty names the locale of messages, as for gettext.
  std::string_view locale;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) {
      locale = value;
      break;
    }
  }
  // Simplified prefixes are tested first, since the plain "zh" test below matches them too:
  // "zh_CN.UTF-8" gives ChineseSimplified, "zh_TW.UTF-8" gives ChineseTraditional. Any other
  // locale, or none, gives English.
  for (std::string_view simplified : {"zh_CN", "zh_SG", "zh_Hans"})
    if (locale.starts_with(simplified)) return Language::ChineseSimplified;
  if (locale.starts_with("zh")) return Language::ChineseTraditional;
  return Language::English;
}

bool LocalizationComponent::ParseData(std::string_view text) {
  if (!parser_) {
    eng::log::Error("Can not parse dictionary: no dictionary parser is set.");
    return false;
  }
  return parser_(*this, text);
}

void LocalizationComponent::ReadData(const std::string& assetName, int priority, void* userData) {
  LoadAssetCallbacks callbacks;
  // Captures this, so the component must still exist when the load is answered.
  callbacks.success = [this](const std::string& path, const AssetPtr& asset, float seconds, void* data) {
    if (!asset || !IsTextAsset(*asset)) {
      Fail(path, eng::Format("Dictionary asset '{0}' is invalid.", path), data);
      return;
    }
    // The dictionary has a text form only; a binary file would be read as garbled entries.
    if (path.ends_with(".bytes")) {
      Fail(path, "Bytes File is not supported.", data);
      return;
    }
    if (!ParseData(asset->Text())) {
      Fail(path, eng::Format("Can not parse dictionary '{0}'.", path), data);
      return;
    }
    // Fire only queues the event, so handlers run at the next dispatch and not inside this
    // callback.
    auto args = ReferencePool::Acquire<LoadDictionarySuccessEventArgs>();
    args->DictionaryAssetName = path;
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
void LocalizationComponent::Fail(const std::string& assetName, const std::string& message, void* userData) {
  auto args = ReferencePool::Acquire<LoadDictionaryFailureEventArgs>();
  args->DictionaryAssetName = assetName;
  args->ErrorMessage = message;
  args->UserData = userData;
  events_.Fire(this, std::move(args));
}

// A key that exists keeps its old value: adding "a" as "x" and then as "y" returns false and
// leaves "x".
bool LocalizationComponent::AddRawString(std::string_view key, std::string_view value) {
  if (key.empty()) {
    eng::log::Error("Dictionary key is invalid.");
    return false;
  }
  return strings_.emplace(std::string(key), std::string(value)).second;
}

// Returns a copy, so the result stays valid after the entry is removed. An absent key gives
// nullopt, which differs from an empty value.
std::optional<std::string> LocalizationComponent::GetRawString(std::string_view key) const {
  auto it = strings_.find(key);
  if (it == strings_.end()) return std::nullopt;
  return it->second;
}

bool LocalizationComponent::RemoveRawString(std::string_view key) {
  auto it = strings_.find(key);
  if (it == strings_.end()) return false;
  strings_.erase(it);
  return true;
}

}  // namespace fw
