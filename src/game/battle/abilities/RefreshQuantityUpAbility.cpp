/*
 * Adds the row's first value unscaled on every acquire, re-added or not: 1 means one more, not one
 * percent.
 */
#include "game/battle/abilities/RefreshQuantityUpAbility.h"

#include "game/battle/abilities/AbilityCenter.h"
#include "game/battle/abilities/AbilityFactory.h"
#include "game/battle/abilities/Constant.h"

namespace ashgrave {

ASHGRAVE_REGISTER_ABILITY("Ashgrave.RefreshQuantityUpAbility", RefreshQuantityUpAbility);

void RefreshQuantityUpAbility::OnAcquire(bool) { AddParam(Constant::Ability::ParamRefreshQuantityUp, Value(0)); }

}  // namespace ashgrave
