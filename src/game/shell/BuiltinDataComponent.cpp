/*
 * Parses the two texts the app hands in: one becomes the stored build information, the other goes
 * to the localization component. The two init methods share no state and can run in either order.
 * A blank or unreadable text is logged and otherwise ignored, so a failure here does not stop the
 * game.
 */
#include "game/shell/BuiltinDataComponent.h"

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Numbers.h"
#include "framework/LocalizationComponent.h"
#include "game/shell/GameEntry.h"

namespace ashgrave {
namespace {

bool Blank(const std::string& text) { return eng::num::Trim(text).empty(); }

// A key that is missing or has the wrong type leaves the field at its default. The integer test is
// strict: 12 is taken, while 12.0 or "12" is skipped.
template <class T>
void Read(const nlohmann::json& j, const char* key, T& out) {
  auto it = j.find(key);
  if (it == j.end()) return;
  if constexpr (std::is_same_v<T, int>) {
    if (it->is_number_integer()) out = it->get<int>();
  } else {
    if (it->is_string()) out = it->get<std::string>();
  }
}

}  // namespace

void BuiltinDataComponent::InitBuildInfo() {
  if (Blank(m_BuildInfoTextAsset)) {
    eng::log::Info("Build info can not be found or empty.");
    return;
  }
  // With exceptions turned off, bad JSON comes back as a discarded value, which the next line
  // tests.
  nlohmann::json j = nlohmann::json::parse(m_BuildInfoTextAsset, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    eng::log::Warning("Parse build info failure.");
    return;
  }
  // Filled locally and stored only at the end, so an early return leaves the previous buildInfo_
  // as it was.
  ashgrave::BuildInfo info;
  Read(j, "GameVersion", info.GameVersion);
  Read(j, "InternalGameVersion", info.InternalGameVersion);
  Read(j, "CheckVersionUrl", info.CheckVersionUrl);
  Read(j, "WindowsAppUrl", info.WindowsAppUrl);
  Read(j, "MacOSAppUrl", info.MacOSAppUrl);
  Read(j, "IOSAppUrl", info.IOSAppUrl);
  Read(j, "AndroidAppUrl", info.AndroidAppUrl);
  buildInfo_ = std::move(info);
}

void BuiltinDataComponent::InitDefaultDictionary() {
  if (Blank(m_DefaultDictionaryTextAsset)) {
    eng::log::Info("Default dictionary can not be found or empty.");
    return;
  }
  fw::LocalizationComponent* localization = GameEntry::Localization();
  // A missing localization component and a failed parse end in the same warning.
  if (!localization || !localization->ParseData(m_DefaultDictionaryTextAsset))
    eng::log::Warning("Parse default dictionary failure.");
}

}  // namespace ashgrave
