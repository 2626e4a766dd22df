#pragma once
// Upgrades Value[0] randomly chosen placed items once; nothing when a restored battle re-adds it.

#include "game/battle/abilities/Ability.h"

namespace ashgrave {

class ForgeUpAbility : public Ability {
 public:
  using Ability::Ability;
  void OnAcquire(bool readd) override;
};

}  // namespace ashgrave
