#pragma once
// By chance, a chance to soften missiles: the damage shrinks by a share.

#include "game/battle/buffs/ModifyDamageBuff.h"

namespace ashgrave {

class RangeDamageDownBuff final : public ModifyDamageBuff {
 public:
  RangeDamageDownBuff(int typeId, Character* caster, Character* taker, float duration, float probability,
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
