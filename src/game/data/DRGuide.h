/*
 * Keeps a tutorial's name and its force flag, parsed by RowCodec and bound to their columns by
 * Columns().
 */
#pragma once
// Row of the `Guide` table. A tutorial.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "game/data/DataRow.h"

namespace ashgrave {

class DRGuide final : public DataRow {
 public:
  static constexpr std::string_view kTableName = "Guide";
  static constexpr int kFirstTextCell = 3;

  bool ParseDataRow(std::string_view text) override;
  bool ParseDataRow(std::span<const std::uint8_t> bytes) override;

  const std::string& Name() const { return name_; }
  bool Force() const { return force_; }

  static constexpr auto Columns() {
    return std::tuple{
        Column{"Name", &DRGuide::name_},
        Column{"Force", &DRGuide::force_},
    };
  }

 private:
  std::string name_;
  // Starts as false, so a row that has not been parsed reads as not forced.
  bool force_{};
};

}  // namespace ashgrave
