#pragma once
// More offers per refresh: "ParamRefreshQuantityUp" += Value[0], a count.

#include "game/battle/abilities/Ability.h"

namespace ashgrave {

class RefreshQuantityUpAbility : public Ability {
 public:
  using Ability::Ability;
  void OnAcquire(bool readd) override;
};

}  // namespace ashgrave
