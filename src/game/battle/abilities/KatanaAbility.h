#pragma once
// The katana's abilities: a sure critical hit every few attacks, damage and critical damage, and
// the advanced forms' fire blast and frost slow with life steal.

#include "game/battle/abilities/WeaponAbility.h"

namespace ashgrave {

class KatanaAbility : public WeaponAbility {
 public:
  static constexpr int ItemId = 1002;
  explicit KatanaAbility(const DRAbility& config) : WeaponAbility(config, ItemId) {}
  void OnAcquire(bool readd) override;
  void OnEquippedItemAttack(EquippedItem& equippedItem, Shots& originData) override;
  // A critical chance no draw can miss.
  static constexpr float SureCritical = 10;
  static constexpr int BlastEffectId = 3001;
  static constexpr int BlastSoundId = 10040;
  static constexpr int LifeStealSoundId = 10045;
};

}  // namespace ashgrave
