#pragma once
// The level-up perks that do not depend on equipment. Each writes global parameters (or pays once)
// when acquired; only DamageUpPreItemAbility takes its value back when switched off.

#include "game/battle/abilities/Ability.h"

namespace ashgrave {

// Battle coins once; nothing when a restored battle re-adds it.
class CoinAcquireAbility : public Ability {
 public:
  using Ability::Ability;
  void OnAcquire(bool readd) override;
};

class CoinUpAbility : public Ability {
 public:
  using Ability::Ability;
  void OnAcquire(bool readd) override;
};

class DamageUpAbility : public Ability {
 public:
  using Ability::Ability;
  void OnAcquire(bool readd) override;
};

// Damage for every placed item, following the count as items come and go.
class DamageUpPreItemAbility : public Ability {
 public:
  using Ability::Ability;
  void OnAcquire(bool readd) override;
  void OnEquippedItemChange(const std::vector<PlacedItemView>& equippedItems) override;
  void OnDisable() override;
  float lastAdditionValue = 0;

 private:
  void UpdateValue(int count);
};

class EnemySpeedDownAbility : public Ability {
 public:
  using Ability::Ability;
  void OnAcquire(bool readd) override;
};

class ExpUpAbility : public Ability {
 public:
  using Ability::Ability;
  void OnAcquire(bool readd) override;
};

// Upgrades randomly chosen placed items once; nothing when re-added.
class ForgeUpAbility : public Ability {
 public:
  using Ability::Ability;
  void OnAcquire(bool readd) override;
};

class HealthUpAbility : public Ability {
 public:
  using Ability::Ability;
  void OnAcquire(bool readd) override;
};

// Reads its row's second value.
class ProbabilityUpAbility : public Ability {
 public:
  using Ability::Ability;
  void OnAcquire(bool readd) override;
};

class RefreshPriceDownAbility : public Ability {
 public:
  using Ability::Ability;
  void OnAcquire(bool readd) override;
};

class RefreshQuantityUpAbility : public Ability {
 public:
  using Ability::Ability;
  void OnAcquire(bool readd) override;
};

class SpeedUpAbility : public Ability {
 public:
  using Ability::Ability;
  void OnAcquire(bool readd) override;
};

class TreasureChestAbility : public Ability {
 public:
  using Ability::Ability;
  void OnAcquire(bool readd) override;
};

}  // namespace ashgrave
