#pragma once
// More experience from kills: "ParamExpUp" += Value[0] %.

#include "game/battle/abilities/Ability.h"

namespace ashgrave {

class ExpUpAbility : public Ability {
 public:
  using Ability::Ability;
  void OnAcquire(bool readd) override;
};

}  // namespace ashgrave
