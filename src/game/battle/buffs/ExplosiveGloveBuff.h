#pragma once
// The advanced glove on the hero: once its HP share falls below a threshold during a wave, every
// weapon fires faster for a while. It triggers once until it is reset, and never completes. A new
// one given at a wave start resets the one the hero carries instead of piling up.

#include "game/battle/buffs/Buff.h"

namespace ashgrave {

class ExplosiveGloveBuff final : public Buff {
 public:
  static constexpr int EffectId = 3006;

  ExplosiveGloveBuff(int typeId, Character* caster, Character* taker, float duration, float hpPercentThreshold,
                     float baseSpeedUp)
      : Buff(typeId, caster, taker, duration), _hpPercentThreshold(hpPercentThreshold), _baseSpeedUp(baseSpeedUp) {}

  bool Complete() const override { return false; }
  void OnUpdate(float elapseSeconds) override;
  void OnStartBackpack() override;
  void Reset() override;
  void OnRemove() override;
  bool NeverStacks() const override { return true; }

  bool IsEnabled() const { return _isEnabled; }
  bool IsInAction() const { return _isInAction; }
  float ActionSpeedUp() const { return _actionSpeedUp; }

 private:
  void StartAction();
  void StopAction();

  float _hpPercentThreshold;
  float _baseSpeedUp;
  float _actionDuration = 0;
  float _actionSpeedUp = 0;
  bool _isEnabled = false;
  bool _isInAction = false;
  int _effectId = 0;
};

}  // namespace ashgrave
