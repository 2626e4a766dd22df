/*
 * Passes an ability's parameter change to its centre, which stores and announces it.
 */
#include "game/battle/abilities/Ability.h"

#include "game/battle/abilities/AbilityCenter.h"

namespace ashgrave {

void Ability::AddParam(std::string_view paramType, float value) {
  if (Center) Center->AddParam(paramType, value);
}

}  // namespace ashgrave
