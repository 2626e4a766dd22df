#pragma once
// By chance, the shield ability's guard against melee blows.

#include "game/battle/buffs/ModifyDamageBuff.h"

namespace ashgrave {

class MeleeModifyDamageBuff final : public ChanceDamageDownBuff<true> {
 public:
  using ChanceDamageDownBuff::ChanceDamageDownBuff;
};

}  // namespace ashgrave
