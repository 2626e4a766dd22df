#pragma once
// The glove's abilities: faster and stronger touching weapons (shown in the backpack while the
// glove is dragged), its own speed and armour, and the advanced forms' flame bonus and spark burst.

#include "game/battle/abilities/IntensivePreviewer.h"
#include "game/battle/abilities/WeaponAbility.h"

namespace ashgrave {

class GloveAbility : public WeaponAbility {
 public:
  static constexpr int ItemId = 1005;
  explicit GloveAbility(const DRAbility& config) : WeaponAbility(config, ItemId) {}
  void OnAcquire(bool readd) override;
  void OnBattleStart() override;
  void OnDisable() override;

 private:
  // Shared by every glove ability of the run: the list tells by identity whether the glove's
  // preview is shown, whichever of its abilities put it there.
  static inline IntensivePreviewer _commonIntensivePreviewer{ItemId, EquipmentTypes::Weapon, 0};
  static inline IntensivePreviewer _fireIntensivePreviewer{ItemId, EquipmentTypes::Weapon, 1};
};

}  // namespace ashgrave
