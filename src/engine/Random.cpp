/*
 * Draws numbers from a seeded engine or from queues of scripted values; an empty range answers the
 * lower bound before engine or queue is touched, so such a call consumes nothing.
 */
#include "engine/Random.h"

#include <algorithm>

namespace eng {

int SeededRandom::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  std::uniform_int_distribution<long long> d(minInclusive, static_cast<long long>(maxExclusive) - 1);
  return static_cast<int>(d(engine_));
}

float SeededRandom::Range(float minInclusive, float maxInclusive) {
  // Negated so that a NaN bound also returns here.
  if (!(maxInclusive > minInclusive)) return minInclusive;
  // Uniform over the closed range: draw on a 24-bit grid including both ends.
  std::uniform_int_distribution<std::uint32_t> d(0, 1u << 24);
  // A float holds every integer up to 2^24 exactly, so t reaches both 0 and 1.
  float t = static_cast<float>(d(engine_)) / static_cast<float>(1u << 24);
  return std::clamp(minInclusive + (maxInclusive - minInclusive) * t, minInclusive, maxInclusive);
}

int ScriptedRandom::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  if (ints_.empty()) return minInclusive;
  int v = ints_.front();
  ints_.pop_front();
  // With 9 queued, Range(0, 5) answers 4.
  return std::clamp(v, minInclusive, maxExclusive - 1);
}

float ScriptedRandom::Range(float minInclusive, float maxInclusive) {
  if (!(maxInclusive > minInclusive)) return minInclusive;
  if (floats_.empty()) return minInclusive;
  float v = floats_.front();
  floats_.pop_front();
  return std::clamp(v, minInclusive, maxInclusive);
}

}  // namespace eng
