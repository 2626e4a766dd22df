#pragma once
// The basketball's abilities: a ball that bounces around the field for a time, faster or longer.

#include "game/battle/abilities/WeaponAbility.h"

namespace ashgrave {

class BasketballAbility : public WeaponAbility {
 public:
  static constexpr int ItemId = 1012;
  explicit BasketballAbility(const DRAbility& config) : WeaponAbility(config, ItemId) {}
  void OnAcquire(bool readd) override;
  void OnEquippedItemAttack(EquippedItem& equippedItem, Shots& originData) override;
};

}  // namespace ashgrave
