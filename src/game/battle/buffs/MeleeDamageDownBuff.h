#pragma once
// By chance, melee blows are softened.

#include "game/battle/buffs/ModifyDamageBuff.h"

namespace ashgrave {

class MeleeDamageDownBuff final : public ChanceDamageDownBuff<true> {
 public:
  using ChanceDamageDownBuff::ChanceDamageDownBuff;
};

}  // namespace ashgrave
