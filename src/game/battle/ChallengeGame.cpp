#include "game/battle/ChallengeGame.h"

#include <algorithm>

#include "engine/Numbers.h"

namespace ashgrave {

int ChallengeGame::ChallengeScore(int round, int roundMax, float deathEnemyPercent) {
  if (roundMax <= 0) return 0;
  if (round > roundMax) return 5000;
  const float k = 4000.0f / static_cast<float>(roundMax);
  const float killed = std::clamp(deathEnemyPercent, 0.0f, 1.0f);
  const float s = k * static_cast<float>(std::max(round - 1, 0)) + k * killed;
  return eng::num::CeilToInt(s) / 10 * 10;
}

}  // namespace ashgrave
