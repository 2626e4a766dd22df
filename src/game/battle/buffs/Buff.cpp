/*
 * Stores who cast and who carries a buff, and looks both up afresh at each call, so callers must
 * check for null.
 */
#include "game/battle/buffs/Buff.h"

#include "game/battle/Character.h"

namespace ashgrave {

Buff::Buff(int typeId, Character* caster, Character* taker, float duration)
    : TypeId(typeId), _caster(caster), _taker(taker), _duration(duration) {}

Character* Buff::Caster() const { return _caster.Get(); }
Character* Buff::Taker() const { return _taker.Get(); }

}  // namespace ashgrave
