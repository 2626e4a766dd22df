#pragma once
// A living enemy taker is stunned: it idles in place under the stun effect.

#include "game/battle/buffs/Buff.h"

namespace ashgrave {

class StunBuff final : public Buff {
 public:
  using Buff::Buff;
  void OnAdd() override;
  void OnRemove() override;
};

}  // namespace ashgrave
