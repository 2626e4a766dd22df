#include "game/battle/abilities/WristbandAbility.h"

#include "game/battle/abilities/AbilityFactory.h"
#include "game/battle/abilities/Constant.h"

namespace ashgrave {

ASHGRAVE_REGISTER_ABILITY("Ashgrave.WristbandAbility", WristbandAbility);

namespace P = Constant::Ability;

void WristbandAbility::OnAcquire(bool) {
  if (IsDisable) return;
  const float v = Value(0) * 0.01f;
  switch (Config.Id()) {
    case 20601:
    case 20604:
      // The preview stays when the bonus is taken back: the backpack only shows where it applies.
      AddPreviewer(_intensivePreviewer);
      GiveNeighbour(P::ParamDamageUp, v);
      break;
    case 20602:
      GiveOwn(P::ParamHpRegenUp, v);
      break;
    case 20603:
      GiveOwn(P::ParamSpeedUp, v);
      break;
    default:
      break;
  }
}

}  // namespace ashgrave
