/*
 * Passes sound rows, as text or bytes, to RowCodec and returns its result.
 */
#include "game/data/DRSound.h"

namespace ashgrave {

bool DRSound::ParseDataRow(std::string_view text) { return RowCodec::ParseText(*this, text); }
bool DRSound::ParseDataRow(std::span<const std::uint8_t> bytes) { return RowCodec::ParseBytes(*this, bytes); }

}  // namespace ashgrave
