/*
 * Adds the row's percentage as a share, 10 as 0.1, with no check of readd, so a restore gives it
 * again.
 */
#include "game/battle/abilities/HealthUpAbility.h"

#include "game/battle/abilities/AbilityCenter.h"
#include "game/battle/abilities/AbilityFactory.h"
#include "game/battle/abilities/Constant.h"

namespace ashgrave {

ASHGRAVE_REGISTER_ABILITY("Ashgrave.HealthUpAbility", HealthUpAbility);

void HealthUpAbility::OnAcquire(bool) { AddParam(Constant::Ability::ParamHpUp, Value(0) * 0.01f); }

}  // namespace ashgrave
