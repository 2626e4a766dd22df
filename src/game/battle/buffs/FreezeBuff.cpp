#include "game/battle/buffs/FreezeBuff.h"

#include "game/battle/Enemy.h"

namespace ashgrave {

void FreezeBuff::OnAdd() {
  if (auto* enemy = dynamic_cast<Enemy*>(Taker()); enemy && !enemy->IsDeath()) enemy->Freeze();
}

void FreezeBuff::OnRemove() {
  // Another freeze still carried (a replacement, another kind) keeps the enemy under it.
  if (auto* enemy = dynamic_cast<Enemy*>(Taker()); enemy && enemy->CountBuffs<FreezeBuff>() <= 1) enemy->UnFreeze();
}

bool FreezeBuff::BetterThen(const Buff& buff) const {
  return dynamic_cast<const FreezeBuff*>(&buff) && _duration > buff.Duration();
}

}  // namespace ashgrave
