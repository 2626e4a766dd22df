#pragma once
// The data the game has before it loads anything: the build information and a small dictionary
// for the texts shown while the real one loads. Both texts are handed in by the app.

#include <optional>
#include <string>

namespace ashgrave {

struct BuildInfo {
  std::string GameVersion;
  int InternalGameVersion = 0;
  std::string CheckVersionUrl;  // one "{0}" for the platform folder
  std::string WindowsAppUrl;
  std::string MacOSAppUrl;
  std::string IOSAppUrl;
  std::string AndroidAppUrl;
};

class BuiltinDataComponent {
 public:
  std::string m_BuildInfoTextAsset;
  std::string m_DefaultDictionaryTextAsset;

  void InitBuildInfo();
  void InitDefaultDictionary();
  // Absent until InitBuildInfo has read it.
  const std::optional<ashgrave::BuildInfo>& BuildInfo() const { return buildInfo_; }

 private:
  std::optional<ashgrave::BuildInfo> buildInfo_;
};

}  // namespace ashgrave
