#pragma once
// An enemy taker walks slower by a share while it carries this.

#include "game/battle/buffs/Buff.h"

namespace ashgrave {

class SlowdownBuff final : public Buff {
 public:
  SlowdownBuff(int typeId, Character* caster, Character* taker, float duration, float slowdownPercent)
      : Buff(typeId, caster, taker, duration), _slowdownPercent(slowdownPercent) {}
  void OnAdd() override;
  void OnRemove() override;
  // A stronger slow replaces a weaker one.
  bool BetterThen(const Buff& buff) const override;
  float SlowdownPercent() const { return _slowdownPercent; }

 private:
  float _slowdownPercent;
};

}  // namespace ashgrave
