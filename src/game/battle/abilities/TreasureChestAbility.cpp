/*
 * Adds a hundredth of the row's first value to the reward bonus on every acquire: 50 adds 0.5.
 */
#include "game/battle/abilities/TreasureChestAbility.h"

#include "game/battle/abilities/AbilityCenter.h"
#include "game/battle/abilities/AbilityFactory.h"
#include "game/battle/abilities/Constant.h"

namespace ashgrave {

ASHGRAVE_REGISTER_ABILITY("Ashgrave.TreasureChestAbility", TreasureChestAbility);

void TreasureChestAbility::OnAcquire(bool) { AddParam(Constant::Ability::ParamTreasureChestUp, Value(0) * 0.01f); }

}  // namespace ashgrave
