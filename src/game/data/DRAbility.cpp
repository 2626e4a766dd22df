/*
 * Passes ability rows, whether text or bytes, to RowCodec and returns its result unchanged.
 */
#include "game/data/DRAbility.h"

namespace ashgrave {

bool DRAbility::ParseDataRow(std::string_view text) { return RowCodec::ParseText(*this, text); }
bool DRAbility::ParseDataRow(std::span<const std::uint8_t> bytes) { return RowCodec::ParseBytes(*this, bytes); }

}  // namespace ashgrave
