#pragma once
// The loading screen: a progress bar, a percentage (or a title), a fake progress that creeps toward
// 90 % while nothing reports, the optional maker block and the title art of the player's language.
// Driven through UIExtension's loading-form functions.

#include <string>

#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/Ref.h"

namespace ashgrave {

class LoadingForm final : public eng::Behaviour {
 public:
  // Where the creep heads; only closing brings the bar to the end.
  static constexpr float FakeTarget = 0.9f;

  // Once, when made: measures the bar and shows the title art of the language.
  void OnInit();
  void OnOpen(bool fakeLoad, const std::string& title, bool showCompanyInfo);
  void OnClose();

  void SetValue(float value);
  void SetProgress(float value, const std::string& title);
  void SetTitle(const std::string& title);

  float Value() const { return _currentPercent; }
  bool FakeLoading() const { return _fakeLoading; }
  std::string Text() const;

  // "progressFill" (an Image whose width shows the progress), "progress" (a Label), "companyInfo",
  // "titleCn", "titleUs": paths of objects of the template.
  void Load(const nlohmann::json& props, const eng::TemplateContext& ctx) override;

 protected:
  void Update(const eng::Time& time) override;

 private:
  eng::Ref<eng::Image> _progressFill;
  eng::Ref<eng::Label> _progress;
  eng::Ref<eng::GameObject> _companyInfo;
  eng::Ref<eng::GameObject> title_cn;
  eng::Ref<eng::GameObject> title_us;
  float _progressLength = 0;
  float _currentPercent = 0;
  bool _fakeLoading = false;
  bool _needUpdateTitle = true;
};

}  // namespace ashgrave
