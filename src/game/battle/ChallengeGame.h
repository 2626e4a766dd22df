#pragma once
// The daily challenge levels.

#include "game/battle/GameBase.h"

namespace ashgrave {

class ChallengeGame : public GameBase {
 public:
  // The score of a challenge that ended in `round` of `roundMax`: 5000 for a win (round past the
  // last), else 4000 / roundMax for every round passed and that part of the wave it was lost in
  // that was killed, rounded up and then down to a multiple of 10. 0 for a challenge without rounds.
  static int ChallengeScore(int round, int roundMax, float deathEnemyPercent);
};

}  // namespace ashgrave
