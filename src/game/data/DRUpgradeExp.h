#pragma once
// Row of the `UpgradeExp` table. Experience the hero needs to leave a battle level. `Id` is that level.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "game/data/DataRow.h"

namespace ashgrave {

class DRUpgradeExp final : public DataRow {
 public:
  static constexpr std::string_view kTableName = "UpgradeExp";
  static constexpr int kFirstTextCell = 2;

  bool ParseDataRow(std::string_view text) override;
  bool ParseDataRow(std::span<const std::uint8_t> bytes) override;

  int ExpNeed() const { return exp_need_; }

  static constexpr auto Columns() {
    return std::tuple{
        Column{"ExpNeed", &DRUpgradeExp::exp_need_},
    };
  }

 private:
  int exp_need_{};
};

}  // namespace ashgrave
