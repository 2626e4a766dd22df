/*
 * Adds the slowdown as a share, so 10 becomes 0.1, and ignores the readd flag, so a re-add gives
 * it again.
 */
#include "game/battle/abilities/EnemySpeedDownAbility.h"

#include "game/battle/abilities/AbilityCenter.h"
#include "game/battle/abilities/AbilityFactory.h"
#include "game/battle/abilities/Constant.h"

namespace ashgrave {

ASHGRAVE_REGISTER_ABILITY("Ashgrave.EnemySpeedDownAbility", EnemySpeedDownAbility);

void EnemySpeedDownAbility::OnAcquire(bool) { AddParam(Constant::Ability::ParamEnemySpeedDown, Value(0) * 0.01f); }

}  // namespace ashgrave
