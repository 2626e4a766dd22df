#include "game/battle/buffs/StunBuff.h"

#include "game/battle/Enemy.h"

namespace ashgrave {

void StunBuff::OnAdd() {
  if (auto* enemy = dynamic_cast<Enemy*>(Taker()); enemy && !enemy->IsDeath()) enemy->Stun();
}

void StunBuff::OnRemove() {
  if (auto* enemy = dynamic_cast<Enemy*>(Taker())) enemy->UnStun();
}

}  // namespace ashgrave
