#pragma once
// Ticks of damage on game time, credited to the item that poisoned.

#include "game/battle/buffs/Buff.h"

namespace ashgrave {

class PoisonBuff final : public Buff {
 public:
  PoisonBuff(int typeId, Character* caster, Character* taker, int sourceId, float duration, int tickDamage,
             float tickInterval)
      : Buff(typeId, caster, taker, duration),
        _sourceId(sourceId),
        _tickDamage(tickDamage),
        _tickInterval(tickInterval) {}
  void OnUpdate(float elapseSeconds) override;
  float TickTime() const { return _tickTime; }

 private:
  int _sourceId;
  int _tickDamage;
  float _tickInterval;
  float _tickTime = 0;
};

}  // namespace ashgrave
