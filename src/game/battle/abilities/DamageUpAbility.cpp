/*
 * Turns the percentage into a share, 15 into 0.15, and adds it on every acquire, a re-add after a
 * restore included.
 */
#include "game/battle/abilities/DamageUpAbility.h"

#include "game/battle/abilities/AbilityCenter.h"
#include "game/battle/abilities/AbilityFactory.h"
#include "game/battle/abilities/Constant.h"

namespace ashgrave {

ASHGRAVE_REGISTER_ABILITY("Ashgrave.DamageUpAbility", DamageUpAbility);

void DamageUpAbility::OnAcquire(bool) { AddParam(Constant::Ability::ParamDamageUp, Value(0) * 0.01f); }

}  // namespace ashgrave
