#include "game/battle/buffs/PoisonBuff.h"

#include "game/battle/BattleHooks.h"
#include "game/battle/Character.h"
#include "game/battle/GameBase.h"
#include "game/util/MMColors.h"

namespace ashgrave {

void PoisonBuff::OnUpdate(float elapseSeconds) {
  Buff::OnUpdate(elapseSeconds);
  _tickTime += elapseSeconds;
  // At most one tick a frame; what is left over carries to the next.
  if (_tickTime < _tickInterval) return;
  _tickTime -= _tickInterval;
  Character* taker = Taker();
  if (!taker) return;
  taker->TakeDamage(_tickDamage, false, false, MMColors::YellowGreen);
  if (GameBase* game = BattleHooks::CurrentGame()) game->GetDamageStatistician().AddDamage(_sourceId, _tickDamage);
}

}  // namespace ashgrave
