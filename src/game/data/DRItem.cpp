/*
 * Passes equipment rows, as text or bytes, to RowCodec and returns its result.
 */
#include "game/data/DRItem.h"

namespace ashgrave {

bool DRItem::ParseDataRow(std::string_view text) { return RowCodec::ParseText(*this, text); }
bool DRItem::ParseDataRow(std::span<const std::uint8_t> bytes) { return RowCodec::ParseBytes(*this, bytes); }

}  // namespace ashgrave
