/*
 * Passes challenge level rows, as text or bytes, to RowCodec and returns its result.
 */
#include "game/data/DRChallengeLevel.h"

namespace ashgrave {

bool DRChallengeLevel::ParseDataRow(std::string_view text) { return RowCodec::ParseText(*this, text); }
bool DRChallengeLevel::ParseDataRow(std::span<const std::uint8_t> bytes) { return RowCodec::ParseBytes(*this, bytes); }

}  // namespace ashgrave
