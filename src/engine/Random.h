#pragma once
// The one source of randomness. Integers are drawn over [min, max), floats over [min, max].

#include <cstdint>
#include <deque>
#include <random>

namespace eng {

class Random {
 public:
  virtual ~Random() = default;
  // An empty range (max <= min) answers min.
  virtual int Range(int minInclusive, int maxExclusive) = 0;
  virtual float Range(float minInclusive, float maxInclusive) = 0;
  float Value() { return Range(0.0f, 1.0f); }
};

class SeededRandom final : public Random {
 public:
  explicit SeededRandom(std::uint64_t seed = std::random_device{}()) : engine_(seed) {}
  void Seed(std::uint64_t seed) { engine_.seed(seed); }
  int Range(int minInclusive, int maxExclusive) override;
  float Range(float minInclusive, float maxInclusive) override;

 private:
  std::mt19937_64 engine_;
};

// Answers the values it was given, in order; values outside the asked range are clamped into it.
// With nothing queued it answers the lower bound.
class ScriptedRandom final : public Random {
 public:
  void PushInt(int v) { ints_.push_back(v); }
  void PushFloat(float v) { floats_.push_back(v); }
  int Range(int minInclusive, int maxExclusive) override;
  float Range(float minInclusive, float maxInclusive) override;
  size_t PendingInts() const { return ints_.size(); }
  size_t PendingFloats() const { return floats_.size(); }

 private:
  std::deque<int> ints_;
  std::deque<float> floats_;
};

}  // namespace eng
