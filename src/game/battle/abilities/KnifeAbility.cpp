/*
 * Applies a knife row by its id: own bonuses and one global step on acquire, hits, bounces and
 * actions on the shots of each attack. Both the common and the advanced knives pass through here,
 * so the form is checked before any shot is touched.
 */
#include "game/battle/abilities/KnifeAbility.h"

#include <memory>

#include "game/battle/abilities/AbilityFactory.h"
#include "game/battle/abilities/Constant.h"
#include "game/battle/entities/EntityData.h"
#include "game/battle/entities/ProjectileAction.h"

namespace ashgrave {

ASHGRAVE_REGISTER_ABILITY("Ashgrave.KnifeAbility", KnifeAbility);

namespace P = Constant::Ability;

void KnifeAbility::OnAcquire(bool) {
  if (IsDisable) return;
  const float v = Value(0) * 0.01f;
  switch (Config.Id()) {
    case 20102:
      GiveOwn(P::ParamSpeedUp, v);
      break;
    case 20103:
      GiveOwn(P::ParamCriticalUp, v);
      break;
    case 20104:
      GiveOwn(P::ParamCriticalDamageUp, v);
      break;
    case 20109:
      // One more step of the venom knife's burst, whatever the row's value.
      GiveGlobal(P::AdvancePoisonKnifeExplodeReinforce, 1);
      break;
    default:
      break;
  }
}

void KnifeAbility::OnEquippedItemAttack(EquippedItem& equippedItem, Shots& originData) {
  if (!OwnsShot(equippedItem)) return;
  const CommonItem* item = FiringItem(equippedItem);
  const int id = Config.Id();
  // Ids bound to one form stop here on the other; 20101 is in neither list and works on every
  // form.
  if ((id == 30101 || id == 20106 || id == 20108) && !IsFirstForm(item)) return;
  if ((id == 30102 || id == 20107) && !IsSecondForm(item)) return;
  for (const auto& shot : originData) {
    if (!shot) continue;
    switch (id) {
      case 20101:
        shot->AddProjectileAction(std::make_shared<KnifeDamageUp>());
        break;
      case 30101:
      case 20108:
        // Added, so both abilities count together: values of 2 and 1 raise it by 3.
        shot->attackCount += Rounded(Value(0));
        break;
      case 20106:
        shot->reflectCount += Rounded(Value(0));
        break;
      // Values 2 and 4 are percentages and become shares; 0, 3 and 5 are passed unchanged.
      case 30102:
        // Value[1] is not read.
        shot->AddProjectileAction(
            std::make_shared<PoisonKnife>(Value(3), Value(4) * 0.01f, Value(0), Value(2) * 0.01f, Value(5)));
        break;
      case 20107:
        shot->AddProjectileAction(std::make_shared<PoisonKnifeDamageUp>(Value(0) * 0.01f));
        break;
      default:
        return;
    }
  }
}

}  // namespace ashgrave
