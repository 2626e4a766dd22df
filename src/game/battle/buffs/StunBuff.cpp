#include "game/battle/buffs/StunBuff.h"

#include "game/battle/Enemy.h"

namespace ashgrave {

void StunBuff::OnAdd() {
  if (auto* enemy = dynamic_cast<Enemy*>(Taker()); enemy && !enemy->IsDeath()) enemy->Stun();
}

void StunBuff::OnRemove() {
  // Another stun still carried (a replacement, another kind) keeps the enemy under it.
  if (auto* enemy = dynamic_cast<Enemy*>(Taker()); enemy && enemy->CountBuffs<StunBuff>() <= 1) enemy->UnStun();
}

}  // namespace ashgrave
