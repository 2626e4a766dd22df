#pragma once
// Row of the `ItemUpgradeCost` table. Cost of raising an item from a base level, per quality: x fragments, y Money.
// `Id` is the base level.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "game/data/DataRow.h"

namespace ashgrave {

class DRItemUpgradeCost final : public DataRow {
 public:
  static constexpr std::string_view kTableName = "ItemUpgradeCost";
  static constexpr int kFirstTextCell = 2;

  bool ParseDataRow(std::string_view text) override;
  bool ParseDataRow(std::span<const std::uint8_t> bytes) override;

  Int2 CCost() const { return c_cost_; }
  Int2 BCost() const { return b_cost_; }
  Int2 ACost() const { return a_cost_; }
  Int2 SCost() const { return s_cost_; }

  static constexpr auto Columns() {
    return std::tuple{
        Column{"CCost", &DRItemUpgradeCost::c_cost_},
        Column{"BCost", &DRItemUpgradeCost::b_cost_},
        Column{"ACost", &DRItemUpgradeCost::a_cost_},
        Column{"SCost", &DRItemUpgradeCost::s_cost_},
    };
  }

 private:
  Int2 c_cost_{};
  Int2 b_cost_{};
  Int2 a_cost_{};
  Int2 s_cost_{};
};

}  // namespace ashgrave
