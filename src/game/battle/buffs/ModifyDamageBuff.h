#pragma once
// A buff that changes the damage of every hit its taker takes, before armour.

#include "game/battle/buffs/Buff.h"

namespace ashgrave {

class ModifyDamageBuff : public Buff {
 public:
  using Buff::Buff;
  virtual void OnModifyDamage(int& /*damage*/, bool /*melee*/, bool /*critical*/) {}

 protected:
  // By chance, the damage shrinks by a share (kept in 0..1), rounded half to even.
  static void ReduceByChance(int& damage, float probability, float damageDownPercent);
};

// By chance, blows of one kind (melee or not) shrink by a share. The named buffs derive from it, so
// each stays a class of its own when buffs of one class meet.
template <bool ForMelee>
class ChanceDamageDownBuff : public ModifyDamageBuff {
 public:
  ChanceDamageDownBuff(int typeId, Character* caster, Character* taker, float duration, float probability,
                       float damageDownPercent)
      : ModifyDamageBuff(typeId, caster, taker, duration),
        _probability(probability),
        _damageDownPercent(damageDownPercent) {}
  void OnModifyDamage(int& damage, bool melee, bool /*critical*/) override {
    if (melee == ForMelee) ReduceByChance(damage, _probability, _damageDownPercent);
  }

 private:
  float _probability;
  float _damageDownPercent;
};

}  // namespace ashgrave
