#pragma once
// Slower enemies: "ParamEnemySpeedDown" += Value[0] %.

#include "game/battle/abilities/Ability.h"

namespace ashgrave {

class EnemySpeedDownAbility : public Ability {
 public:
  using Ability::Ability;
  void OnAcquire(bool readd) override;
};

}  // namespace ashgrave
