#pragma once
// Row of the `Round` table. The monsters of one round of a chapter level. `Id` is the level id times 100 + the round.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "game/data/DataRow.h"

namespace ashgrave {

class DRRound final : public DataRow {
 public:
  static constexpr std::string_view kTableName = "Round";
  static constexpr int kFirstTextCell = 2;

  bool ParseDataRow(std::string_view text) override;
  bool ParseDataRow(std::span<const std::uint8_t> bytes) override;

  const std::vector<int>& Monster() const { return monster_; }
  const std::vector<int>& MonsterNumber() const { return monster_number_; }

  static constexpr auto Columns() {
    return std::tuple{
        Column{"Monster", &DRRound::monster_},
        Column{"MonsterNumber", &DRRound::monster_number_},
    };
  }

 private:
  std::vector<int> monster_;
  std::vector<int> monster_number_;
};

}  // namespace ashgrave
