/*
 * Applies a boomerang row by its id: a range bonus on acquire, otherwise a change to the shots of
 * the boomerang's own attacks.
 */
#include "game/battle/abilities/BoomerangAbility.h"

#include "game/battle/abilities/AbilityFactory.h"
#include "game/battle/abilities/Constant.h"
#include "game/battle/entities/EntityData.h"

namespace ashgrave {

ASHGRAVE_REGISTER_ABILITY("Ashgrave.BoomerangAbility", BoomerangAbility);

void BoomerangAbility::OnAcquire(bool) {
  if (IsDisable) return;
  if (Config.Id() == 21003) GiveOwn(Constant::Ability::ParamRangePercentUp, Value(0) * 0.01f);
}

void BoomerangAbility::OnEquippedItemAttack(EquippedItem& equippedItem, Shots& originData) {
  if (!OwnsShot(equippedItem)) return;
  switch (Config.Id()) {
    case 21001:
      // Attacks on which the counter does not come due end here; the due one shares the next case,
      // which needs no counter.
      if (!StepAttackCounter(equippedItem, Value(0))) return;
      [[fallthrough]];
    case 21002:
      for (const auto& shot : originData)
        if (shot) shot->canBack = true;
      return;
    case 21004:
      ExtraVolleys(originData, Value(0));
      return;
    default:
      return;
  }
}

}  // namespace ashgrave
