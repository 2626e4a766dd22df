#pragma once
// By chance, ranged blows are softened.

#include "game/battle/buffs/ModifyDamageBuff.h"

namespace ashgrave {

class RangeDamageDownBuff final : public ChanceDamageDownBuff<false> {
 public:
  using ChanceDamageDownBuff::ChanceDamageDownBuff;
};

}  // namespace ashgrave
