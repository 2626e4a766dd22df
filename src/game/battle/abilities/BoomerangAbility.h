#pragma once
// The boomerang's abilities: one that flies back every few throws or every time, range, volleys.

#include "game/battle/abilities/WeaponAbility.h"

namespace ashgrave {

class BoomerangAbility : public WeaponAbility {
 public:
  static constexpr int ItemId = 1010;
  explicit BoomerangAbility(const DRAbility& config) : WeaponAbility(config, ItemId) {}
  void OnAcquire(bool readd) override;
  void OnEquippedItemAttack(EquippedItem& equippedItem, Shots& originData) override;
};

}  // namespace ashgrave
