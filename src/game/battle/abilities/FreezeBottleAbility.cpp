/*
 * Applies a freeze bottle row by its id: a damage bonus on acquire, or a change to every shot the
 * bottle fires.
 */
#include "game/battle/abilities/FreezeBottleAbility.h"

#include <memory>

#include "game/battle/abilities/AbilityFactory.h"
#include "game/battle/abilities/Constant.h"
#include "game/battle/entities/EntityData.h"
#include "game/battle/entities/ProjectileAction.h"

namespace ashgrave {

ASHGRAVE_REGISTER_ABILITY("Ashgrave.FreezeBottleAbility", FreezeBottleAbility);

void FreezeBottleAbility::OnAcquire(bool) {
  if (IsDisable) return;
  if (Config.Id() == 20703) GiveOwn(Constant::Ability::ParamDamageUp, Value(0) * 0.01f);
}

void FreezeBottleAbility::OnEquippedItemAttack(EquippedItem& equippedItem, Shots& originData) {
  if (!OwnsShot(equippedItem)) return;
  for (const auto& shot : originData) {
    if (!shot) continue;
    switch (Config.Id()) {
      // Both ids share one effect and differ only in the row's value: 30 passes 0.3.
      case 20701:
      case 20702:
        shot->AddProjectileAction(std::make_shared<AddFreeze>(ItemId, Value(0) * 0.01f, FreezeDuration));
        break;
      case 20704:
        // Replaces the shot's bounce count instead of adding to it.
        shot->bounceCount = Rounded(Value(0));
        break;
      default:
        return;
    }
  }
}

}  // namespace ashgrave
