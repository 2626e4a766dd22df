/*
 * Passes monster rows, as text or bytes, to RowCodec and returns its result.
 */
#include "game/data/DRMonster.h"

namespace ashgrave {

bool DRMonster::ParseDataRow(std::string_view text) { return RowCodec::ParseText(*this, text); }
bool DRMonster::ParseDataRow(std::span<const std::uint8_t> bytes) { return RowCodec::ParseBytes(*this, bytes); }

}  // namespace ashgrave
