/*
 * Pays the row's first value, rounded to whole coins, straight into the running game; without a
 * game or on a re-add nothing is paid.
 */
#include "game/battle/abilities/CoinAcquireAbility.h"

#include "engine/Numbers.h"
#include "game/battle/GameBase.h"
#include "game/battle/abilities/AbilityCenter.h"
#include "game/battle/abilities/AbilityFactory.h"
#include "game/battle/abilities/Constant.h"

namespace ashgrave {

ASHGRAVE_REGISTER_ABILITY("Ashgrave.CoinAcquireAbility", CoinAcquireAbility);

void CoinAcquireAbility::OnAcquire(bool readd) {
  if (!readd && Game) Game->AddSliverCoin(eng::num::RoundToInt(Value(0)));
}

}  // namespace ashgrave
