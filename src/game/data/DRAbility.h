/*
 * Stores one ability row in private fields and exposes them through read-only getters. Both
 * ParseDataRow overloads hand the object to RowCodec, while Columns() ties each column name to the
 * field of matching type. A new column therefore needs a field, a getter and a Columns() entry
 * together.
 */
#pragma once
// Row of the `Ability` table. A battle ability.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "game/data/DataRow.h"

namespace ashgrave {

class DRAbility final : public DataRow {
 public:
  static constexpr std::string_view kTableName = "Ability";
  // Set per table: rows such as DRShopChestUpgrade use 2, so do not copy it blindly.
  static constexpr int kFirstTextCell = 3;

  bool ParseDataRow(std::string_view text) override;
  bool ParseDataRow(std::span<const std::uint8_t> bytes) override;

  const std::string& Name() const { return name_; }
  // The namespace is spelled out because the getter's own name hides the type Quality inside the
  // class.
  ashgrave::Quality Quality() const { return quality_; }
  const std::vector<float>& Value() const { return value_; }
  ashgrave::AbilityTypes AbilityType() const { return ability_type_; }
  const std::string& Function() const { return function_; }
  int Priority() const { return priority_; }
  const std::vector<int>& Cover() const { return cover_; }
  int UnlockLevel() const { return unlock_level_; }
  int AcquireLimit() const { return acquire_limit_; }
  float WeightFactor() const { return weight_factor_; }
  int PreAbility() const { return pre_ability_; }
  int Advanced() const { return advanced_; }

  // Member pointers formed here let code outside the class reach private fields without being a
  // friend.
  static constexpr auto Columns() {
    return std::tuple{
        Column{"Name", &DRAbility::name_},
        Column{"Quality", &DRAbility::quality_},
        Column{"Value", &DRAbility::value_},
        Column{"AbilityType", &DRAbility::ability_type_},
        Column{"Function", &DRAbility::function_},
        Column{"Priority", &DRAbility::priority_},
        Column{"Cover", &DRAbility::cover_},
        Column{"UnlockLevel", &DRAbility::unlock_level_},
        Column{"AcquireLimit", &DRAbility::acquire_limit_},
        Column{"WeightFactor", &DRAbility::weight_factor_},
        Column{"PreAbility", &DRAbility::pre_ability_},
        Column{"Advanced", &DRAbility::advanced_},
    };
  }

 private:
  std::string name_;
  // Empty braces give a defined default before parsing; without them the value would be
  // indeterminate.
  ashgrave::Quality quality_{};
  std::vector<float> value_;
  ashgrave::AbilityTypes ability_type_{};
  std::string function_;
  int priority_{};
  std::vector<int> cover_;
  int unlock_level_{};
  int acquire_limit_{};
  float weight_factor_{};
  int pre_ability_{};
  int advanced_{};
};

}  // namespace ashgrave
