#pragma once
// The dictionary of the current language: texts by key, formatted with the game's composite format.
// The dictionary format belongs to the game, which sets the parser; a read loads the text asset and
// is answered by a LoadDictionarySuccess or LoadDictionaryFailure event.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Format.h"
#include "framework/AssetLoader.h"
#include "framework/EventComponent.h"

namespace fw {

enum class Language { Unspecified = 0, English, ChineseSimplified, ChineseTraditional };

// "English", "ChineseSimplified", ... for logs and settings.
std::string_view LanguageName(Language language);

class LocalizationComponent {
 public:
  using Parser = std::function<bool(LocalizationComponent&, std::string_view text)>;

  LocalizationComponent(EventComponent& events, AssetLoader& loader) : events_(events), loader_(loader) {}
  LocalizationComponent(const LocalizationComponent&) = delete;
  LocalizationComponent& operator=(const LocalizationComponent&) = delete;

  // Unspecified until the game chooses one; Unspecified itself cannot be set.
  Language GetLanguage() const { return language_; }
  void SetLanguage(Language language);

  // The language of the user's locale (LC_ALL, then LC_MESSAGES, then LANG): Chinese in its simplified
  // or traditional script, English for everything else. A language given on the command line wins.
  Language SystemLanguage() const;
  // Unspecified goes back to the locale.
  void SetSystemLanguageOverride(Language language) { systemOverride_ = language; }

  void SetParser(Parser parser) { parser_ = std::move(parser); }
  // Answers false without a parser or when the parser refuses the text.
  bool ParseData(std::string_view text);
  void ReadData(const std::string& assetName, int priority = 0, void* userData = nullptr);

  // False for an empty or an existing key.
  bool AddRawString(std::string_view key, std::string_view value);
  bool HasRawString(std::string_view key) const { return strings_.find(key) != strings_.end(); }
  std::optional<std::string> GetRawString(std::string_view key) const;
  bool RemoveRawString(std::string_view key);
  void RemoveAllRawStrings() { strings_.clear(); }
  int Count() const { return static_cast<int>(strings_.size()); }

  // The text of `key` with "{0}", "{1:F2}", ... filled from `args`; "<NoKey>" + key when it is missing.
  // Without arguments the text is answered as it stands.
  template <class... A>
  std::string GetString(std::string_view key, const A&... args) const {
    auto it = strings_.find(key);
    if (it == strings_.end()) return "<NoKey>" + std::string(key);
    if constexpr (sizeof...(A) == 0)
      return it->second;
    else
      return eng::Format(it->second, args...);
  }

 private:
  void Fail(const std::string& assetName, const std::string& message, void* userData);

  EventComponent& events_;
  AssetLoader& loader_;
  Parser parser_;
  Language language_ = Language::Unspecified;
  Language systemOverride_ = Language::Unspecified;
  std::map<std::string, std::string, std::less<>> strings_;
};

}  // namespace fw
