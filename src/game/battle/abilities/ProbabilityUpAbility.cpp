/*
 * Adds a hundredth of the row's second value on every acquire, re-added or not: 25 there adds
 * 0.25.
 */
#include "game/battle/abilities/ProbabilityUpAbility.h"

#include "game/battle/abilities/AbilityCenter.h"
#include "game/battle/abilities/AbilityFactory.h"
#include "game/battle/abilities/Constant.h"

namespace ashgrave {

ASHGRAVE_REGISTER_ABILITY("Ashgrave.ProbabilityUpAbility", ProbabilityUpAbility);

void ProbabilityUpAbility::OnAcquire(bool) { AddParam(Constant::Ability::ParamProbabilityUp, Value(1) * 0.01f); }

}  // namespace ashgrave
