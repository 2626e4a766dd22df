/*
 * Passes challenge modifier rows, as text or bytes, to RowCodec and returns its result.
 */
#include "game/data/DRChallengeBuff.h"

namespace ashgrave {

bool DRChallengeBuff::ParseDataRow(std::string_view text) { return RowCodec::ParseText(*this, text); }
bool DRChallengeBuff::ParseDataRow(std::span<const std::uint8_t> bytes) { return RowCodec::ParseBytes(*this, bytes); }

}  // namespace ashgrave
