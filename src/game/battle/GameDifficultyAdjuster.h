#pragma once
// The battle's refresh pity counter: after a rolled number of counted offer refreshes without an
// expansion piece, the next refresh must hold one. The first chapter levels lower the target after
// failures; each forced piece raises the next target by one, once.

#include "game/data/CellTypes.h"

namespace ashgrave {

class GameDifficultyAdjuster {
 public:
  // `slotRefreshMechanismRange`: the level row's (min, max) of the target, unless the remote
  // configuration overrides it for the level. An inverted range answers its minimum, with a warning.
  void Initialize(int levelId, Int2 slotRefreshMechanismRange);
  // When the counter has reached the target: a piece is due; the counter restarts, the addition
  // grows by `addition` (at most to 1) and a new target is rolled.
  bool CheckAndResetRefreshMechanism(int addition);
  void CountingRefreshMechanism(int value);
  void ResetRefreshMechanism();
  // Refreshes left before a piece is forced; 0 or below: the next counted refresh forces it.
  int RefreshMechanismRemainCount() const { return _currentRefreshMechanismQuantity - _refreshMechanismCounter; }
  int Target() const { return _currentRefreshMechanismQuantity; }

 private:
  void RollTarget();

  int _reduceRefreshMechanismQuantity = 0;
  int _additionRefreshMechanismQuantity = 0;
  int _currentRefreshMechanismQuantity = 0;
  int _refreshMechanismCounter = 0;
  int _levelId = 0;
  Int2 _slotRefreshMechanismRange;
};

}  // namespace ashgrave
