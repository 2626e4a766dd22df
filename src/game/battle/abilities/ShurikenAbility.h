#pragma once
// The shuriken's abilities: bounces, damage, critical chance and volleys, and the advanced forms'
// thunder strikes and splitting bounces.

#include "game/battle/abilities/WeaponAbility.h"

namespace ashgrave {

class ShurikenAbility : public WeaponAbility {
 public:
  static constexpr int ItemId = 1003;
  explicit ShurikenAbility(const DRAbility& config) : WeaponAbility(config, ItemId) {}
  void OnAcquire(bool readd) override;
  void OnEquippedItemAttack(EquippedItem& equippedItem, Shots& originData) override;
  // The split form's bounce bonus is kept under the advanced row's id, which the shots read too.
  static constexpr int SplitShurikenId = 10032;
};

}  // namespace ashgrave
