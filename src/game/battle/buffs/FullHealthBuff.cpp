/*
 * Keeps an item's bonus in step with its caster's HP by comparing the two on each update. The
 * added flag records whether the bonus is in the shared ability parameters, so it is added and
 * subtracted in pairs.
 */
#include "game/battle/buffs/FullHealthBuff.h"

#include "game/battle/BattleHooks.h"
#include "game/battle/Character.h"
#include "game/battle/GameBase.h"

namespace ashgrave {

void FullHealthBuff::OnUpdate(float elapseSeconds) {
  Buff::OnUpdate(elapseSeconds);
  Character* caster = Caster();
  GameBase* game = BattleHooks::CurrentGame();
  if (!caster || !game) return;
  // With a maximum of 100, a drop to 99 takes the bonus back once; further damage changes nothing
  // until HP is 100 again.
  if (caster->GetHp() < caster->GetHpMax() && _statsAdded) {
    game->GetAbilityCenter().MinusParam(_statsType, _itemId, _value, true);
    _statsAdded = false;
  }
  if (caster->GetHp() == caster->GetHpMax() && !_statsAdded) {
    game->GetAbilityCenter().AddParam(_statsType, _itemId, _value, true);
    _statsAdded = true;
  }
}

void FullHealthBuff::OnRemove() {
  // A removed buff leaves no bonus behind.
  if (!_statsAdded) return;
  if (GameBase* game = BattleHooks::CurrentGame())
    game->GetAbilityCenter().MinusParam(_statsType, _itemId, _value, true);
  _statsAdded = false;
}

}  // namespace ashgrave
