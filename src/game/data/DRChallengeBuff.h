/*
 * Keeps one challenge modifier as a list of numbers, a flag and a function string. RowCodec does
 * the parsing for both input forms, and Columns() names the field behind each column.
 */
#pragma once
// Row of the `ChallengeBuff` table. A challenge modifier, acting on the hero or on the enemies.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "game/data/DataRow.h"

namespace ashgrave {

class DRChallengeBuff final : public DataRow {
 public:
  static constexpr std::string_view kTableName = "ChallengeBuff";
  static constexpr int kFirstTextCell = 3;

  bool ParseDataRow(std::string_view text) override;
  bool ParseDataRow(std::span<const std::uint8_t> bytes) override;

  // Returns a reference into the row, so it must not outlive the row. The getter checks no length;
  // test the size before indexing.
  const std::vector<float>& Value() const { return value_; }
  bool IsEfffectPlayer() const { return is_efffect_player_; }
  const std::string& Function() const { return function_; }

  static constexpr auto Columns() {
    return std::tuple{
        Column{"Value", &DRChallengeBuff::value_},
        Column{"IsEfffectPlayer", &DRChallengeBuff::is_efffect_player_},
        Column{"Function", &DRChallengeBuff::function_},
    };
  }

 private:
  std::vector<float> value_;
  bool is_efffect_player_{};
  std::string function_;
};

}  // namespace ashgrave
