/*
 * Adds a hundredth of the row's first value to the battle-wide speed on every acquire, re-added or
 * not.
 */
#include "game/battle/abilities/SpeedUpAbility.h"

#include "game/battle/abilities/AbilityCenter.h"
#include "game/battle/abilities/AbilityFactory.h"
#include "game/battle/abilities/Constant.h"

namespace ashgrave {

ASHGRAVE_REGISTER_ABILITY("Ashgrave.SpeedUpAbility", SpeedUpAbility);

void SpeedUpAbility::OnAcquire(bool) { AddParam(Constant::Ability::ParamSpeedUp, Value(0) * 0.01f); }

}  // namespace ashgrave
