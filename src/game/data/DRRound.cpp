/*
 * Passes round rows, as text or bytes, to RowCodec and returns its result.
 */
#include "game/data/DRRound.h"

namespace ashgrave {

bool DRRound::ParseDataRow(std::string_view text) { return RowCodec::ParseText(*this, text); }
bool DRRound::ParseDataRow(std::span<const std::uint8_t> bytes) { return RowCodec::ParseBytes(*this, bytes); }

}  // namespace ashgrave
