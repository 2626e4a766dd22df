#pragma once
// The battle's experience and battle level. The experience a level needs comes from the UpgradeExp
// table (the row of the level, or past the last row the last one); a need below 1 is read as 1, so
// experience always ends in a level it has not completed.

namespace ashgrave {

class ExpCounter {
 public:
  // A battle never gains more levels than this from one amount; the rest is dropped, logged.
  static constexpr int kMaxLevelsAtOnce = 10000;

  void Init(int level, int exp);
  void Reset() { Init(1, 0); }
  // Adds experience and answers the levels it completed; a surplus of exactly 0 still levels up.
  int AddExp(int exp);
  void CalculateNextLevelExpNeed();

  int currentExp = 0;
  int currentLevel = 1;
  int nextLevelExpNeed = 1;
};

}  // namespace ashgrave
