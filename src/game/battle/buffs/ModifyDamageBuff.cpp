/*
 * Holds the shared chance roll and rounding behind the buffs that soften blows.
 */
#include "game/battle/buffs/ModifyDamageBuff.h"

#include <algorithm>

#include "engine/Numbers.h"
#include "engine/Random.h"
#include "game/battle/BattleHooks.h"

namespace ashgrave {

void ModifyDamageBuff::ReduceByChance(int& damage, float probability, float damageDownPercent) {
  // Leaving early matters because a roll of exactly 0 would otherwise pass at probability 0.
  if (probability <= 0) return;
  if (BattleHooks::Random().Range(0.0f, 1.0f) > probability) return;
  // A share above 1 gives 0 damage, never healing, and a negative one cannot raise the blow. With
  // a share of 0.5, 5 damage becomes 2.5 and rounds to 2.
  const float keep = std::clamp(1 - damageDownPercent, 0.0f, 1.0f);
  damage = eng::num::RoundToInt(static_cast<double>(keep * static_cast<float>(damage)));
}

}  // namespace ashgrave
