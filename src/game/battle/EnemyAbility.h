#pragma once
// Small behaviours a monster carries by name from its Monster row; the ones that exist split a
// dying monster into smaller copies.

#include <memory>
#include <string_view>

namespace ashgrave {

class Enemy;

class EnemyAbility {
 public:
  virtual ~EnemyAbility() = default;
  virtual void Init(Enemy* enemy) { _enemy = enemy; }
  virtual void OnDeath() {}

 protected:
  Enemy* _enemy = nullptr;  // the owner, which owns this ability
};

namespace EnemyAbilityFactory {
// The class "Ashgrave." + abilityName + "Ability"; null, logged, when there is none.
std::unique_ptr<EnemyAbility> GetAbility(std::string_view abilityName);
}  // namespace EnemyAbilityFactory

// Two children with 0.8 of the attack and 0.6 of the HP and armour.
class FissionAbility : public EnemyAbility {
 public:
  void OnDeath() override;
};

// Two children that split once more.
class SeniorFissionAbility : public EnemyAbility {
 public:
  void OnDeath() override;
};

}  // namespace ashgrave
