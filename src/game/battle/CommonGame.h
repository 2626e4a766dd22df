#pragma once
// Chapter levels.

#include "game/battle/GameBase.h"

namespace ashgrave {

class CommonGame : public GameBase {};

}  // namespace ashgrave
