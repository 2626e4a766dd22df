#pragma once
// By chance, the shield ability's guard against ranged blows.

#include "game/battle/buffs/ModifyDamageBuff.h"

namespace ashgrave {

class RangeModifyDamageBuff final : public ChanceDamageDownBuff<false> {
 public:
  using ChanceDamageDownBuff::ChanceDamageDownBuff;
};

}  // namespace ashgrave
