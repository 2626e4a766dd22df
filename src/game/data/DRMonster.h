/*
 * Stores one monster row: its tier, attack style, combat numbers, experience and projectile
 * settings. Either ParseDataRow overload lets RowCodec do the work, after which the row is read
 * through const getters. Columns() covers the private fields in declaration order, so additions
 * belong in both places.
 */
#pragma once
// Row of the `Monster` table. A monster.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "game/data/DataRow.h"

namespace ashgrave {

class DRMonster final : public DataRow {
 public:
  static constexpr std::string_view kTableName = "Monster";
  static constexpr int kFirstTextCell = 3;

  bool ParseDataRow(std::string_view text) override;
  bool ParseDataRow(std::span<const std::uint8_t> bytes) override;

  const std::string& Name() const { return name_; }
  ashgrave::MonsterTier Tier() const { return tier_; }
  // Plain text, unlike Tier, which has its own type, so the compiler cannot catch a misspelt value
  // in a comparison.
  const std::string& AttackType() const { return attack_type_; }
  int AttackSound() const { return attack_sound_; }
  int Hp() const { return hp_; }
  int Attack() const { return attack_; }
  float Range() const { return range_; }
  int Armor() const { return armor_; }
  float MoveSpeed() const { return move_speed_; }
  float AttackSpeed() const { return attack_speed_; }
  float CriticalChance() const { return critical_chance_; }
  int ProvideExp() const { return provide_exp_; }
  // Strings, not the integer id that DRAdvancedItem::Ability returns. The reference is valid only
  // as long as the row.
  const std::vector<std::string>& Ability() const { return ability_; }
  int ProjectileId() const { return projectile_id_; }
  float ProjectileSpeed() const { return projectile_speed_; }

  // Each entry's type follows from its member pointer, so changing a field's type changes the
  // tuple's type too.
  static constexpr auto Columns() {
    return std::tuple{
        Column{"Name", &DRMonster::name_},
        Column{"Tier", &DRMonster::tier_},
        Column{"AttackType", &DRMonster::attack_type_},
        Column{"AttackSound", &DRMonster::attack_sound_},
        Column{"Hp", &DRMonster::hp_},
        Column{"Attack", &DRMonster::attack_},
        Column{"Range", &DRMonster::range_},
        Column{"Armor", &DRMonster::armor_},
        Column{"MoveSpeed", &DRMonster::move_speed_},
        Column{"AttackSpeed", &DRMonster::attack_speed_},
        Column{"CriticalChance", &DRMonster::critical_chance_},
        Column{"ProvideExp", &DRMonster::provide_exp_},
        Column{"Ability", &DRMonster::ability_},
        Column{"ProjectileId", &DRMonster::projectile_id_},
        Column{"ProjectileSpeed", &DRMonster::projectile_speed_},
    };
  }

 private:
  std::string name_;
  // Value-initialised, so the tier has a defined value even before the row is parsed.
  ashgrave::MonsterTier tier_{};
  std::string attack_type_;
  int attack_sound_{};
  int hp_{};
  int attack_{};
  float range_{};
  int armor_{};
  float move_speed_{};
  float attack_speed_{};
  float critical_chance_{};
  int provide_exp_{};
  std::vector<std::string> ability_;
  int projectile_id_{};
  float projectile_speed_{};
};

}  // namespace ashgrave
