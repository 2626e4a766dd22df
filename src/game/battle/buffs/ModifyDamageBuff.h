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

}  // namespace ashgrave
