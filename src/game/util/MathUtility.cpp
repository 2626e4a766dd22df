#include "game/util/MathUtility.h"

#include "engine/Engine.h"

namespace ashgrave {

std::vector<int> MathUtility::RandomAllotValues(int total, int count) {
  if (count < 1) return {};
  std::vector<int> values(static_cast<size_t>(count), 0);
  if (total < 1) return values;
  eng::Engine* engine = eng::Engine::Current();
  if (!engine) {
    // Without a random source every unit goes to the first share; still sums to the total.
    values[0] = total;
    return values;
  }
  eng::Random& random = engine->GetRandom();
  for (int i = 0; i < total; ++i) {
    const int index = random.Range(0, count);
    ++values[static_cast<size_t>(index < 0 ? 0 : index >= count ? count - 1 : index)];
  }
  return values;
}

}  // namespace ashgrave
