/*
 * Keeps one advanced item row behind read-only getters. Parsing is delegated to RowCodec, and
 * Columns() binds the column names to the private fields.
 */
#pragma once
// Row of the `AdvancedItem` table. An advanced form of an item.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "game/data/DataRow.h"

namespace ashgrave {

class DRAdvancedItem final : public DataRow {
 public:
  static constexpr std::string_view kTableName = "AdvancedItem";
  static constexpr int kFirstTextCell = 3;

  bool ParseDataRow(std::string_view text) override;
  bool ParseDataRow(std::span<const std::uint8_t> bytes) override;

  const std::string& Name() const { return name_; }
  // A single int, unlike LinkedAbility, which is a list and may be empty.
  int Ability() const { return ability_; }
  int AttackSound() const { return attack_sound_; }
  const std::vector<int>& LinkedAbility() const { return linked_ability_; }

  // The string keys are separate from the C++ names, so renaming a getter or field leaves the
  // column name unchanged.
  static constexpr auto Columns() {
    return std::tuple{
        Column{"Name", &DRAdvancedItem::name_},
        Column{"Ability", &DRAdvancedItem::ability_},
        Column{"AttackSound", &DRAdvancedItem::attack_sound_},
        Column{"LinkedAbility", &DRAdvancedItem::linked_ability_},
    };
  }

 private:
  std::string name_;
  int ability_{};
  int attack_sound_{};
  std::vector<int> linked_ability_;
};

}  // namespace ashgrave
