#pragma once
// The open record of the battle-end form.

#include <vector>

#include "game/progress/RewardInfo.h"
#include "game/ui_base/UIFormUserData.h"

namespace ashgrave {

class GameEndFormParam final : public UIFormUserData {
 public:
  int Type = 0;  // 0 chapter level, 1 challenge
  bool Win = false;
  int HightestRound = 0;
  std::vector<RewardInfo> Rewards;
  int ChallengeScore = 0;
  // The treasure bonus the rewards were computed with.
  float TreasureUp = 0;
};

}  // namespace ashgrave
