/*
 * Keeps the asset name of one entity template, parsed by RowCodec and bound to its column by
 * Columns().
 */
#pragma once
// Row of the `Entity` table. An entity template.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "game/data/DataRow.h"

namespace ashgrave {

class DREntity final : public DataRow {
 public:
  static constexpr std::string_view kTableName = "Entity";
  static constexpr int kFirstTextCell = 3;

  bool ParseDataRow(std::string_view text) override;
  bool ParseDataRow(std::span<const std::uint8_t> bytes) override;

  const std::string& AssetName() const { return asset_name_; }

  // Still a tuple with just one column, so code that walks columns needs no special case.
  static constexpr auto Columns() {
    return std::tuple{
        Column{"AssetName", &DREntity::asset_name_},
    };
  }

 private:
  std::string asset_name_;
};

}  // namespace ashgrave
