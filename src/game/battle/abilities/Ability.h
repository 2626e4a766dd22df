#pragma once
// One acquired effect of the current battle, made from its Ability row by the class the row names.
// It acts when acquired, when the placed items change, when a placed item fires, when a wave starts
// and when it is switched off; it is never removed before the battle ends.

#include <memory>
#include <string_view>
#include <vector>

#include "game/battle/BattleSeams.h"
#include "game/data/DRAbility.h"

namespace ashgrave {

class AbilityCenter;
class GameBase;
class EquippedItem;
class WeaponProjectileData;

class Ability {
 public:
  explicit Ability(const DRAbility& config) : Config(config) {}
  virtual ~Ability() = default;

  // A copy: the ability outlives any reload of its table.
  const DRAbility Config;
  bool IsDisable = false;

  // `readd`: the battle is being restored and the ability was acquired before.
  virtual void OnAcquire(bool /*readd*/) {}
  virtual void OnEquippedItemChange(const std::vector<PlacedItemView>& /*equippedItems*/) {}
  // The shot's records: an ability may change them, add on-hit actions or append more shots.
  virtual void OnEquippedItemAttack(EquippedItem& /*equippedItem*/,
                                    std::vector<std::shared_ptr<WeaponProjectileData>>& /*originData*/) {}
  virtual void OnBattleStart() {}
  // Overrides set IsDisable first.
  virtual void OnDisable() { IsDisable = true; }

  // Set by the centre before the ability is acquired; the battle may be absent in tests.
  AbilityCenter* Center = nullptr;
  GameBase* Game = nullptr;

 protected:
  // Adds to a global parameter of the centre (nothing without one).
  void AddParam(std::string_view paramType, float value);
  // Value[k] of the row, 0 when the row holds fewer values.
  float Value(size_t k) const { return k < Config.Value().size() ? Config.Value()[k] : 0.0f; }
};

}  // namespace ashgrave
