#pragma once
// More hit points from every item: "ParamHealthUp" += Value[0] %.

#include "game/battle/abilities/Ability.h"

namespace ashgrave {

class HealthUpAbility : public Ability {
 public:
  using Ability::Ability;
  void OnAcquire(bool readd) override;
};

}  // namespace ashgrave
