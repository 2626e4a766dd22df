/*
 * Passes entity rows, as text or bytes, to RowCodec and returns its result.
 */
#include "game/data/DREntity.h"

namespace ashgrave {

bool DREntity::ParseDataRow(std::string_view text) { return RowCodec::ParseText(*this, text); }
bool DREntity::ParseDataRow(std::span<const std::uint8_t> bytes) { return RowCodec::ParseBytes(*this, bytes); }

}  // namespace ashgrave
