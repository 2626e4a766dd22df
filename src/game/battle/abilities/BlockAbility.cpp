/*
 * Adds a block row's effect to each attack the block itself makes, working entirely in the attack
 * hook. One id enlarges the list of shots, the others hang an action on every shot that is not
 * null.
 */
#include "game/battle/abilities/BlockAbility.h"

#include <memory>

#include "engine/Random.h"
#include "game/battle/BattleHooks.h"
#include "game/battle/abilities/AbilityFactory.h"
#include "game/battle/entities/EntityData.h"
#include "game/battle/entities/ProjectileAction.h"

namespace ashgrave {

ASHGRAVE_REGISTER_ABILITY("Ashgrave.BlockAbility", BlockAbility);

void BlockAbility::OnEquippedItemAttack(EquippedItem& equippedItem, Shots& originData) {
  if (!OwnsShot(equippedItem)) return;
  switch (Config.Id()) {
    case 21301: {
      // Both ends included, decided afresh at every attack.
      const int low = Rounded(Value(0));
      const int high = Rounded(Value(1));
      // Range leaves out its upper bound for integers, hence the + 1: values 1 and 3 draw 1, 2 or
      // 3.
      ExtraVolleys(originData, static_cast<float>(BattleHooks::Random().Range(low, high + 1)));
      return;
    }
    case 21302:
      for (const auto& shot : originData)
        if (shot) shot->AddProjectileAction(std::make_shared<PossibilityKnockback>(Value(0) * 0.01f, Value(1)));
      return;
    case 21303:
      // The stun time is drawn inside the loop, so shots of one attack can stun for different
      // times.
      for (const auto& shot : originData)
        if (shot)
          shot->AddProjectileAction(std::make_shared<PossibilityStun>(Value(0) * 0.01f, ItemId,
                                                                      BattleHooks::Random().Range(StunMin, StunMax)));
      return;
    case 21304:
      for (const auto& shot : originData)
        if (shot) shot->AddProjectileAction(std::make_shared<AOEDamage>(Value(0) * 0.01f, Value(1), BurstEffectId, 0));
      return;
    default:
      return;
  }
}

}  // namespace ashgrave
