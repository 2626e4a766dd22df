/*
 * Keeps the experience figure and two integer triples of one shop chest level, parsed by RowCodec
 * and bound to their columns by Columns().
 */
#pragma once
// Row of the `ShopChestUpgrade` table. A shop chest level. `Id` is the level.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "game/data/DataRow.h"

namespace ashgrave {

class DRShopChestUpgrade final : public DataRow {
 public:
  static constexpr std::string_view kTableName = "ShopChestUpgrade";
  // Differs from the 3 used by DRItem and DRSound.
  static constexpr int kFirstTextCell = 2;

  bool ParseDataRow(std::string_view text) override;
  bool ParseDataRow(std::span<const std::uint8_t> bytes) override;

  int Exp() const { return exp_; }
  // Returned by value, so changing the result does not alter the row.
  Int3 NormalChest() const { return normal_chest_; }
  Int3 RareChest() const { return rare_chest_; }

  static constexpr auto Columns() {
    return std::tuple{
        Column{"Exp", &DRShopChestUpgrade::exp_},
        Column{"NormalChest", &DRShopChestUpgrade::normal_chest_},
        Column{"RareChest", &DRShopChestUpgrade::rare_chest_},
    };
  }

 private:
  int exp_{};
  Int3 normal_chest_{};
  Int3 rare_chest_{};
};

}  // namespace ashgrave
