/*
 * Shows a dialog with a title, a message and one of several button layouts, and runs the opener's
 * callback for the button pressed. Load binds the widgets, OnInit connects the buttons, and each
 * OnOpen clears the form before filling it from the DialogParams. A press copies its callback and
 * user data, closes the form and only then calls back. A pause requested by an opening is ended in
 * OnClose, with _pauseGame remembering that there is one.
 */
#include "game/menus/DialogForm.h"

#include <nlohmann/json.hpp>

#include "engine/ClassRegistry.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Template.h"
#include "framework/BaseComponent.h"
#include "framework/LocalizationComponent.h"
#include "game/shell/GameEntry.h"
#include "game/ui_base/SoundExtension.h"

namespace ashgrave {

ENG_REGISTER_CLASS(eng::Component, "Ashgrave.DialogForm", DialogForm);

namespace {

// Without a localization component the key itself is returned, so a button still gets a caption.
std::string Localized(std::string_view key) {
  const fw::LocalizationComponent* localization = GameEntry::Localization();
  return localization ? localization->GetString(key) : std::string(key);
}

void PlayClick(int soundId) { SoundExtension::PlaySound(soundId); }

}  // namespace

void DialogForm::Load(const nlohmann::json& props, const eng::TemplateContext& ctx) {
  VGuiForm::Load(props, ctx);
  ctx.Bind(props, "titleText", _titleText);
  ctx.Bind(props, "messageText", _messageText);
  ctx.Bind(props, "closeButton", _closeButton);
  ctx.Bind(props, "confirmButtons", _confirmButtons);
  ctx.Bind(props, "cancelButtons", _cancelButtons);
  ctx.Bind(props, "modeObjects", _modeObjects);
  ctx.Bind(props, "confirmTexts", _confirmTexts);
  ctx.Bind(props, "cancelTexts", _cancelTexts);
}

void DialogForm::OnInit(void* userData) {
  VGuiForm::OnInit(userData);
  // Listeners are added here because OnOpen would add them again on each opening. The handlers
  // look up the callbacks at the moment of the click, so they can be connected before any
  // parameters are known.
  if (eng::Button* close = _closeButton.Get()) close->onClick.AddListener(this, [this] { OnCloseButtonClick(); });
  for (const auto& button : _confirmButtons)
    if (button) button->onClick.AddListener(this, [this] { OnConfirmButtonClick(); });
  for (const auto& button : _cancelButtons)
    if (button) button->onClick.AddListener(this, [this] { OnCancelButtonClick(); });
}

void DialogForm::OnOpen(void* userData) {
  VGuiForm::OnOpen(userData);
  // Reset here rather than at close: a callback may open the dialog again before the close of the
  // previous opening has finished, and the new opening must keep what it was given.
  ResetState();
  const DialogParams* params = UserDataAs<DialogParams>(userData);
  // Without parameters the form stays in the state ResetState gave it: mode 1, default captions,
  // no close button and no callbacks.
  if (!params) {
    eng::log::Warning("DialogParams is invalid.");
    return;
  }
  if (eng::Button* close = _closeButton.Get()) close->gameObject()->SetActive(params->HasCloseButton);
  _onClickClose = params->OnClickClose;
  _dialogMode = params->Mode;
  RefreshDialogMode();
  if (eng::Label* title = _titleText.Get()) title->set_text(params->Title);
  if (eng::Label* message = _messageText.Get()) message->set_text(params->Message);
  // The flag must be set before RefreshPauseGame, which reads it, and it stays set so that OnClose
  // knows to resume.
  _pauseGame = params->PauseGame;
  RefreshPauseGame();
  _userData = params->UserData;
  RefreshConfirmText(params->ConfirmText);
  _onClickConfirm = params->OnClickConfirm;
  RefreshCancelText(params->CancelText);
  _onClickCancel = params->OnClickCancel;
}

void DialogForm::OnClose(bool isShutdown, void* userData) {
  // The game is resumed only if this opening paused it; clearing the flag afterwards keeps another
  // close from resuming again.
  if (_pauseGame)
    if (fw::BaseComponent* base = GameEntry::Base()) base->ResumeGame();
  _pauseGame = false;
  _dialogMode = 1;
  VGuiForm::OnClose(isShutdown, userData);
}

void DialogForm::ResetState() {
  if (eng::Button* close = _closeButton.Get()) close->gameObject()->SetActive(false);
  _dialogMode = 1;
  RefreshDialogMode();
  if (eng::Label* title = _titleText.Get()) title->set_text("");
  if (eng::Label* message = _messageText.Get()) message->set_text("");
  // Only the flag is cleared here; resuming the game is left to OnClose.
  _pauseGame = false;
  _userData.clear();
  // Empty text selects the localized default caption, not a blank button.
  RefreshConfirmText("");
  RefreshCancelText("");
  _onClickConfirm = nullptr;
  _onClickCancel = nullptr;
  _onClickClose = nullptr;
}

void DialogForm::RefreshDialogMode() {
  // k counts from 1 to match _dialogMode: mode 2 activates _modeObjects[1] and deactivates the
  // others. A mode of 0 or above the list's size leaves every bound object inactive.
  for (size_t k = 1; k <= _modeObjects.size(); ++k)
    if (eng::GameObject* object = _modeObjects[k - 1].Get()) object->SetActive(static_cast<int>(k) == _dialogMode);
}

void DialogForm::RefreshPauseGame() {
  if (_pauseGame)
    if (fw::BaseComponent* base = GameEntry::Base()) base->PauseGame();
}

void DialogForm::RefreshConfirmText(const std::string& text) {
  const std::string caption = text.empty() ? Localized("Dialog.ConfirmButton") : text;
  for (const auto& label : _confirmTexts)
    if (label) label->set_text(caption);
}

void DialogForm::RefreshCancelText(const std::string& text) {
  const std::string caption = text.empty() ? Localized("Dialog.CancelButton") : text;
  for (const auto& label : _cancelTexts)
    if (label) label->set_text(caption);
}

// Each button closes the dialog before its callback runs, with the callback and the user data taken
// first: a dialog still open could not be opened again from the callback.
void DialogForm::OnConfirmButtonClick() {
  PlayClick(10001);
  // These have to be copies, not references: if the callback opens this form again, OnOpen
  // overwrites both members while the callback is still running.
  const DialogParams::Callback callback = _onClickConfirm;
  const std::string userData = _userData;
  Close();
  if (callback) callback(userData);
}

void DialogForm::OnCancelButtonClick() {
  PlayClick(10001);
  const DialogParams::Callback callback = _onClickCancel;
  const std::string userData = _userData;
  Close();
  if (callback) callback(userData);
}

void DialogForm::OnCloseButtonClick() {
  // A dialog opened without a close button has none to press.
  if (const eng::Button* close = _closeButton.Get(); close && !close->gameObject()->activeSelf()) return;
  // A form with no close button bound also gets this far, because the check above refuses only
  // when a bound button is inactive.
  const DialogParams::Callback callback = _onClickClose;
  const std::string userData = _userData;
  Close();
  PlayClick(10002);
  if (callback) callback(userData);
}

}  // namespace ashgrave
