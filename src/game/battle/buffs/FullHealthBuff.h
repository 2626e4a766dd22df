#pragma once
// While its caster is at full HP, an item's parameter holds a bonus; the first damage takes it back
// and a heal to full gives it again.

#include <string>

#include "game/battle/buffs/Buff.h"

namespace ashgrave {

class FullHealthBuff final : public Buff {
 public:
  FullHealthBuff(int typeId, Character* caster, Character* taker, float duration, std::string statsType, float value,
                 int itemId)
      : Buff(typeId, caster, taker, duration), _statsType(std::move(statsType)), _value(value), _itemId(itemId) {}

  void OnUpdate(float elapseSeconds) override;
  void OnRemove() override;
  bool StatsAdded() const { return _statsAdded; }

 private:
  std::string _statsType;
  float _value;
  int _itemId;
  bool _statsAdded = false;
};

}  // namespace ashgrave
