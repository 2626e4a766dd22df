#pragma once
// The common-use mark and the desktop shortcut. Nothing reaches the SDK while its calls are off.

#include <functional>

namespace ashgrave {

class QSdkHelper {
 public:
  // Marks the game as commonly used where the channel supports it (main menu entered).
  static void SetCommonUse();
  // Whether the shortcut offer may be shown: switches on, channel support, and not yet created.
  static bool NeedShowShortcut();
  // `onSuccess` runs only when the SDK reports the shortcut as created.
  static void CreateShortcut(std::function<void()> onSuccess);
};

}  // namespace ashgrave
