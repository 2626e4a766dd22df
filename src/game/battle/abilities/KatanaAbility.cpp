/*
 * Applies a katana row by its id. OnAcquire gives lasting bonuses, some of them to global
 * parameters, which the attack hook reads back and joins to the advanced forms' own row values. As
 * they are read at each attack, a bonus acquired later counts from the next attack on. Rows of an
 * advanced form do nothing to the shots while the katana has another form.
 */
#include "game/battle/abilities/KatanaAbility.h"

#include <memory>

#include "game/battle/abilities/AbilityFactory.h"
#include "game/battle/abilities/Constant.h"
#include "game/battle/entities/EntityData.h"
#include "game/battle/entities/ProjectileAction.h"

namespace ashgrave {

ASHGRAVE_REGISTER_ABILITY("Ashgrave.KatanaAbility", KatanaAbility);

namespace P = Constant::Ability;

void KatanaAbility::OnAcquire(bool) {
  if (IsDisable) return;
  const float v = Value(0) * 0.01f;
  switch (Config.Id()) {
    case 20203:
      GiveOwn(P::ParamDamageUp, v);
      break;
    case 20204:
      GiveOwn(P::ParamCriticalDamageUp, v);
      break;
    case 20207:
      GiveGlobal(P::AdvanceFireSwordDamageUp, v);
      break;
    case 20208:
      GiveGlobal(P::AdvanceIceSwordLifeStealUp, v);
      break;
    case 20209:
      GiveGlobal(P::AdvanceFireSwordAreaUp, v);
      break;
    default:
      break;
  }
}

void KatanaAbility::OnEquippedItemAttack(EquippedItem& equippedItem, Shots& originData) {
  if (!OwnsShot(equippedItem)) return;
  const CommonItem* item = FiringItem(equippedItem);
  switch (Config.Id()) {
    case 20201:
    case 20202:
      // Stepped once for the attack, outside the loop, so the number of shots does not speed up
      // the count.
      if (StepAttackCounter(equippedItem, Value(0)))
        for (const auto& shot : originData)
          if (shot) shot->criticalRatio = SureCritical;
      return;
    case 30201: {
      if (!IsFirstForm(item)) return;
      // The global share is added, not multiplied: 50 in the row and 0.2 from 20207 give 0.7.
      const float damage = Global(P::AdvanceFireSwordDamageUp) + Value(0) * 0.01f;
      // Here the bonus scales the row's radius: 2 with a bonus of 0.25 gives 2.5.
      const float radius = (1 + Global(P::AdvanceFireSwordAreaUp)) * Value(1);
      for (const auto& shot : originData)
        if (shot) shot->AddProjectileAction(std::make_shared<AOEDamage>(damage, radius, BlastEffectId, BlastSoundId));
      return;
    }
    case 30202: {
      if (!IsSecondForm(item)) return;
      const float steal = Global(P::AdvanceIceSwordLifeStealUp) + Value(0) * 0.01f;
      for (const auto& shot : originData) {
        if (!shot) continue;
        shot->AddProjectileAction(std::make_shared<AddSlowdown>());
        shot->AddProjectileAction(std::make_shared<LifeSteal>(steal, LifeStealSoundId));
      }
      return;
    }
    case 20206:
      if (!IsSecondForm(item)) return;
      for (const auto& shot : originData)
        if (shot) shot->AddProjectileAction(std::make_shared<SlowdownDamageUp>(Value(0) * 0.01f));
      return;
    default:
      return;
  }
}

}  // namespace ashgrave
