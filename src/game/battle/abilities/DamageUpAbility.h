#pragma once
// More damage for every weapon: "ParamDamageUp" += Value[0] %.

#include "game/battle/abilities/Ability.h"

namespace ashgrave {

class DamageUpAbility : public Ability {
 public:
  using Ability::Ability;
  void OnAcquire(bool readd) override;
};

}  // namespace ashgrave
