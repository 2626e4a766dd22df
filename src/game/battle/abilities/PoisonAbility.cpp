/*
 * Adjusts the poison carried by the bottle's shots at the moment of attack, and gives the cooldown
 * bonus once on acquire. The row id picks which one of three factors moves away from 1, and all
 * three then go to each poison action together.
 */
#include "game/battle/abilities/PoisonAbility.h"

#include "game/battle/abilities/AbilityFactory.h"
#include "game/battle/abilities/Constant.h"
#include "game/battle/entities/EntityData.h"
#include "game/battle/entities/ProjectileAction.h"

namespace ashgrave {

ASHGRAVE_REGISTER_ABILITY("Ashgrave.PoisonAbility", PoisonAbility);

void PoisonAbility::OnAcquire(bool) {
  if (IsDisable) return;
  if (Config.Id() == 20802) GiveOwn(Constant::Ability::ParamSpeedUp, Value(0) * 0.01f);
}

void PoisonAbility::OnEquippedItemAttack(EquippedItem& equippedItem, Shots& originData) {
  if (!OwnsShot(equippedItem)) return;
  float damage = 1, interval = 1, duration = 1;
  switch (Config.Id()) {
    case 20801:
      damage = 1 + Value(0) * 0.01f;
      break;
    case 20803:
      // A value of 20 gives 0.8, so the ticks come closer together.
      interval = 1 - Value(0) * 0.01f;
      break;
    case 20804:
      duration = 1 + Value(0) * 0.01f;
      break;
    default:
      return;
  }
  // Copies share one list: its poison is changed once for every shot that carries it.
  for (const auto& shot : originData) {
    // Shots without an action list carry no poison and are passed over.
    if (!shot || !shot->projectileActions) continue;
    for (const auto& action : *shot->projectileActions)
      if (auto* poison = dynamic_cast<AddPoison*>(action.get())) poison->Modify(damage, interval, duration);
  }
}

}  // namespace ashgrave
