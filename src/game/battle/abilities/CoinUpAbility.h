#pragma once
// More battle coins for every cleared round: "ParamCoinUp" += Value[0], in coins.

#include "game/battle/abilities/Ability.h"

namespace ashgrave {

class CoinUpAbility : public Ability {
 public:
  using Ability::Ability;
  void OnAcquire(bool readd) override;
};

}  // namespace ashgrave
