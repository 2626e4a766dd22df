/*
 * Passes the value on unscaled, as coins are not a percentage, and does so on a re-add too.
 */
#include "game/battle/abilities/CoinUpAbility.h"

#include "game/battle/abilities/AbilityCenter.h"
#include "game/battle/abilities/AbilityFactory.h"
#include "game/battle/abilities/Constant.h"

namespace ashgrave {

ASHGRAVE_REGISTER_ABILITY("Ashgrave.CoinUpAbility", CoinUpAbility);

void CoinUpAbility::OnAcquire(bool) { AddParam(Constant::Ability::ParamCoinUp, Value(0)); }

}  // namespace ashgrave
