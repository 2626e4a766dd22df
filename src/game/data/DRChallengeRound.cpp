/*
 * Passes challenge round rows, as text or bytes, to RowCodec and returns its result.
 */
#include "game/data/DRChallengeRound.h"

namespace ashgrave {

bool DRChallengeRound::ParseDataRow(std::string_view text) { return RowCodec::ParseText(*this, text); }
bool DRChallengeRound::ParseDataRow(std::span<const std::uint8_t> bytes) { return RowCodec::ParseBytes(*this, bytes); }

}  // namespace ashgrave
