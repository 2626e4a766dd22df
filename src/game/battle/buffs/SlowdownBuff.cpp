/*
 * Adds its percentage to an enemy's speed-down stat when given and subtracts the same on removal,
 * switching the slow effect along with it. Takers that are not enemies are left alone.
 */
#include "game/battle/buffs/SlowdownBuff.h"

#include "game/battle/Enemy.h"
#include "game/battle/abilities/Constant.h"

namespace ashgrave {

void SlowdownBuff::OnAdd() {
  if (auto* enemy = dynamic_cast<Enemy*>(Taker())) {
    enemy->StatsDic().AddStats(Constant::Ability::ParamEnemySpeedDown, _slowdownPercent);
    enemy->ShowSlowdownEffect(true);
  }
}

void SlowdownBuff::OnRemove() {
  if (auto* enemy = dynamic_cast<Enemy*>(Taker())) {
    enemy->StatsDic().MinusStats(Constant::Ability::ParamEnemySpeedDown, _slowdownPercent);
    // This buff still counts itself during removal, so only a count above 1 means another slow
    // remains and the effect stays on.
    enemy->ShowSlowdownEffect(enemy->CountBuffs<SlowdownBuff>() > 1);
  }
}

bool SlowdownBuff::BetterThen(const Buff& buff) const {
  const auto* other = dynamic_cast<const SlowdownBuff*>(&buff);
  return other && other->_slowdownPercent < _slowdownPercent;
}

}  // namespace ashgrave
