#pragma once
// Offers of a higher merge level more often: "ParamProbabilityUp" += Value[1] % (the second value).

#include "game/battle/abilities/Ability.h"

namespace ashgrave {

class ProbabilityUpAbility : public Ability {
 public:
  using Ability::Ability;
  void OnAcquire(bool readd) override;
};

}  // namespace ashgrave
