#pragma once

#include <vector>

namespace ashgrave {

struct MathUtility {
  // Splits `total` units over `count` shares: each unit goes to a uniformly random share (one draw per
  // unit from the engine's random source), so a share may be 0 and the shares sum to `total`.
  // A count below 1 answers an empty list; a total below 1 answers zeros.
  static std::vector<int> RandomAllotValues(int total, int count);
};

}  // namespace ashgrave
