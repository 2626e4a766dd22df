/*
 * Stores one equipment row: identity and price, grid slots, combat numbers, abilities and
 * projectile settings. ParseDataRow gives the object to RowCodec for either input form, and
 * callers then read the fields through const getters. The class derives nothing and applies no
 * limits, so combining values is left to its callers. Columns() lists the fields in declaration
 * order, and a change to a field's type or name has to be carried through to it.
 */
#pragma once
// Row of the `Item` table. One equipment item: weapon, armour or mixed piece. `Id` is the equipment id used everywhere;
// row 1000 is the coin bag, and rows up to 1000 stay out of the starting equipment and reward pools.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "game/data/DataRow.h"

namespace ashgrave {

class DRItem final : public DataRow {
 public:
  static constexpr std::string_view kTableName = "Item";
  static constexpr int kFirstTextCell = 3;

  bool ParseDataRow(std::string_view text) override;
  bool ParseDataRow(std::span<const std::uint8_t> bytes) override;

  const std::string& Name() const { return name_; }
  // Qualified for the same reason as in DRAbility: inside the class, plain Quality names this
  // getter and not the type.
  ashgrave::Quality Quality() const { return quality_; }
  eng::Vector2 Price() const { return price_; }
  // The reference points into the row, so copy the list if it has to outlive the row. An empty
  // list is possible, at least before parsing.
  const std::vector<Int2>& Slots() const { return slots_; }
  int UnlockLevel() const { return unlock_level_; }
  const std::vector<float>& DisplayValue() const { return display_value_; }
  eng::Vector2 IconScale() const { return icon_scale_; }
  int AttackSound() const { return attack_sound_; }
  ashgrave::EquipmentTypes EquipmentType() const { return equipment_type_; }
  ashgrave::TargetTypes Target() const { return target_; }
  float Cooldown() const { return cooldown_; }
  float Range() const { return range_; }
  int Attack() const { return attack_; }
  float CriticalChance() const { return critical_chance_; }
  int Hp() const { return hp_; }
  int HpRegen() const { return hp_regen_; }
  // Kept apart from the integer HpRegen; neither getter takes the other into account.
  float HpRegenPercent() const { return hp_regen_percent_; }
  int Armor() const { return armor_; }
  // Like the regeneration pair, this is stored beside the flat Armor value and not folded into it.
  float ArmorPercent() const { return armor_percent_; }
  // Pairs of ints, unlike DRMonster::Ability, which holds strings; the two lists are not
  // interchangeable.
  const std::vector<Int2>& Abilities() const { return abilities_; }
  int UnlockAdvanced() const { return unlock_advanced_; }
  int ProjectileId() const { return projectile_id_; }
  float ProjectileSpeed() const { return projectile_speed_; }
  float ProjectileDistance() const { return projectile_distance_; }
  const std::vector<std::string>& Actions() const { return actions_; }
  // A pair here, while the column of the same name in DRAbility is a single int.
  Int2 Advanced() const { return advanced_; }

  // Anything walking this tuple sees the columns in the order written, so treat a reorder as a
  // change in behaviour and not as tidying.
  static constexpr auto Columns() {
    return std::tuple{
        Column{"Name", &DRItem::name_},
        Column{"Quality", &DRItem::quality_},
        Column{"Price", &DRItem::price_},
        Column{"Slots", &DRItem::slots_},
        Column{"UnlockLevel", &DRItem::unlock_level_},
        Column{"DisplayValue", &DRItem::display_value_},
        Column{"IconScale", &DRItem::icon_scale_},
        Column{"AttackSound", &DRItem::attack_sound_},
        Column{"EquipmentType", &DRItem::equipment_type_},
        Column{"Target", &DRItem::target_},
        Column{"Cooldown", &DRItem::cooldown_},
        Column{"Range", &DRItem::range_},
        Column{"Attack", &DRItem::attack_},
        Column{"CriticalChance", &DRItem::critical_chance_},
        Column{"Hp", &DRItem::hp_},
        Column{"HpRegen", &DRItem::hp_regen_},
        Column{"HpRegenPercent", &DRItem::hp_regen_percent_},
        Column{"Armor", &DRItem::armor_},
        Column{"ArmorPercent", &DRItem::armor_percent_},
        Column{"Abilities", &DRItem::abilities_},
        Column{"UnlockAdvanced", &DRItem::unlock_advanced_},
        Column{"ProjectileId", &DRItem::projectile_id_},
        Column{"ProjectileSpeed", &DRItem::projectile_speed_},
        Column{"ProjectileDistance", &DRItem::projectile_distance_},
        Column{"Actions", &DRItem::actions_},
        Column{"Advanced", &DRItem::advanced_},
    };
  }

 private:
  std::string name_;
  ashgrave::Quality quality_{};
  eng::Vector2 price_{};
  std::vector<Int2> slots_;
  int unlock_level_{};
  std::vector<float> display_value_;
  eng::Vector2 icon_scale_{};
  int attack_sound_{};
  ashgrave::EquipmentTypes equipment_type_{};
  ashgrave::TargetTypes target_{};
  float cooldown_{};
  float range_{};
  int attack_{};
  float critical_chance_{};
  int hp_{};
  int hp_regen_{};
  float hp_regen_percent_{};
  int armor_{};
  float armor_percent_{};
  std::vector<Int2> abilities_;
  int unlock_advanced_{};
  // Zero until a row has been parsed, as with the other plain numbers here.
  int projectile_id_{};
  float projectile_speed_{};
  float projectile_distance_{};
  std::vector<std::string> actions_;
  Int2 advanced_{};
};

}  // namespace ashgrave
