#pragma once
// Device class and reference screen size.

#include <cstdint>

namespace eng {
class Transform;
}

namespace ashgrave {

enum class QualityLevel { None = 0, Low = 1, Middle = 2, High = 3 };

struct SystemUtility {
  // The device class, computed from the device memory on first use and kept.
  static QualityLevel GetQualityLevel();
  // 4096 MB or less is Low, below 8192 MB Middle, else High.
  static QualityLevel QualityLevelFromMemory(std::int64_t memoryMb);
  // The device memory in MB; 0 when unknown.
  static std::int64_t GetMemorySize();

  // The reference width of every layout.
  static int getScreenWidth() { return 1080; }
  // The screen height in reference units for a screen of that size in pixels; 0 for a width below 1.
  static float getScreenHeight(int screenWidth, int screenHeight);

  // The x scale of the first child of the form root, read once and kept; 0 while no root with a child
  // has been seen.
  static float getUIScale(const eng::Transform* formRoot);

  // Forgets the cached values (tests, a new run).
  static void ResetCache();
};

}  // namespace ashgrave
