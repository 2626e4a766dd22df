/*
 * Keeps one running share of the global damage parameter in step with the number of placed items.
 * The count comes from the game on acquire and from the list on each later change.
 */
#include "game/battle/abilities/DamageUpPreItemAbility.h"

#include "game/battle/GameBase.h"
#include "game/battle/abilities/AbilityCenter.h"
#include "game/battle/abilities/AbilityFactory.h"
#include "game/battle/abilities/Constant.h"

namespace ashgrave {

ASHGRAVE_REGISTER_ABILITY("Ashgrave.DamageUpPreItemAbility", DamageUpPreItemAbility);

void DamageUpPreItemAbility::UpdateValue(int count) {
  const float x = Value(0) * static_cast<float>(count) * 0.01f;
  // Only the difference is added: at 5 % an item, going from 3 to 4 items adds 0.20 - 0.15 = 0.05.
  AddParam(Constant::Ability::ParamDamageUp, x - lastAdditionValue);
  lastAdditionValue = x;
  _given = true;
}

void DamageUpPreItemAbility::OnAcquire(bool) {
  if (!IsDisable) UpdateValue(Game ? Game->GetKnapsackItemCount() : 0);
}

void DamageUpPreItemAbility::OnEquippedItemChange(const std::vector<PlacedItemView>& equippedItems) {
  if (!IsDisable) UpdateValue(static_cast<int>(equippedItems.size()));
}

void DamageUpPreItemAbility::OnDisable() {
  IsDisable = true;
  if (!_given) return;
  _given = false;
  if (Center) Center->MinusParam(Constant::Ability::ParamDamageUp, lastAdditionValue);
}

}  // namespace ashgrave
