/*
 * Applies one axe ability, picked by the id of its row. Lasting bonuses and the hero buff are
 * handed out in OnAcquire, while the remaining ids work on the shots of each attack the axe makes.
 * An id handled in one of the two methods reaches the default of the other. OnDisable undoes the
 * buff through the pointer OnAcquire stored.
 */
#include "game/battle/abilities/AxeAbility.h"

#include <memory>

#include "game/battle/abilities/AbilityFactory.h"
#include "game/battle/abilities/Constant.h"
#include "game/battle/buffs/FullHealthBuff.h"
#include "game/battle/entities/EntityData.h"
#include "game/battle/entities/ProjectileAction.h"

namespace ashgrave {

ASHGRAVE_REGISTER_ABILITY("Ashgrave.AxeAbility", AxeAbility);

namespace P = Constant::Ability;

void AxeAbility::OnAcquire(bool) {
  if (IsDisable) return;
  switch (Config.Id()) {
    case 20903:
      // World units, as the item's range is.
      GiveOwn(P::ParamRangeUp, Value(0));
      break;
    case 20906:
      GiveOwn(P::ParamCriticalDamageUp, Value(0) * 0.01f);
      break;
    case 20907:
      if (Character* hero = Hero())
        _buffCache = AddHeroBuff(std::make_unique<FullHealthBuff>(
            ItemId, hero, hero, -1.0f, std::string(P::ParamSpeedUp), Value(0) * 0.01f, ItemId));
      break;
    default:
      break;
  }
}

void AxeAbility::OnEquippedItemAttack(EquippedItem& equippedItem, Shots& originData) {
  if (!OwnsShot(equippedItem)) return;
  // Percent to share: a row value of 25 gives 0.25.
  const float v = Value(0) * 0.01f;
  for (const auto& shot : originData) {
    if (!shot) continue;
    switch (Config.Id()) {
      case 20901:
        shot->additionScale = v;
        break;
      case 20902:
        shot->AddProjectileAction(std::make_shared<AxeDamageUp>(ItemId, v));
        break;
      case 20904:
        shot->AddProjectileAction(std::make_shared<AxeCriticalUp>(v));
        break;
      case 20905:
        shot->AddProjectileAction(std::make_shared<LifeSteal>(v, 10045));
        break;
      case 20908:
        shot->AddProjectileAction(std::make_shared<AxeLifeSteal>(v));
        break;
      // The id is the same for every shot, so the first one is enough to know there is nothing to
      // do.
      default:
        return;
    }
  }
}

void AxeAbility::OnDisable() {
  WeaponAbility::OnDisable();
  RemoveHeroBuff(_buffCache);
}

}  // namespace ashgrave
