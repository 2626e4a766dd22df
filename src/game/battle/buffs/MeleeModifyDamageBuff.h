#pragma once
// By chance, the shield ability's guard against blows: the damage shrinks by a share.

#include "game/battle/buffs/ModifyDamageBuff.h"

namespace ashgrave {

class MeleeModifyDamageBuff final : public ModifyDamageBuff {
 public:
  MeleeModifyDamageBuff(int typeId, Character* caster, Character* taker, float duration, float probability,
                        float damageDownPercent)
      : ModifyDamageBuff(typeId, caster, taker, duration),
        _probability(probability),
        _damageDownPercent(damageDownPercent) {}
  void OnModifyDamage(int& damage, bool melee, bool /*critical*/) override {
    if (melee) ReduceByChance(damage, _probability, _damageDownPercent);
  }

 private:
  float _probability;
  float _damageDownPercent;
};

}  // namespace ashgrave
