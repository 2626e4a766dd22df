/*
 * Spells each parameter key once, so that the abilities that give a bonus and the code that reads
 * it agree on the text. The abilities write a percentage as a share, 0.25 for 25 %, but some keys
 * hold plain amounts, so check the writer before using a value. Identifier and text can differ,
 * and it is the text that identifies a parameter.
 */
#pragma once
// The names of the battle's parameters. A parameter is global under its bare name, an item's own
// under the name and the item id ("ParamDamageUp1009"), and the bonus an item gives the weapons
// touching it under the name, the item id and "surround".

#include <string_view>

namespace ashgrave::Constant::Ability {

inline constexpr std::string_view ParamDamageUp = "ParamDamageUp";
// Holds world units; ParamRangePercentUp below holds a share, so the two cannot be swapped.
inline constexpr std::string_view ParamRangeUp = "ParamRangeUp";
inline constexpr std::string_view ParamRangePercentUp = "ParamRangePercentUp";
inline constexpr std::string_view ParamCriticalUp = "ParamCriticalUp";
inline constexpr std::string_view ParamCriticalDamageUp = "ParamCriticalDamageUp";
// The text says Health, not Hp; a search for the key must use the text.
inline constexpr std::string_view ParamHpUp = "ParamHealthUp";
inline constexpr std::string_view ParamHpRegenUp = "ParamHpRegenUp";
inline constexpr std::string_view ParamHpRegenPercentUp = "ParamHpRegenPercentUp";
inline constexpr std::string_view ParamSpeedUp = "ParamSpeedUp";
inline constexpr std::string_view ParamArmorUp = "ParamArmorUp";
inline constexpr std::string_view ParamArmorPercentUp = "ParamArmorPercentUp";
inline constexpr std::string_view ParamEnemySpeedDown = "ParamEnemySpeedDown";
// Plain coins, added without the 0.01 factor.
inline constexpr std::string_view ParamCoinUp = "ParamCoinUp";
inline constexpr std::string_view ParamExpUp = "ParamExpUp";
inline constexpr std::string_view ParamProbabilityUp = "ParamProbabilityUp";
inline constexpr std::string_view ParamTreasureChestUp = "ParamTreasureChestUp";
inline constexpr std::string_view ParamRefreshPriceDown = "ParamRefreshPriceDown";
inline constexpr std::string_view ParamRefreshQuantityUp = "ParamRefreshQuantityUp";
inline constexpr std::string_view ParamBounceDamageUp = "ParamBounceDamageUp";
// Another key whose text differs from its identifier.
inline constexpr std::string_view ValueAttackCount = "ValueKatanaAttack";
inline constexpr std::string_view AdvanceThunderPossibilityUp = "AdvanceThunderPossibilityUp";
inline constexpr std::string_view AdvanceThunderDamageUp = "AdvanceThunderDamageUp";
// A number of steps; the knife's ability raises it by 1.
inline constexpr std::string_view AdvancePoisonKnifeExplodeReinforce = "AdvancePoisonKnifeExplodeReinforce";
inline constexpr std::string_view AdvanceIceSwordLifeStealUp = "AdvanceIceSwordLifeStealUp";
inline constexpr std::string_view AdvanceFireSwordDamageUp = "AdvanceFireSwordDamageUp";
inline constexpr std::string_view AdvanceFireSwordAreaUp = "AdvanceFireSwordAreaUp";
inline constexpr std::string_view AdvanceSparkGloveSpeedUp = "AdvanceSparkGloveSpeedUp";
// Seconds, unlike the speed share above.
inline constexpr std::string_view AdvanceSparkGloveDurationUp = "AdvanceSparkGloveDurationUp";
inline constexpr std::string_view StateFreeze = "StateFreeze";
inline constexpr std::string_view StateStun = "StateStun";

}  // namespace ashgrave::Constant::Ability
