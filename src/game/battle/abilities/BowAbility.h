#pragma once
// The bow's abilities: fans of arrows (a second fan spreads every arrow of the first), piercing
// arrows and a shorter cooldown.

#include "game/battle/abilities/WeaponAbility.h"

namespace ashgrave {

class BowAbility : public WeaponAbility {
 public:
  static constexpr int ItemId = 1004;
  explicit BowAbility(const DRAbility& config) : WeaponAbility(config, ItemId) {}
  void OnAcquire(bool readd) override;
  void OnEquippedItemAttack(EquippedItem& equippedItem, Shots& originData) override;
  // Copies of every shot there was, turned by +a, -a, +2a, -2a ... degrees, until `count` shots
  // stand where each one stood.
  static void Fan(Shots& shots, float count, float angle);
};

}  // namespace ashgrave
