/*
 * Passes advanced item rows, as text or bytes, to RowCodec and returns its result.
 */
#include "game/data/DRAdvancedItem.h"

namespace ashgrave {

bool DRAdvancedItem::ParseDataRow(std::string_view text) { return RowCodec::ParseText(*this, text); }
bool DRAdvancedItem::ParseDataRow(std::span<const std::uint8_t> bytes) { return RowCodec::ParseBytes(*this, bytes); }

}  // namespace ashgrave
