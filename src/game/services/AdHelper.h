#pragma once
// Rewarded videos, interstitials and the bottom banner, by placement name (Constant::Sdk). With SDK
// calls off a rewarded video succeeds at once and everything else does nothing, so the game plays
// without an SDK. Also paces the interstitial of the main-menu tab switches.

#include <functional>
#include <string_view>

namespace ashgrave {

class AdHelper {
 public:
  // Either callback may be empty. When no video is ready the player is told so and neither runs.
  static void ShowVideoAd(std::string_view sceneName, std::function<void()> success, std::function<void()> fail);
  // True when one was shown.
  static bool ShowIntersAd(std::string_view sceneName);

  static bool NeedShowBanner();
  // Callers ask NeedShowBanner first.
  static void ShowBanner();
  static void HideBanner();
  // Hides the banner while a form covers it, keeping whether it was asked for.
  static void PauseBanner();
  static void ResumeBanner();
  // The height layouts reserve for the banner.
  static float GetBannerHeight();

  // Every main-menu tab switch: an interstitial once more switches than the interval have passed.
  static void ShowMenuIntersAd();
  // A chapter level started from the level-select tab.
  static void MinusMenuIntersAdCount();

  // Main-menu tab switches since the last menu interstitial.
  static inline int MenuIntersAdCounter = 0;

  // Forgets the run's banner state and counter (a new run, tests).
  static void ResetRun();

 private:
  static inline bool _bannerShowing = false;
  static inline bool _bannerPaused = false;
};

}  // namespace ashgrave
