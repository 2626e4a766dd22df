#pragma once
// Row of the `ChallengeRound` table. One round of a challenge level. `Id` is the challenge level id times 100 + the
// round.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "game/data/DataRow.h"

namespace ashgrave {

class DRChallengeRound final : public DataRow {
 public:
  static constexpr std::string_view kTableName = "ChallengeRound";
  static constexpr int kFirstTextCell = 2;

  bool ParseDataRow(std::string_view text) override;
  bool ParseDataRow(std::span<const std::uint8_t> bytes) override;

  const std::vector<int>& Monster() const { return monster_; }
  const std::vector<int>& MonsterNumber() const { return monster_number_; }
  eng::Vector2 BaseDiffculty() const { return base_diffculty_; }

  static constexpr auto Columns() {
    return std::tuple{
        Column{"Monster", &DRChallengeRound::monster_},
        Column{"MonsterNumber", &DRChallengeRound::monster_number_},
        Column{"BaseDiffculty", &DRChallengeRound::base_diffculty_},
    };
  }

 private:
  std::vector<int> monster_;
  std::vector<int> monster_number_;
  eng::Vector2 base_diffculty_{};
};

}  // namespace ashgrave
