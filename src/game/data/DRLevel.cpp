/*
 * Passes level rows to RowCodec and selects a reward map by number, logging an error and returning
 * null for a bad one.
 */
#include "game/data/DRLevel.h"

namespace ashgrave {

bool DRLevel::ParseDataRow(std::string_view text) { return RowCodec::ParseText(*this, text); }
bool DRLevel::ParseDataRow(std::span<const std::uint8_t> bytes) { return RowCodec::ParseBytes(*this, bytes); }

const IntMap* DRLevel::GetReward_(int id) const {
  switch (id) {
    case 1:
      return &reward_1_;
    case 2:
      return &reward_2_;
    case 3:
      return &reward_3_;
    default:
      eng::log::Error("GetReward_ with invalid id '{0}'.", id);
      return nullptr;
  }
}

const IntMap* DRLevel::GetReward_At(int index) const {
  if (index < 0 || index >= Reward_Count()) {
    eng::log::Error("GetReward_At with invalid index '{0}'.", index);
    return nullptr;
  }
  // Index 0 becomes id 1 and index 2 becomes id 3, so the default case is never reached from here.
  return GetReward_(index + 1);
}

}  // namespace ashgrave
