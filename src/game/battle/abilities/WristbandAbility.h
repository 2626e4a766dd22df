#pragma once
// The wristband's abilities: stronger touching weapons (shown in the backpack while it is
// dragged), more healing and a shorter cooldown.

#include "game/battle/abilities/IntensivePreviewer.h"
#include "game/battle/abilities/WeaponAbility.h"

namespace ashgrave {

class WristbandAbility : public WeaponAbility {
 public:
  static constexpr int ItemId = 1006;
  explicit WristbandAbility(const DRAbility& config) : WeaponAbility(config, ItemId) {}
  void OnAcquire(bool readd) override;

 private:
  // Shared by every wristband ability of the run, so a second one finds it shown.
  static inline IntensivePreviewer _intensivePreviewer{ItemId, EquipmentTypes::Weapon, 0};
};

}  // namespace ashgrave
