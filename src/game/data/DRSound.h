/*
 * Keeps a sound's asset name and its priority, loop and volume settings, parsed by RowCodec and
 * bound to their columns by Columns().
 */
#pragma once
// Row of the `Sound` table. A sound effect and how it plays.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "game/data/DataRow.h"

namespace ashgrave {

class DRSound final : public DataRow {
 public:
  static constexpr std::string_view kTableName = "Sound";
  static constexpr int kFirstTextCell = 3;

  bool ParseDataRow(std::string_view text) override;
  bool ParseDataRow(std::span<const std::uint8_t> bytes) override;

  const std::string& AssetName() const { return asset_name_; }
  int Priority() const { return priority_; }
  bool Loop() const { return loop_; }
  // Returns the stored number as it is, with no clamping.
  float Volume() const { return volume_; }

  static constexpr auto Columns() {
    return std::tuple{
        Column{"AssetName", &DRSound::asset_name_},
        Column{"Priority", &DRSound::priority_},
        Column{"Loop", &DRSound::loop_},
        Column{"Volume", &DRSound::volume_},
    };
  }

 private:
  std::string asset_name_;
  int priority_{};
  bool loop_{};
  // Zero before parsing, so a default-constructed row does not carry full volume.
  float volume_{};
};

}  // namespace ashgrave
