#pragma once

#include <cstdint>

namespace eng {

// Frame time, read by everything that moves. Game time is scaled by `timeScale` (0 while paused);
// unscaled time is not.
struct Time {
  float deltaTime = 0;          // scaled seconds of this frame
  float unscaledDeltaTime = 0;  // seconds of this frame
  float timeScale = 1;
  double time = 0;                  // scaled seconds since start
  double unscaledTime = 0;          // seconds since start
  double realtimeSinceStartup = 0;  // from the steady clock
  std::int64_t frameCount = 0;      // frames completed before this one
};

}  // namespace eng
