/*
 * Builds localisation keys by putting a name or number behind a fixed prefix, and fills ability
 * descriptions with coloured number texts. It looks up no text itself and keeps no state between
 * calls.
 */
#include "game/util/LocalizationUtility.h"

#include <vector>

#include "engine/Format.h"
#include "engine/Numbers.h"
#include "game/util/MMColors.h"

namespace ashgrave {

std::string LocalizationUtility::GetItemNameKey(std::string_view itemName) {
  return eng::Format("ItemName.{0}", itemName);
}

std::string LocalizationUtility::GetAbilityDescriptionKey(std::string_view abilityName) {
  return eng::Format("Ability.Des.{0}", abilityName);
}

std::string LocalizationUtility::GetChallengeBuffDescriptionKey(std::string_view name) {
  return eng::Format("ChallengeBuff.Des.{0}", name);
}

std::string LocalizationUtility::GetLevelNameKey(int levelId) { return eng::Format("LevelName.{0}", levelId); }

std::string LocalizationUtility::GetAbilityDescriptionFormat(std::string_view content, std::span<const float> values) {
  // This path skips formatting altogether, so placeholders stay visible in the answer.
  if (values.empty() || values.size() > 6) return std::string(content);
  std::vector<std::string> texts;
  texts.reserve(values.size());
  // The opening tag is just the colour string, so each value carries its own colour start and end.
  for (float v : values)
    texts.push_back(eng::Format("<{0}>{1}</color>", MMColors::ItemDetailAbilityParam, eng::num::ToString(v)));
  // The texts outlive the arguments that view them.
  std::vector<eng::FormatArg> args(texts.begin(), texts.end());
  return eng::FormatArgs(content, args);
}

}  // namespace ashgrave
