/*
 * Gives a basketball row's effect by its id: a lasting damage bonus on acquire, or new flight
 * values written into every shot of the ball's own attacks. Null shots are skipped, and other
 * weapons' attacks are left as they are.
 */
#include "game/battle/abilities/BasketballAbility.h"

#include "game/battle/abilities/AbilityFactory.h"
#include "game/battle/abilities/Constant.h"
#include "game/battle/entities/EntityData.h"

namespace ashgrave {

ASHGRAVE_REGISTER_ABILITY("Ashgrave.BasketballAbility", BasketballAbility);

void BasketballAbility::OnAcquire(bool) {
  if (IsDisable) return;
  if (Config.Id() == 21202) GiveOwn(Constant::Ability::ParamDamageUp, Value(0) * 0.01f);
}

void BasketballAbility::OnEquippedItemAttack(EquippedItem& equippedItem, Shots& originData) {
  if (!OwnsShot(equippedItem)) return;
  for (const auto& shot : originData) {
    if (!shot) continue;
    switch (Config.Id()) {
      case 21201:
        // Bounces off the walls and re-aims after every hit (99 times) for the whole time.
        shot->reflectCount = -1;
        shot->onlyReflectWall = false;
        shot->duration = Value(0);
        break;
      case 21203:
        shot->moveSpeed *= 1 + Value(0) * 0.01f;
        shot->duration = Value(0);
        break;
      case 21204:
        shot->reflectCount = -1;
        // Scales the duration the shot carries at this moment, so a value of 50 turns 4 into 6;
        // case 21201 overwrites it instead.
        shot->duration *= 1 + Value(0) * 0.01f;
        break;
      default:
        return;
    }
  }
}

}  // namespace ashgrave
