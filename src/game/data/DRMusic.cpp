/*
 * Passes music rows, as text or bytes, to RowCodec and returns its result.
 */
#include "game/data/DRMusic.h"

namespace ashgrave {

bool DRMusic::ParseDataRow(std::string_view text) { return RowCodec::ParseText(*this, text); }
bool DRMusic::ParseDataRow(std::span<const std::uint8_t> bytes) { return RowCodec::ParseBytes(*this, bytes); }

}  // namespace ashgrave
