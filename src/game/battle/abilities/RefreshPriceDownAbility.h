#pragma once
// Cheaper paid refreshes: "ParamRefreshPriceDown" += Value[0] %.

#include "game/battle/abilities/Ability.h"

namespace ashgrave {

class RefreshPriceDownAbility : public Ability {
 public:
  using Ability::Ability;
  void OnAcquire(bool readd) override;
};

}  // namespace ashgrave
