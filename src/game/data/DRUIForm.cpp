/*
 * Both forms of a row go to the shared codec, which walks Columns().
 */
#include "game/data/DRUIForm.h"

namespace ashgrave {

bool DRUIForm::ParseDataRow(std::string_view text) { return RowCodec::ParseText(*this, text); }
bool DRUIForm::ParseDataRow(std::span<const std::uint8_t> bytes) { return RowCodec::ParseBytes(*this, bytes); }

}  // namespace ashgrave
