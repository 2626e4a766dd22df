#pragma once
// The daily challenge levels.

#include "game/battle/GameBase.h"

namespace ashgrave {

class ChallengeGame : public GameBase {};

}  // namespace ashgrave
