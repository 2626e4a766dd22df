#pragma once
// Battle coins once when acquired; nothing when a restored battle re-adds it.

#include "game/battle/abilities/Ability.h"

namespace ashgrave {

class CoinAcquireAbility : public Ability {
 public:
  using Ability::Ability;
  void OnAcquire(bool readd) override;
};

}  // namespace ashgrave
