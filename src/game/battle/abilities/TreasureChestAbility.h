#pragma once
// Larger pass rewards: "ParamTreasureChestUp" += Value[0] %.

#include "game/battle/abilities/Ability.h"

namespace ashgrave {

class TreasureChestAbility : public Ability {
 public:
  using Ability::Ability;
  void OnAcquire(bool readd) override;
};

}  // namespace ashgrave
