/*
 * Tints the taker while the mark lasts, clears the tint on removal, and scales damage passed
 * through it.
 */
#include "game/battle/buffs/AxeDamageUpBuff.h"

#include "engine/Numbers.h"
#include "game/battle/Character.h"

namespace ashgrave {

void AxeDamageUpBuff::OnAdd() {
  if (Character* taker = Taker()) taker->ChangeCover(0.3f, {1, 0, 0, 1});
}

void AxeDamageUpBuff::OnRemove() {
  if (Character* taker = Taker()) taker->ChangeCover(0, eng::Color::White());
}

void AxeDamageUpBuff::OnModifyDamage(int& damage, bool, bool) {
  // A share of 0.25 turns 40 into 50; the result is rounded to whole damage.
  damage = eng::num::RoundToInt(static_cast<double>((1 + _damageUpPercent) * static_cast<float>(damage)));
}

}  // namespace ashgrave
