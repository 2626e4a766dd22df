/*
 * Adds a hundredth of the row's first value to the shared discount on every acquire, re-added or
 * not: 10 adds 0.1.
 */
#include "game/battle/abilities/RefreshPriceDownAbility.h"

#include "game/battle/abilities/AbilityCenter.h"
#include "game/battle/abilities/AbilityFactory.h"
#include "game/battle/abilities/Constant.h"

namespace ashgrave {

ASHGRAVE_REGISTER_ABILITY("Ashgrave.RefreshPriceDownAbility", RefreshPriceDownAbility);

void RefreshPriceDownAbility::OnAcquire(bool) { AddParam(Constant::Ability::ParamRefreshPriceDown, Value(0) * 0.01f); }

}  // namespace ashgrave
