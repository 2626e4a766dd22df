#pragma once
// By chance, the shield ability's guard against missiles: the damage shrinks by a share.

#include "game/battle/buffs/ModifyDamageBuff.h"

namespace ashgrave {

class RangeModifyDamageBuff final : public ModifyDamageBuff {
 public:
  RangeModifyDamageBuff(int typeId, Character* caster, Character* taker, float duration, float probability,
                        float damageDownPercent)
      : ModifyDamageBuff(typeId, caster, taker, duration),
        _probability(probability),
        _damageDownPercent(damageDownPercent) {}
  void OnModifyDamage(int& damage, bool melee, bool /*critical*/) override {
    if (!melee) ReduceByChance(damage, _probability, _damageDownPercent);
  }

 private:
  float _probability;
  float _damageDownPercent;
};

}  // namespace ashgrave
