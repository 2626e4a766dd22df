#pragma once
// The knife's abilities: marks that raise later hits, speed and critical bonuses, and the
// advanced forms' piercing phantom knives and the venom knife's poison and bursts.

#include "game/battle/abilities/WeaponAbility.h"

namespace ashgrave {

class KnifeAbility : public WeaponAbility {
 public:
  static constexpr int ItemId = 1001;
  explicit KnifeAbility(const DRAbility& config) : WeaponAbility(config, ItemId) {}
  void OnAcquire(bool readd) override;
  void OnEquippedItemAttack(EquippedItem& equippedItem, Shots& originData) override;
};

}  // namespace ashgrave
