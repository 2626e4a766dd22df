#pragma once
// More damage for every item placed in the backpack, following the count as items come and go;
// switched off, it takes its share back. However often it is covered, its share is taken back at
// most once and only after it was given; one covered before it was acquired gives nothing.

#include "game/battle/abilities/Ability.h"

namespace ashgrave {

class DamageUpPreItemAbility : public Ability {
 public:
  using Ability::Ability;
  void OnAcquire(bool readd) override;
  void OnEquippedItemChange(const std::vector<PlacedItemView>& equippedItems) override;
  void OnDisable() override;
  float lastAdditionValue = 0;
  // Its share is in the global parameter now.
  bool Given() const { return _given; }

 private:
  void UpdateValue(int count);
  bool _given = false;
};

}  // namespace ashgrave
