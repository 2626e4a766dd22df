/*
 * Gives the bonus as a share, 20 as 0.2, whether the ability is new or re-added after a restore.
 */
#include "game/battle/abilities/ExpUpAbility.h"

#include "game/battle/abilities/AbilityCenter.h"
#include "game/battle/abilities/AbilityFactory.h"
#include "game/battle/abilities/Constant.h"

namespace ashgrave {

ASHGRAVE_REGISTER_ABILITY("Ashgrave.ExpUpAbility", ExpUpAbility);

void ExpUpAbility::OnAcquire(bool) { AddParam(Constant::Ability::ParamExpUp, Value(0) * 0.01f); }

}  // namespace ashgrave
