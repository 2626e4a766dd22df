#pragma once
// The block's abilities: a random number of extra volleys, knockback, stun and a burst on hit.

#include "game/battle/abilities/WeaponAbility.h"

namespace ashgrave {

class BlockAbility : public WeaponAbility {
 public:
  static constexpr int ItemId = 1013;
  explicit BlockAbility(const DRAbility& config) : WeaponAbility(config, ItemId) {}
  void OnEquippedItemAttack(EquippedItem& equippedItem, Shots& originData) override;
  static constexpr float StunMin = 0.5f;
  static constexpr float StunMax = 2.1f;
  static constexpr int BurstEffectId = 3001;
};

}  // namespace ashgrave
