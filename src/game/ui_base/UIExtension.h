#pragma once
// Forms by form id through the form table and the form manager; the shared screen dim; the loading
// screen, which lives outside the form manager.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Canvas.h"
#include "engine/Slider.h"
#include "game/ui_base/EnumUIForm.h"
#include "game/ui_base/UIFormUserData.h"
#include "game/ui_base/VGuiForm.h"

namespace ashgrave {

class LoadingForm;
class ScreenDim;

class UIExtension {
 public:
  // The new form's serial id; none (with a warning) for an id without a row, and none, silently,
  // when a single-instance form of that asset is already open or loading.
  static std::optional<int> OpenUIForm(int uiFormId, void* userData = nullptr);
  static std::optional<int> OpenUIForm(EnumUIForm uiFormId, void* userData = nullptr) {
    return OpenUIForm(static_cast<int>(uiFormId), userData);
  }
  // With an open record, which is kept alive until the form has closed (or failed to open).
  static std::optional<int> OpenUIForm(EnumUIForm uiFormId, std::shared_ptr<UIFormUserData> record);

  // Without a group, the first open form of the row's asset; with one, that group's form of it.
  static bool HasUIForm(int uiFormId, std::string_view uiGroupName = {}) {
    return GetUIForm(uiFormId, uiGroupName) != nullptr;
  }
  static bool HasUIForm(EnumUIForm uiFormId, std::string_view uiGroupName = {}) {
    return HasUIForm(static_cast<int>(uiFormId), uiGroupName);
  }
  static VGuiForm* GetUIForm(int uiFormId, std::string_view uiGroupName = {});
  static VGuiForm* GetUIForm(EnumUIForm uiFormId, std::string_view uiGroupName = {}) {
    return GetUIForm(static_cast<int>(uiFormId), uiGroupName);
  }
  template <class T>
  static T* GetUIForm(EnumUIForm uiFormId, std::string_view uiGroupName = {}) {
    return dynamic_cast<T*>(GetUIForm(uiFormId, uiGroupName));
  }
  template <class T>
  static T* GetUIFormBySerialId(int serialId) {
    return dynamic_cast<T*>(GetUIFormBySerialId(serialId));
  }
  static VGuiForm* GetUIFormBySerialId(int serialId);

  // Whether the form is one of that form id's asset.
  static bool IsUIForm(const fw::UIFormLogic& form, EnumUIForm uiFormId);

  // At once, without animation.
  static void CloseUIForm(int uiFormId);
  static void CloseUIForm(EnumUIForm uiFormId) { CloseUIForm(static_cast<int>(uiFormId)); }
  static void CloseUIForm(VGuiForm* form);

  // Found under the form manager's root on first use (and initialised then).
  static ScreenDim* GetScreenDim();
  static void CloseScreenDim(int serialId, bool fade);

  // The loading screen, made on first use from its template.
  static void OpenLoadingForm(bool fakeLoad, bool showCompanyInfo, const std::string& title, bool resetProgress);
  static void SetLoadingFormProgress(float progress);
  static void SetLoadingFormProgress(float progress, const std::string& title);
  static bool HasLoadingForm();
  // Sets the progress to 1 and closes after `delay` seconds of real time (at once when <= 0). Opening
  // the loading screen again meanwhile cancels the close.
  static void CloseLoadingForm(float delay);
  static LoadingForm* GetLoadingForm();

  // Frame-by-frame interpolations of a group's alpha and a slider's value over `duration` seconds.
  static void FadeToAlpha(eng::CanvasGroup* canvasGroup, float alpha, float duration);
  static void SmoothValue(eng::Slider* slider, float value, float duration);

  // Forgets the dim and the loading screen (their objects go with the form manager); end of run, tests.
  static void Reset();
};

}  // namespace ashgrave
