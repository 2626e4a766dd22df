#pragma once
// Shorter cooldowns: "ParamSpeedUp" += Value[0] %.

#include "game/battle/abilities/Ability.h"

namespace ashgrave {

class SpeedUpAbility : public Ability {
 public:
  using Ability::Ability;
  void OnAcquire(bool readd) override;
};

}  // namespace ashgrave
