/*
 * Splits the shield's rows by when they act: parameters and guard buffs are given on acquire,
 * while bash damage and bounces are written into the shots at each attack. The guard pointers are
 * kept so that switching off can take the buffs from the hero.
 */
#include "game/battle/abilities/ShieldAbility.h"

#include <memory>

#include "game/battle/Character.h"
#include "game/battle/abilities/AbilityFactory.h"
#include "game/battle/abilities/Constant.h"
#include "game/battle/buffs/MeleeModifyDamageBuff.h"
#include "game/battle/buffs/RangeModifyDamageBuff.h"
#include "game/battle/entities/EntityData.h"

namespace ashgrave {

ASHGRAVE_REGISTER_ABILITY("Ashgrave.ShieldAbility", ShieldAbility);

namespace P = Constant::Ability;

void ShieldAbility::OnAcquire(bool) {
  if (IsDisable) return;
  const float v = Value(0) * 0.01f;
  Character* hero = Hero();
  switch (Config.Id()) {
    case 21101:
      GiveOwn(P::ParamArmorPercentUp, v);
      break;
    case 21102:
      GiveOwn(P::ParamHpUp, v);
      break;
    case 21107:
      GiveOwn(P::ParamDamageUp, v);
      break;
    // The duration of -1 keeps the guard from ever completing by itself; v is passed as the
    // chance, so 30 becomes 0.3.
    case 21103:
      if (hero)
        _buff1 = AddHeroBuff(std::make_unique<MeleeModifyDamageBuff>(ItemId, hero, hero, -1.0f, v, GuardDamageDown));
      break;
    case 21104:
      if (hero)
        _buff2 = AddHeroBuff(std::make_unique<RangeModifyDamageBuff>(ItemId, hero, hero, -1.0f, v, GuardDamageDown));
      break;
    default:
      break;
  }
}

void ShieldAbility::OnEquippedItemAttack(EquippedItem& equippedItem, Shots& originData) {
  if (!OwnsShot(equippedItem)) return;
  switch (Config.Id()) {
    // HP is read at each attack, so the bash follows the hero's current state: a value of 10 with
    // 500 HP deals 50.
    case 21105: {
      const Character* hero = Hero();
      if (!hero) return;
      // Replaces the item's own damage; the bonuses still apply when it hits.
      const int damage = Rounded(Value(0) * static_cast<float>(hero->GetHp()) * 0.01f);
      for (const auto& shot : originData)
        if (shot) shot->damage = damage;
      return;
    }
    // Sets the bounce count outright, replacing what the shot had.
    case 21106:
      for (const auto& shot : originData)
        if (shot) shot->bounceCount = Rounded(Value(0));
      return;
    default:
      return;
  }
}

void ShieldAbility::OnDisable() {
  // The base call takes back the booked parameters; buffs are not booked there and need their own
  // removal.
  WeaponAbility::OnDisable();
  RemoveHeroBuff(_buff1);
  RemoveHeroBuff(_buff2);
}

}  // namespace ashgrave
