#pragma once
// The poison bottle's abilities: a stronger, faster-ticking or longer poison, and a shorter
// cooldown. They change the poison actions the bottle's shots carry.

#include "game/battle/abilities/WeaponAbility.h"

namespace ashgrave {

class PoisonAbility : public WeaponAbility {
 public:
  static constexpr int ItemId = 1008;
  explicit PoisonAbility(const DRAbility& config) : WeaponAbility(config, ItemId) {}
  void OnAcquire(bool readd) override;
  void OnEquippedItemAttack(EquippedItem& equippedItem, Shots& originData) override;
};

}  // namespace ashgrave
