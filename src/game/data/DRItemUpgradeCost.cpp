/*
 * Passes upgrade cost rows, as text or bytes, to RowCodec and returns its result.
 */
#include "game/data/DRItemUpgradeCost.h"

namespace ashgrave {

bool DRItemUpgradeCost::ParseDataRow(std::string_view text) { return RowCodec::ParseText(*this, text); }
bool DRItemUpgradeCost::ParseDataRow(std::span<const std::uint8_t> bytes) { return RowCodec::ParseBytes(*this, bytes); }

}  // namespace ashgrave
