/*
 * Grades the device by its memory and answers screen and interface scale figures. GetQualityLevel
 * and getUIScale keep their results in two file-level variables, where None and 0 mean not known
 * yet, and ResetCache puts those values back.
 */
#include "game/util/SystemUtility.h"

#include <fstream>
#include <string>
#include <thread>

#include "engine/Log.h"
#include "engine/Numbers.h"
#include "engine/Transform.h"

namespace ashgrave {
namespace {

QualityLevel g_qualityLevel = QualityLevel::None;
float g_uiScale = 0;

std::string_view QualityName(QualityLevel level) {
  switch (level) {
    case QualityLevel::Low:
      return "Low";
    case QualityLevel::Middle:
      return "Middle";
    case QualityLevel::High:
      return "High";
    case QualityLevel::None:
      break;
  }
  return "None";
}

// The value after the first "key ... :" line of a /proc text file; empty when there is none.
std::string ProcValue(const char* path, std::string_view key) {
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    // Searching back from position 0 can match only at the start of the line, so this is a prefix
    // test.
    if (line.rfind(key, 0) != 0) continue;
    const size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    return std::string(eng::num::Trim(std::string_view(line).substr(colon + 1)));
  }
  return {};
}

std::int64_t DeviceMemoryMb() {
  std::string total = ProcValue("/proc/meminfo", "MemTotal");  // "16314532 kB"
  const size_t space = total.find(' ');
  if (space != std::string::npos) total.resize(space);
  const auto kb = eng::num::ParseInt64(total);
  // 16314532 kB gives 15932. Unreadable text gives 0, which QualityLevelFromMemory grades as Low.
  return kb ? *kb / 1024 : 0;
}

int ProcessorFrequencyMhz() {
  // The first matching line decides, so on several processors this is the first one listed.
  const auto mhz = eng::num::ParseDouble(ProcValue("/proc/cpuinfo", "cpu MHz"));
  return mhz ? eng::num::TruncToInt(*mhz) : 0;
}

}  // namespace

QualityLevel SystemUtility::QualityLevelFromMemory(std::int64_t memoryMb) {
  // 4096 is still Low, 4097 to 8191 is Middle and 8192 is already High.
  if (memoryMb <= 4096) return QualityLevel::Low;
  if (memoryMb < 8192) return QualityLevel::Middle;
  return QualityLevel::High;
}

std::int64_t SystemUtility::GetMemorySize() { return DeviceMemoryMb(); }

QualityLevel SystemUtility::GetQualityLevel() {
  if (g_qualityLevel != QualityLevel::None) return g_qualityLevel;
  const std::int64_t memory = DeviceMemoryMb();
  g_qualityLevel = QualityLevelFromMemory(memory);
  eng::log::Debug("System: MemorySize:{0}  Frequency:{1}  ProcessorCount:{2}  QualityLevel:{3}", memory,
                  ProcessorFrequencyMhz(), std::thread::hardware_concurrency(), QualityName(g_qualityLevel));
  return g_qualityLevel;
}

float SystemUtility::getScreenHeight(int screenWidth, int screenHeight) {
  if (screenWidth < 1) return 0;
  // Scales the height by the ratio of widths: for 1920 by 1080 and a getScreenWidth of 960 the
  // answer is 540.
  return static_cast<float>(getScreenWidth()) / static_cast<float>(screenWidth) * static_cast<float>(screenHeight);
}

float SystemUtility::getUIScale(const eng::Transform* formRoot) {
  // Once a scale is cached, formRoot is ignored, even if it is a different form.
  if (g_uiScale != 0 || !formRoot) return g_uiScale;
  // A missing child or a scale of 0 leaves the cache unset, so the next call tries again.
  if (const eng::Transform* first = formRoot->GetChild(0)) g_uiScale = first->localScale().x;
  return g_uiScale;
}

void SystemUtility::ResetCache() {
  g_qualityLevel = QualityLevel::None;
  g_uiScale = 0;
}

}  // namespace ashgrave
