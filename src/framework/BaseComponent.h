#pragma once
// Game speed and pausing, through the engine's time scale, and a few settings of the app.
//
// Pausing is not counted: PauseGame acts only while the speed is above 0 and remembers that speed;
// ResumeGame restores it only while the speed is 0, and a forced resume restores it always. So with
// two pausing forms open, the first one to resume un-pauses the game.

#include "engine/Engine.h"

namespace fw {

class BaseComponent {
 public:
  explicit BaseComponent(eng::Engine& engine) : engine_(engine) {}

  float GameSpeed() const { return engine_.GetTime().timeScale; }
  // A negative speed is taken as 0; NaN is logged and ignored.
  void SetGameSpeed(float speed);
  bool IsGamePaused() const { return GameSpeed() <= 0; }
  bool IsNormalGameSpeed() const { return GameSpeed() == 1; }

  void PauseGame();
  void ResumeGame() { ResumeGame(false); }
  void ResumeGame(bool force);
  void ResetNormalGameSpeed() { SetGameSpeed(1); }

  // Resources are read unpacked from the content tree (development) rather than from packages.
  bool EditorResourceMode() const { return editorResourceMode_; }
  void SetEditorResourceMode(bool on) { editorResourceMode_ = on; }

  // Frames per second the app's loop aims at. Values below 1 are logged and ignored.
  int FrameRate() const { return frameRate_; }
  void SetFrameRate(int frameRate);

 private:
  eng::Engine& engine_;
  float speedBeforePause_ = 1;
  bool editorResourceMode_ = true;
  int frameRate_ = 60;
};

}  // namespace fw
