/*
 * Watches the taker's HP share and, once it drops below the threshold in battle, adds a speed-up
 * to the game's shared ability parameters for a limited time. The update both starts and ends the
 * action, while a reset or removal ends it early. Two flags carry the state: one says it has
 * triggered, the other that the bonus is in the parameters now.
 */
#include "game/battle/buffs/ExplosiveGloveBuff.h"

#include "game/battle/BattleHooks.h"
#include "game/battle/Character.h"
#include "game/battle/GameBase.h"
#include "game/battle/abilities/Constant.h"
#include "game/battle/entities/EntityExtension.h"
#include "game/shell/GameEntry.h"

namespace ashgrave {

void ExplosiveGloveBuff::OnUpdate(float elapseSeconds) {
  Buff::OnUpdate(elapseSeconds);
  GameBase* game = BattleHooks::CurrentGame();
  Character* taker = Taker();
  // The enabled flag stays set after the action ends, so low HP cannot trigger it again before
  // Reset.
  if (!_isEnabled && game && game->InBattle() && taker && taker->GetHpPercent() < _hpPercentThreshold) StartAction();
  if (_isInAction && _lifeTimer >= _actionDuration) StopAction();
}

void ExplosiveGloveBuff::StartAction() {
  GameBase* game = BattleHooks::CurrentGame();
  if (!game) return;
  // The timer restarts here so that the action is measured from the trigger, not from when the
  // buff was given.
  _lifeTimer = 0;
  _isEnabled = true;
  _isInAction = true;
  AbilityCenter& center = game->GetAbilityCenter();
  _actionDuration = _duration + center.GetParam(Constant::Ability::AdvanceSparkGloveDurationUp);
  // The sum is kept in a field because StopAction must take back exactly this amount, even if the
  // ability's own bonus has changed by then.
  _actionSpeedUp = _baseSpeedUp + center.GetParam(Constant::Ability::AdvanceSparkGloveSpeedUp);
  center.AddParam(Constant::Ability::ParamSpeedUp, _actionSpeedUp);
  _effectId = EntityExtension::ShowParticleEffect(GameEntry::Entity(), EffectId, _actionDuration, {100, 100}, 1);
}

// Reached from the update, Reset and OnRemove; the flag makes sure that one start is matched by
// one subtraction.
void ExplosiveGloveBuff::StopAction() {
  if (!_isInAction) return;
  _isInAction = false;
  if (GameBase* game = BattleHooks::CurrentGame())
    game->GetAbilityCenter().MinusParam(Constant::Ability::ParamSpeedUp, _actionSpeedUp);
}

void ExplosiveGloveBuff::OnStartBackpack() {
  if (_effectId != 0) EntityExtension::HideEntity(GameEntry::Entity(), _effectId);
  _effectId = 0;
}

void ExplosiveGloveBuff::Reset() {
  Buff::Reset();
  StopAction();
  _isEnabled = false;
}

void ExplosiveGloveBuff::OnRemove() {
  // A removed glove takes its running speed-up with it.
  StopAction();
  OnStartBackpack();
}

}  // namespace ashgrave
