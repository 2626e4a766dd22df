/*
 * Decoding of both row forms is left to the shared codec, which logs any failure.
 */
#include "game/data/DRUpgradeExp.h"

namespace ashgrave {

bool DRUpgradeExp::ParseDataRow(std::string_view text) { return RowCodec::ParseText(*this, text); }
bool DRUpgradeExp::ParseDataRow(std::span<const std::uint8_t> bytes) { return RowCodec::ParseBytes(*this, bytes); }

}  // namespace ashgrave
