/*
 * Gives parameter bonuses on acquire and changes the shots at each attack, by row id. The two
 * halves meet in the thunder rows: their bonuses are stored as battle-wide values and read back
 * when a first-form shuriken fires. Some rows take effect only while the firing item is in the
 * matching advanced form.
 */
#include "game/battle/abilities/ShurikenAbility.h"

#include <memory>

#include "game/battle/abilities/AbilityFactory.h"
#include "game/battle/abilities/Constant.h"
#include "game/battle/entities/EntityData.h"
#include "game/battle/entities/ProjectileAction.h"

namespace ashgrave {

ASHGRAVE_REGISTER_ABILITY("Ashgrave.ShurikenAbility", ShurikenAbility);

namespace P = Constant::Ability;

void ShurikenAbility::OnAcquire(bool) {
  if (IsDisable) return;
  const float v = Value(0) * 0.01f;
  switch (Config.Id()) {
    case 20302:
      GiveOwn(P::ParamDamageUp, v);
      break;
    case 20303:
      GiveOwn(P::ParamCriticalUp, v);
      break;
    case 20306:
      GiveGlobal(P::AdvanceThunderPossibilityUp, v);
      break;
    case 20308:
      GiveGlobal(P::AdvanceThunderDamageUp, v);
      break;
    case 20307:
      Give(P::ParamBounceDamageUp, SplitShurikenId, v, true);
      break;
    // This row works twice: the bounce damage penalty is given here on acquire, and the split
    // count is added at each attack.
    case 30302:
      // Splitting costs each bounce a little of its damage.
      Give(P::ParamBounceDamageUp, SplitShurikenId, -v, true);
      break;
    default:
      break;
  }
}

void ShurikenAbility::OnEquippedItemAttack(EquippedItem& equippedItem, Shots& originData) {
  if (!OwnsShot(equippedItem)) return;
  const CommonItem* item = FiringItem(equippedItem);
  switch (Config.Id()) {
    case 20304:
      ExtraVolleys(originData, Value(0));
      return;
    case 30301: {
      if (!IsFirstForm(item)) return;
      // Chances add up while damage bonuses multiply: 20 with a bonus of 0.1 gives a chance of
      // 0.3, and 50 with a bonus of 0.2 gives 0.5 x 1.2 = 0.6. Both are read per attack, so
      // bonuses acquired later count too.
      const float chance = Value(0) * 0.01f + Global(P::AdvanceThunderPossibilityUp);
      const float damage = Value(1) * 0.01f * (1 + Global(P::AdvanceThunderDamageUp));
      for (const auto& shot : originData)
        if (shot) shot->AddProjectileAction(std::make_shared<Thunder>(chance, damage));
      return;
    }
    case 30302:
      if (!IsSecondForm(item)) return;
      for (const auto& shot : originData)
        if (shot) shot->bounceSpiltCount += Rounded(Value(0));
      return;
    case 20301:
      for (const auto& shot : originData)
        if (shot) shot->bounceCount += Rounded(Value(0));
      return;
    // Adds bounces like 20301, but just for the second form, and the two stack.
    case 20309:
      if (!IsSecondForm(item)) return;
      for (const auto& shot : originData)
        if (shot) shot->bounceCount += Rounded(Value(0));
      return;
    default:
      return;
  }
}

}  // namespace ashgrave
