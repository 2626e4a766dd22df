#pragma once
// A living enemy taker stands frozen: no action, its animation stopped.

#include "game/battle/buffs/Buff.h"

namespace ashgrave {

class FreezeBuff final : public Buff {
 public:
  using Buff::Buff;
  void OnAdd() override;
  void OnRemove() override;
  // Only a longer freeze replaces a running one.
  bool BetterThen(const Buff& buff) const override;
};

}  // namespace ashgrave
