#pragma once
// The battle form's layout record: the backpack's cell size, the heights it and its bottom row are
// placed at, and the bar of placed items' height and scrolling. A bottom banner takes room, so with
// one the backpack sits higher, its cells shrink on short screens and the bar becomes one row.

#include "engine/Math.h"

namespace ashgrave {

struct GameFormRectInfo {
  eng::Vector2 KnapsackSlotSize{146, 146};
  float KnapsackHeightOffset = 380;
  float BottomHeightOffset = 0;
  float EquippedItemBarHeight = 330;
  bool EquippedItemBarVerticalScroll = true;

  // `screenHeight`: the screen's height in reference units (1080 wide).
  static GameFormRectInfo Create(bool needBanner, float screenHeight) {
    GameFormRectInfo info;
    if (!needBanner) return info;
    if (screenHeight - 1920 < 200) info.KnapsackSlotSize = {130, 130};
    info.KnapsackHeightOffset = 460;
    info.BottomHeightOffset = 200;
    info.EquippedItemBarHeight = 380;
    info.EquippedItemBarVerticalScroll = false;
    return info;
  }
};

}  // namespace ashgrave
