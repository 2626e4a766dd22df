#pragma once
// More damage for every item placed in the backpack, following the count as items come and go;
// switched off, it takes its share back.

#include "game/battle/abilities/Ability.h"

namespace ashgrave {

class DamageUpPreItemAbility : public Ability {
 public:
  using Ability::Ability;
  void OnAcquire(bool readd) override;
  void OnEquippedItemChange(const std::vector<PlacedItemView>& equippedItems) override;
  void OnDisable() override;
  float lastAdditionValue = 0;

 private:
  void UpdateValue(int count);
};

}  // namespace ashgrave
