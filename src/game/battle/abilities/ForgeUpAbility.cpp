/*
 * Hands the rounded row value to the game as the number of upgrades; a re-add or a missing game
 * leaves the items as they are.
 */
#include "game/battle/abilities/ForgeUpAbility.h"

#include "engine/Numbers.h"
#include "game/battle/GameBase.h"
#include "game/battle/abilities/AbilityCenter.h"
#include "game/battle/abilities/AbilityFactory.h"
#include "game/battle/abilities/Constant.h"

namespace ashgrave {

ASHGRAVE_REGISTER_ABILITY("Ashgrave.ForgeUpAbility", ForgeUpAbility);

void ForgeUpAbility::OnAcquire(bool readd) {
  if (!readd && Game) Game->RandomUpgradeItem(eng::num::RoundToInt(Value(0)));
}

}  // namespace ashgrave
