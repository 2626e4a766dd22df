#pragma once
// The battle form's layout record: the backpack's cell size and the heights it is placed at.

#include "engine/Math.h"

namespace ashgrave {

struct GameFormRectInfo {
  eng::Vector2 KnapsackSlotSize{146, 146};
  float KnapsackHeightOffset = 380;
  float BottomHeightOffset = 0;
  float EquippedItemBarHeight = 330;
  bool EquippedItemBarVerticalScroll = true;
};

}  // namespace ashgrave
