#pragma once
// The fallback on-screen toast of channels without one of their own: one toast at a time, laid out
// to the screen with the largest font size whose text fits, shown for its duration in real time (so
// also while the game is paused). Update and OnGUI are called once per frame by the app.

#include <mutex>
#include <string>
#include <vector>

#include "sdk/Platform.h"

namespace quorlo {

class ToastGUI {
 public:
  static inline const std::vector<int> FontSizeOptions = {118, 102, 96, 80, 64, 48, 32, 24};
  static constexpr int kDepth = 30000;

  static ToastGUI& Instance();
  static bool HasInstance();
  // Forgets the toast object (tests).
  static void ResetInstance();

  // Shows `text` for `duration` seconds, replacing any toast on screen; answers the toast's id.
  int ShowToast(const std::string& text, float duration);
  void Update(float unscaledDeltaTime);
  void OnGUI();

  bool IsPlaying = false;
  float PlayingTime = 0;
  float Duration = 0;
  std::string TxtContent;
  int PopUpID = 0;
  int FontSize = 24;
  GuiRect RectBg;
  GuiRect RectLabel;

 private:
  void Layout();
};

namespace SdkToast {
// The toast of the facade's channel.
int Toast(const std::string& text, bool blocksRaycasts, float duration);
}  // namespace SdkToast

}  // namespace quorlo
