#pragma once
// The open record of the battle form: the mode and the initial active area of the backpack.

#include "engine/Math.h"
#include "game/data/CellTypes.h"
#include "game/data/Enums.h"
#include "game/ui_base/UIFormUserData.h"

namespace ashgrave {

class GameFormParam final : public UIFormUserData {
 public:
  ashgrave::GameMode GameMode = GameMode::CommonMode;
  Int2 KnapsackInitialSize;
};

}  // namespace ashgrave
