/*
 * Opens, finds and closes forms by translating a form id into its table row and the row's asset
 * name, which is what the form manager is asked for. One shared State holds what must outlive a
 * single call: open records, the dim, the loading screen and its delayed close. Opening a form may
 * also lodge a wish with the dim under the form's serial id. The dim and the loading screen are
 * made when first needed, and a failed build is not repeated until Reset. Reset undoes the
 * subscriptions and the pending close before it empties the State.
 */
#include "game/ui_base/UIExtension.h"

#include <map>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Template.h"
#include "engine/TweenManager.h"
#include "framework/DataTableComponent.h"
#include "framework/ResourceComponent.h"
#include "framework/UIComponent.h"
#include "framework/UIEvents.h"
#include "game/data/DRUIForm.h"
#include "game/shell/Constant.h"
#include "game/shell/GameEntry.h"
#include "game/ui_base/AssetUtility.h"
#include "game/ui_base/LoadingForm.h"
#include "game/ui_base/ScreenDim.h"

namespace ashgrave {

namespace {

// Everything the static methods share, kept in one value so that Reset can replace it as a whole.
struct State {
  std::map<int, std::shared_ptr<UIFormUserData>> records;  // by form serial id
  fw::EventComponent::Token closeToken = 0;
  fw::EventComponent::Token failureToken = 0;
  eng::Ref<ScreenDim> screenDim;
  eng::Ref<LoadingForm> loadingForm;
  // The two tried flags mark that a build from the template was attempted, whatever came of it, so
  // a broken template warns once and not on every call.
  bool loadingFormTried = false;
  bool screenDimTried = false;
  eng::Tween closeTweener;
};

// Made on the first call, so use does not depend on the order in which static objects are
// initialised.
State& S() {
  static State state;
  return state;
}

// Null when the table component, the table or the row is missing.
const DRUIForm* Row(int uiFormId) {
  fw::DataTableComponent* tables = GameEntry::DataTable();
  const fw::DataTable<DRUIForm>* table = tables ? tables->GetDataTable<DRUIForm>() : nullptr;
  return table ? table->GetDataRow(uiFormId) : nullptr;
}

// Built from its template on first use, under the form root; its model stays hidden until a form
// wants it.
ScreenDim* MakeScreenDim(eng::GameObject& root) {
  // Set before the attempt, so that a failure counts as well.
  S().screenDimTried = true;
  fw::ResourceComponent* resources = GameEntry::Resource();
  const fw::AssetPtr asset = resources ? resources->LoadAssetNow(AssetUtility::GetTemplateAsset("ScreenDim")) : nullptr;
  // Any missing link, be it the resources, the asset or its JSON, ends in a null object and so in
  // the warning below.
  eng::GameObject* object =
      asset && asset->JsonShared() ? eng::Instantiate(root.scene(), asset->JsonShared(), &root) : nullptr;
  ScreenDim* dim = object ? object->GetComponent<ScreenDim>() : nullptr;
  if (!dim) {
    eng::log::Warning("The screen dim can not be made; forms open without it.");
    // An instance without the ScreenDim component is of no use and would otherwise stay under the
    // form root.
    if (object) root.scene().Destroy(object);
  }
  return dim;
}

// Drops a form's record once the form is gone.
void WatchRecords() {
  State& s = S();
  fw::EventComponent* events = GameEntry::Event();
  // closeToken stands for both subscriptions. This runs at each open with a record, and only the
  // first one subscribes.
  if (!events || s.closeToken) return;
  // The handlers hear of each form, also of those without a record; erasing an unknown serial id
  // changes nothing.
  s.closeToken = events->Subscribe<fw::CloseUIFormCompleteEventArgs>(
      [](const void*, const fw::CloseUIFormCompleteEventArgs& e) { S().records.erase(e.SerialId); });
  s.failureToken = events->Subscribe<fw::OpenUIFormFailureEventArgs>(
      [](const void*, const fw::OpenUIFormFailureEventArgs& e) { S().records.erase(e.SerialId); });
}

}  // namespace

std::optional<int> UIExtension::OpenUIForm(EnumUIForm uiFormId, std::shared_ptr<UIFormUserData> record) {
  // The form manager gets only a raw pointer. The parameter keeps the record alive during this
  // call, and the map takes over once the serial id is known. When nothing opened, the record goes
  // with its last owner.
  const std::optional<int> serialId = OpenUIForm(static_cast<int>(uiFormId), record.get());
  if (serialId && record) {
    WatchRecords();
    S().records[*serialId] = std::move(record);
  }
  return serialId;
}

std::optional<int> UIExtension::OpenUIForm(int uiFormId, void* userData) {
  const DRUIForm* row = Row(uiFormId);
  if (!row) {
    eng::log::Warning("Can not load UI form '{0}' from data table.", uiFormId);
    return std::nullopt;
  }
  fw::UIComponent* ui = GameEntry::UI();
  if (!ui) return std::nullopt;
  const std::string assetName = AssetUtility::GetUIFormAsset(row->AssetName());
  // Loading counts as well as open, so two quick requests for one asset give one form.
  if (!row->AllowMultiInstance() && (ui->IsLoadingUIForm(assetName) || ui->HasUIForm(assetName))) return std::nullopt;
  const int serialId = ui->OpenUIForm(assetName, row->UIGroupName(), Constant::AssetPriority::UIFormAsset,
                                      row->PauseCoveredUIForm(), userData, row->AllowMultiInstance());
  // Only positive serial ids stand for a form; zero and below are passed on as none.
  if (serialId <= 0) return std::nullopt;
  // The wish is lodged as soon as the id is known, even if the form is still loading.
  if (row->ShowScreenDim())
    if (ScreenDim* dim = GetScreenDim()) dim->Show(serialId);
  return serialId;
}

VGuiForm* UIExtension::GetUIForm(int uiFormId, std::string_view uiGroupName) {
  const DRUIForm* row = Row(uiFormId);
  fw::UIComponent* ui = GameEntry::UI();
  if (!row || !ui) return nullptr;
  const std::string assetName = AssetUtility::GetUIFormAsset(row->AssetName());
  fw::UIFormLogic* form = nullptr;
  // A group name that does not exist leaves the form null; the search does not fall back to the
  // other groups.
  if (uiGroupName.empty()) {
    form = ui->GetUIForm(assetName);
  } else if (fw::UIGroup* group = ui->GetUIGroup(uiGroupName)) {
    form = group->GetUIForm(assetName);
  }
  // Null stays null, and a form whose logic is not a VGuiForm is answered as null too.
  return dynamic_cast<VGuiForm*>(form);
}

// Compares asset names, not ids: two form ids whose rows name the same asset both match the form.
bool UIExtension::IsUIForm(const fw::UIFormLogic& form, EnumUIForm uiFormId) {
  const DRUIForm* row = Row(static_cast<int>(uiFormId));
  return row && form.UIFormAssetName() == AssetUtility::GetUIFormAsset(row->AssetName());
}

VGuiForm* UIExtension::GetUIFormBySerialId(int serialId) {
  fw::UIComponent* ui = GameEntry::UI();
  return ui ? dynamic_cast<VGuiForm*>(ui->GetUIForm(serialId)) : nullptr;
}

void UIExtension::CloseUIForm(int uiFormId) {
  if (VGuiForm* form = GetUIForm(uiFormId)) CloseUIForm(form);
}

void UIExtension::CloseUIForm(VGuiForm* form) {
  // The CloseUIForm overloads all end here, so a null form or one that is not Available is skipped
  // in one place.
  if (fw::UIComponent* ui = GameEntry::UI(); ui && form && form->Available()) ui->CloseUIForm(form);
}

// A dim already under the root is preferred to building one. After a failed build the search still
// runs on each call, so a dim that turns up later is found.
ScreenDim* UIExtension::GetScreenDim() {
  State& s = S();
  if (!s.screenDim) {
    fw::UIComponent* ui = GameEntry::UI();
    eng::GameObject* root = ui ? ui->Root() : nullptr;
    ScreenDim* dim = root ? root->GetComponentInChildren<ScreenDim>(true) : nullptr;
    if (!dim && root && !s.screenDimTried) dim = MakeScreenDim(*root);
    if (dim) {
      s.screenDim = dim;
      // Runs only when the reference has just been filled, since OnInit subscribes to events and
      // must not be repeated.
      dim->OnInit();
    }
  }
  return s.screenDim.Get();
}

void UIExtension::CloseScreenDim(int serialId, bool fade) {
  if (ScreenDim* dim = GetScreenDim()) dim->Hide(serialId, fade);
}

LoadingForm* UIExtension::GetLoadingForm() {
  State& s = S();
  if (s.loadingForm || s.loadingFormTried) return s.loadingForm.Get();
  fw::UIComponent* ui = GameEntry::UI();
  fw::ResourceComponent* resources = GameEntry::Resource();
  // Not counted as an attempt: a call that comes before the form root or the resources exist can
  // be followed by one that succeeds.
  if (!ui || !ui->Root() || !resources) return nullptr;
  s.loadingFormTried = true;
  // The first screen of all: it must show before any asynchronous load can answer.
  const fw::AssetPtr asset = resources->LoadAssetNow(AssetUtility::GetUIFormAsset("LoadingForm"));
  if (!asset || !asset->JsonShared()) {
    eng::log::Warning("The loading screen can not be made; loading goes on without it.");
    return nullptr;
  }
  eng::GameObject* object = eng::Instantiate(ui->Root()->scene(), asset->JsonShared(), ui->Root());
  LoadingForm* form = object ? object->GetComponent<LoadingForm>() : nullptr;
  if (!form) {
    eng::log::Warning("The loading screen's template has no loading form.");
    if (object) ui->Root()->scene().Destroy(object);
    return nullptr;
  }
  // HasLoadingForm goes by the active flag, so a screen that was made but not opened must be
  // inactive.
  object->SetActive(false);
  s.loadingForm = form;
  form->OnInit();
  return form;
}

void UIExtension::OpenLoadingForm(bool fakeLoad, bool showCompanyInfo, const std::string& title, bool resetProgress) {
  LoadingForm* form = GetLoadingForm();
  if (!form) return;
  // A hidden screen starts from 0. One that shows at 0.6 stays there when opened again, unless
  // resetProgress is set.
  if (!form->gameObject()->activeSelf() || resetProgress) form->SetValue(0);
  State& s = S();
  // A close still waiting from the previous loading would otherwise hide the screen during this
  // one.
  if (s.closeTweener.IsActive()) s.closeTweener.Kill();
  // Above every group, also ones added since it was made.
  form->transform()->SetAsLastSibling();
  form->OnOpen(fakeLoad, title, showCompanyInfo);
}

void UIExtension::SetLoadingFormProgress(float progress) {
  // Reads the reference directly and not through GetLoadingForm, so reporting progress does not
  // build the screen.
  if (LoadingForm* form = S().loadingForm.Get()) form->SetValue(progress);
}

void UIExtension::SetLoadingFormProgress(float progress, const std::string& title) {
  if (LoadingForm* form = S().loadingForm.Get()) form->SetProgress(progress, title);
}

bool UIExtension::HasLoadingForm() {
  const LoadingForm* form = S().loadingForm.Get();
  return form && form->gameObject()->activeSelf();
}

void UIExtension::CloseLoadingForm(float delay) {
  State& s = S();
  LoadingForm* form = s.loadingForm.Get();
  if (!form) return;
  form->SetValue(1);
  // The newest close replaces the waiting one: a delay of 2 seconds followed one second later by a
  // delay of 0.5 closes 1.5 seconds after the first call.
  if (s.closeTweener.IsActive()) s.closeTweener.Kill();
  eng::TweenManager* tweens = eng::TweenManager::Current();
  if (delay <= 0 || !tweens) {
    form->OnClose();
    return;
  }
  // The screen may be destroyed during the wait, so the completion looks it up again instead of
  // holding a pointer.
  eng::Ref<LoadingForm> ref(form);
  auto elapsed = std::make_shared<float>(0.0f);
  // The tween serves as a timer: it moves a number from 0 to `delay` in `delay` seconds, and only
  // its completion matters. Both lambdas share ownership of the number, which has to outlive this
  // call.
  s.closeTweener = tweens->To([elapsed] { return *elapsed; }, [elapsed](float v) { *elapsed = v; }, delay, delay)
                       .SetEase(eng::Ease::Linear)
                       // Real time: a paused game (speed 0) still lets the loading screen go.
                       .SetUpdate(true)
                       .OnComplete([ref] {
                         if (LoadingForm* f = ref.Get()) f->OnClose();
                       });
}

void UIExtension::FadeToAlpha(eng::CanvasGroup* canvasGroup, float alpha, float duration) {
  eng::TweenManager* tweens = eng::TweenManager::Current();
  if (!canvasGroup) return;
  // Without tweens or time the end value is set at once, so the result is the same and only the
  // motion is missing.
  if (!tweens || duration <= 0) {
    canvasGroup->alpha = alpha;
    return;
  }
  tweens->Fade(canvasGroup, alpha, duration).SetEase(eng::Ease::Linear);
}

void UIExtension::SmoothValue(eng::Slider* slider, float value, float duration) {
  eng::TweenManager* tweens = eng::TweenManager::Current();
  if (!slider) return;
  if (!tweens || duration <= 0) {
    slider->set_value(value);
    return;
  }
  // The tween outlives this call and the slider may not, so each step checks the reference. The
  // motion starts from the slider's present value.
  eng::Ref<eng::Slider> ref(slider);
  tweens
      ->To([ref] { return ref ? ref->value() : 0.0f; },
           [ref](float v) {
             if (eng::Slider* s = ref.Get()) s->set_value(v);
           },
           value, duration)
      .SetTarget(slider)
      .SetEase(eng::Ease::Linear);
}

void UIExtension::Reset() {
  State& s = S();
  // The tween and the subscriptions are dealt with first, because their handles are lost when the
  // State is replaced.
  if (s.closeTweener.IsActive()) s.closeTweener.Kill();
  if (fw::EventComponent* events = GameEntry::Event()) {
    if (s.closeToken) events->Unsubscribe(fw::CloseUIFormCompleteEventArgs::EventId, s.closeToken);
    if (s.failureToken) events->Unsubscribe(fw::OpenUIFormFailureEventArgs::EventId, s.failureToken);
  }
  // With the tokens back at 0 and the tried flags false, the next use subscribes and builds anew.
  s = State{};
}

}  // namespace ashgrave
