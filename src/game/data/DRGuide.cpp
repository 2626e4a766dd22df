/*
 * Passes tutorial rows, as text or bytes, to RowCodec and returns its result.
 */
#include "game/data/DRGuide.h"

namespace ashgrave {

bool DRGuide::ParseDataRow(std::string_view text) { return RowCodec::ParseText(*this, text); }
bool DRGuide::ParseDataRow(std::span<const std::uint8_t> bytes) { return RowCodec::ParseBytes(*this, bytes); }

}  // namespace ashgrave
