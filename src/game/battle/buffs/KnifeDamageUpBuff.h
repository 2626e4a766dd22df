#pragma once
// A lasting marker: the knife's hits count these on their target.

#include "game/battle/buffs/Buff.h"

namespace ashgrave {

class KnifeDamageUpBuff final : public Buff {
 public:
  KnifeDamageUpBuff(int typeId, Character* caster, Character* taker, float duration = -1)
      : Buff(typeId, caster, taker, duration) {}
};

}  // namespace ashgrave
