#pragma once
// The shield's abilities: armour, HP and damage, chance guards on the hero against melee and
// ranged blows, a bash that deals a share of the hero's HP, and bounces.

#include "game/battle/abilities/WeaponAbility.h"

namespace ashgrave {

class ShieldAbility : public WeaponAbility {
 public:
  static constexpr int ItemId = 1011;
  explicit ShieldAbility(const DRAbility& config) : WeaponAbility(config, ItemId) {}
  void OnAcquire(bool readd) override;
  void OnEquippedItemAttack(EquippedItem& equippedItem, Shots& originData) override;
  void OnDisable() override;
  static constexpr float GuardDamageDown = 0.5f;
  Buff* MeleeGuard() const { return _buff1; }
  Buff* RangeGuard() const { return _buff2; }

 private:
  Buff* _buff1 = nullptr;
  Buff* _buff2 = nullptr;
};

}  // namespace ashgrave
