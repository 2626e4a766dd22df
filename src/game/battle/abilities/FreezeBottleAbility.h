#pragma once
// The freeze bottle's abilities: a chance to freeze, more damage, bounces.

#include "game/battle/abilities/WeaponAbility.h"

namespace ashgrave {

class FreezeBottleAbility : public WeaponAbility {
 public:
  static constexpr int ItemId = 1007;
  explicit FreezeBottleAbility(const DRAbility& config) : WeaponAbility(config, ItemId) {}
  void OnAcquire(bool readd) override;
  void OnEquippedItemAttack(EquippedItem& equippedItem, Shots& originData) override;
  static constexpr float FreezeDuration = 3;
};

}  // namespace ashgrave
