#pragma once
// The message box: a title, a message, a confirm, a cancel and a close button by mode, an optional
// pause of the game while it shows, and the caller's callbacks. Its state is cleared at every opening.

#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/Ref.h"
#include "game/menus/DialogParams.h"
#include "game/ui_base/VGuiForm.h"

namespace ashgrave {

class DialogForm final : public VGuiForm {
 public:
  void OnConfirmButtonClick();
  void OnCancelButtonClick();
  void OnCloseButtonClick();

  int DialogMode() const { return _dialogMode; }

  // "titleText", "messageText" (labels), "closeButton", "confirmButtons" and "cancelButtons" (lists of
  // buttons), "modeObjects" (one object per mode, from mode 1), "confirmTexts" and "cancelTexts"
  // (lists of labels that show the captions): paths of objects of the template.
  void Load(const nlohmann::json& props, const eng::TemplateContext& ctx) override;

 protected:
  void OnInit(void* userData) override;
  void OnOpen(void* userData) override;
  void OnClose(bool isShutdown, void* userData) override;

 private:
  void ResetState();
  void RefreshDialogMode();
  void RefreshPauseGame();
  void RefreshConfirmText(const std::string& text);
  void RefreshCancelText(const std::string& text);

  eng::Ref<eng::Label> _titleText;
  eng::Ref<eng::Label> _messageText;
  eng::Ref<eng::Button> _closeButton;
  std::vector<eng::Ref<eng::Button>> _confirmButtons;
  std::vector<eng::Ref<eng::Button>> _cancelButtons;
  std::vector<eng::Ref<eng::GameObject>> _modeObjects;
  std::vector<eng::Ref<eng::Label>> _confirmTexts;
  std::vector<eng::Ref<eng::Label>> _cancelTexts;
  int _dialogMode = 1;
  bool _pauseGame = false;
  std::string _userData;
  DialogParams::Callback _onClickConfirm;
  DialogParams::Callback _onClickCancel;
  DialogParams::Callback _onClickClose;
};

}  // namespace ashgrave
