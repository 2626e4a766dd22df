#pragma once
// The axe's abilities: bigger axes, marks that raise the damage taken, reach, critical damage and
// critical chance on marked enemies, life steal, and a faster axe while the hero is at full HP.

#include "game/battle/abilities/WeaponAbility.h"

namespace ashgrave {

class AxeAbility : public WeaponAbility {
 public:
  static constexpr int ItemId = 1009;
  explicit AxeAbility(const DRAbility& config) : WeaponAbility(config, ItemId) {}
  void OnAcquire(bool readd) override;
  void OnEquippedItemAttack(EquippedItem& equippedItem, Shots& originData) override;
  void OnDisable() override;
  Buff* BuffCache() const { return _buffCache; }

 private:
  Buff* _buffCache = nullptr;
};

}  // namespace ashgrave
