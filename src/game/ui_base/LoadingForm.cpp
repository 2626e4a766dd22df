/*
 * Shows load progress as the width of a fill image and as label text. OnInit must run before the
 * first SetValue, since it measures the full bar width that later widths are fractions of.
 * Reported values and the fake creep both go through SetValue, so they share one current
 * percentage, which is kept when the form closes.
 */
#include "game/ui_base/LoadingForm.h"

#include <algorithm>

#include "engine/ClassRegistry.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Template.h"
#include "framework/LocalizationComponent.h"
#include "game/services/AdHelper.h"
#include "game/shell/GameEntry.h"

namespace ashgrave {

ENG_REGISTER_CLASS(eng::Component, "Ashgrave.LoadingForm", LoadingForm);

void LoadingForm::Load(const nlohmann::json& props, const eng::TemplateContext& ctx) {
  eng::Behaviour::Load(props, ctx);
  ctx.Bind(props, "progressFill", _progressFill);
  ctx.Bind(props, "progress", _progress);
  ctx.Bind(props, "companyInfo", _companyInfo);
  ctx.Bind(props, "titleCn", title_cn);
  ctx.Bind(props, "titleUs", title_us);
}

void LoadingForm::OnInit() {
  if (eng::Image* fill = _progressFill.Get())
    if (eng::RectTransform* rect = fill->gameObject()->rectTransform()) _progressLength = rect->rect().width;
  const fw::LocalizationComponent* localization = GameEntry::Localization();
  // Without a localization component this is false and the other title art shows.
  const bool chinese = localization && localization->GetLanguage() == fw::Language::ChineseSimplified;
  if (eng::GameObject* art = title_cn.Get()) art->SetActive(chinese);
  if (eng::GameObject* art = title_us.Get()) art->SetActive(!chinese);
}

void LoadingForm::OnOpen(bool fakeLoad, const std::string& title, bool showCompanyInfo) {
  gameObject()->SetActive(true);
  if (eng::GameObject* info = _companyInfo.Get()) info->SetActive(showCompanyInfo);
  _fakeLoading = false;
  SetTitle(title);
  _needUpdateTitle = title.empty();
  // An empty title means the label shows the percentage, so the text just blanked is written again
  // at once from the kept value.
  if (_needUpdateTitle) SetValue(_currentPercent);
  _fakeLoading = fakeLoad && _currentPercent < 1;
  AdHelper::PauseBanner();
}

void LoadingForm::OnClose() {
  _fakeLoading = false;
  gameObject()->SetActive(false);
  AdHelper::ResumeBanner();
}

void LoadingForm::Update(const eng::Time& time) {
  if (!_fakeLoading) return;
  if (_currentPercent >= 1) {
    _fakeLoading = false;
    return;
  }
  // Each frame covers a share of the remaining distance equal to the frame time: from 0 with 0.1 s
  // steps the bar goes to 0.09, then 0.171. The clamp makes a frame longer than a second land on
  // the target instead of past it.
  _currentPercent += (FakeTarget - _currentPercent) * std::clamp(time.deltaTime, 0.0f, 1.0f);
  SetValue(_currentPercent);
}

void LoadingForm::SetValue(float value) {
  _currentPercent = std::clamp(value, 0.0f, 1.0f);
  // With 0.456 the label reads "45.6%"; a title given to OnOpen is left alone.
  if (_needUpdateTitle) SetTitle(eng::Format("{0:F1}%", _currentPercent * 100));
  if (eng::Image* fill = _progressFill.Get())
    if (eng::RectTransform* rect = fill->gameObject()->rectTransform())
      rect->set_sizeDelta({_progressLength * _currentPercent, rect->sizeDelta().y});
}

void LoadingForm::SetProgress(float value, const std::string& title) {
  // The value goes first, because SetValue may write the percentage into the label that the title
  // then replaces.
  SetValue(value);
  SetTitle(title);
}

void LoadingForm::SetTitle(const std::string& title) {
  if (eng::Label* label = _progress.Get()) label->set_text(title);
}

std::string LoadingForm::Text() const {
  const eng::Label* label = _progress.Get();
  return label ? label->text() : std::string();
}

}  // namespace ashgrave
