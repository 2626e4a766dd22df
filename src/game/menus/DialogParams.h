#pragma once
// The open record of the message box (form 1010).

#include <functional>
#include <string>

#include "game/ui_base/UIFormUserData.h"

namespace ashgrave {

class DialogParams final : public UIFormUserData {
 public:
  using Callback = std::function<void(const std::string& userData)>;

  // 1: a confirm caption and the close button; 2: confirm and cancel captions; 0: neither.
  int Mode = 1;
  std::string Title;
  std::string Message;
  bool PauseGame = false;
  // Empty: the dictionary's default caption.
  std::string ConfirmText;
  Callback OnClickConfirm;
  std::string CancelText;
  Callback OnClickCancel;
  bool HasCloseButton = false;
  Callback OnClickClose;
  // Handed back to the callbacks.
  std::string UserData;
};

}  // namespace ashgrave
