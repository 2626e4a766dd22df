#pragma once
// The axe's mark: its taker glows red and takes a share more from every hit.

#include "game/battle/buffs/ModifyDamageBuff.h"

namespace ashgrave {

class AxeDamageUpBuff final : public ModifyDamageBuff {
 public:
  AxeDamageUpBuff(int typeId, Character* caster, Character* taker, float duration, float damageUpPercent)
      : ModifyDamageBuff(typeId, caster, taker, duration), _damageUpPercent(damageUpPercent) {}
  void OnAdd() override;
  void OnRemove() override;
  void OnModifyDamage(int& damage, bool melee, bool critical) override;

 private:
  float _damageUpPercent;
};

}  // namespace ashgrave
