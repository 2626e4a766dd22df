#pragma once
// Localisation keys of table rows, and the coloured value texts of ability descriptions.

#include <span>
#include <string>
#include <string_view>

namespace ashgrave {

struct LocalizationUtility {
  static std::string GetItemNameKey(std::string_view itemName);
  static std::string GetAbilityDescriptionKey(std::string_view abilityName);
  static std::string GetChallengeBuffDescriptionKey(std::string_view name);
  // `levelId` is 10000 + the level number.
  static std::string GetLevelNameKey(int levelId);

  // Fills {0}..{5} of `content` with the values, each in the ability-parameter colour. With no values or
  // more than six the content is answered unchanged.
  static std::string GetAbilityDescriptionFormat(std::string_view content, std::span<const float> values);
};

}  // namespace ashgrave
