/*
 * Passes shop chest rows, as text or bytes, to RowCodec and returns its result.
 */
#include "game/data/DRShopChestUpgrade.h"

namespace ashgrave {

bool DRShopChestUpgrade::ParseDataRow(std::string_view text) { return RowCodec::ParseText(*this, text); }
bool DRShopChestUpgrade::ParseDataRow(std::span<const std::uint8_t> bytes) {
  return RowCodec::ParseBytes(*this, bytes);
}

}  // namespace ashgrave
