/*
 * Checks speed and frame rate values and lets a pause remember the speed it replaces.
 */
#include "framework/BaseComponent.h"

#include <cmath>

namespace fw {

void BaseComponent::SetGameSpeed(float speed) {
  // NaN needs its own test: speed < 0 is false for it, so it would reach the engine.
  if (std::isnan(speed)) {
    eng::log::Error("Game speed is invalid.");
    return;
  }
  engine_.SetTimeScale(speed < 0 ? 0 : speed);
}

void BaseComponent::PauseGame() {
  if (IsGamePaused()) return;
  speedBeforePause_ = GameSpeed();
  SetGameSpeed(0);
}

void BaseComponent::ResumeGame(bool force) {
  if (!force && !IsGamePaused()) return;
  SetGameSpeed(speedBeforePause_);
}

void BaseComponent::SetFrameRate(int frameRate) {
  if (frameRate < 1) {
    eng::log::Error("Frame rate '{0}' is invalid.", frameRate);
    return;
  }
  frameRate_ = frameRate;
}

}  // namespace fw
