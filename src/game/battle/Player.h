#pragma once
// The hero at the bottom of the field. Its HP maximum is a base value plus the HP of the placed
// items, its injuries survive changes of those items, it plays its attack animations, shows up to
// four weapons on its back, and its death hands the battle to the revival or the result.

#include <array>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <vector>

#include "game/battle/Character.h"
#include "game/battle/WeaponDisplayItem.h"
#include "game/progress/PlayerHpStats.h"

namespace eng {
class Transform;
}

namespace ashgrave {

class Player : public Character {
 public:
  static constexpr int ArmorSound = 10015;
  static constexpr float ArmorSoundInterval = 0.75f;
  static constexpr int DisplaySlots = kDisplayWeaponSlots;
  using DisplaySlotList = DisplayWeaponSlots;

  // The weapon sprite template and the transform the sprites hang under.
  std::shared_ptr<const nlohmann::json> weaponDisplayTemplate;
  eng::Ref<eng::Transform> backRoot;

  bool IsDeath() const override { return _isDeath; }
  void InitStatus(int hpMax, int hp, int armor) override;
  void InitStatus(const PlayerHpStats& stats);
  void TakeDamage(int damage, bool melee, bool critical, eng::Color damageColor = eng::Color::Clear()) override;
  void Heal(float hp) override;
  void ReinForce(float armor) override;
  void ClearArmor() override;
  int GetHpMax() const override { return _baseHpMax + _quippedItemHpMax; }
  eng::Vector3 GetCenterPosition() const override;

  // A wave starts: shown, the weapons on its back refreshed, every buff told.
  void StartBattle(const DisplaySlotList& displayItems);
  // A backpack phase starts: hidden, every buff told, armour gone.
  void StopBattle();
  bool InBattle() const { return _inBattle; }
  // A placed item fired: the next of the two attack animations, unless one is playing.
  void OnAttack();
  // The placed items changed; the sum of their current HP. Placing adds an item's full HP to both
  // maximum and HP; removing lowers HP by its share, never below the base maximum minus the injury.
  void SetEquippedItemHp(int sumOfItemsCurrentHp);
  int EquippedItemHp() const { return _quippedItemHpMax; }
  int PlayerInjury() const { return _playerInjury; }
  // Alive again, healed to the full maximum.
  void Comeback();
  PlayerHpStats GetPlayerHpStats() const;
  // Hides every display item, then shows one per filled slot.
  void RefreshDisplay(const DisplaySlotList& items);
  int ShownWeaponCount() const;
  bool InAttackAnimation() const { return _isInAttackAnimation; }
  std::string CurrentAnimation() const;

  // "weaponDisplayTemplate": a template node; "backRoot": a path.
  void Load(const nlohmann::json& props, const eng::TemplateContext& ctx) override;

 protected:
  void OnCreate() override;
  void OnDeath() override;
  void Update(const eng::Time& time) override;

 private:
  void RefreshHealth();

  bool _inBattle = false;
  int _quippedItemHpMax = 0;
  int _playerInjury = 0;
  bool _isInAttackAnimation = false;
  bool _leftAttackAnimation = true;
  float _nextArmorSoundPlayTime = 0;
  bool _isDeath = false;
  std::vector<eng::Ref<WeaponDisplayItem>> _weaponDisplayItems;
};

}  // namespace ashgrave
