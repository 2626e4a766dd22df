/*
 * Shows the main menu and passes the chosen battle on to the battle procedure. On enter it either
 * starts the first battle of a new player or opens the main form; when that form reports success,
 * the loading form closes and an unfinished battle is offered in a dialog. StartGame and
 * ContinueUnfinishedBattle only store the choice and raise _isStartGame, which OnUpdate turns into
 * state machine data and a procedure change.
 */
#include "game/shell/procedures/ProcedureMain.h"

#include <cstdint>
#include <memory>

#include "framework/EventComponent.h"
#include "framework/LocalizationComponent.h"
#include "framework/UIEvents.h"
#include "framework/Variable.h"
#include "game/menus/DialogParams.h"
#include "game/progress/GameProgressData.h"
#include "game/progress/LevelRecordData.h"
#include "game/progress/PersistentDataComponent.h"
#include "game/progress/PersistentDataExtension.h"
#include "game/services/QSdkHelper.h"
#include "game/services/TrackHelper.h"
#include "game/shell/GameEntry.h"
#include "game/shell/procedures/ProcedureGame.h"
#include "game/ui_base/SoundExtension.h"
#include "game/ui_base/UIExtension.h"

namespace ashgrave {

void ProcedureMain::OnEnter(fw::ProcedureOwner& fsm) {
  ProcedureBase::OnEnter(fsm);
  // Closes the loading span that the launch procedure opened with loadBegin.
  TrackHelper::loadEnd();
  // Must come before the first-battle branch, where StartGame sets it to true.
  _isStartGame = false;
  PersistentDataComponent* save = GameEntry::PersistentData();
  GameProgressData* progress = save ? save->GetData<GameProgressData>() : nullptr;
  // Without progress data the player goes to the menu like a returning one.
  if (progress && !progress->FirstEnterGameFlag) {
    // A new player meets the main menu only after the first battle. The flag is saved at once, so a
    // player who leaves during that battle comes back to the menu and its resume offer.
    StartGame(GameMode::CommonMode, 1);
    progress->FirstEnterGameFlag = true;
    progress->Save();
    // Nothing was subscribed on this path, so _openFormToken stays 0 and OnLeave has nothing to
    // undo.
    return;
  }
  // Subscribed before the form is opened, or a form that opens at once would be missed and the
  // loading form would stay.
  if (fw::EventComponent* events = GameEntry::Event())
    _openFormToken = events->Subscribe<fw::OpenUIFormSuccessEventArgs>(
        [this](const void*, const fw::OpenUIFormSuccessEventArgs& e) { OnOpenUIFormSuccess(e); });
  _isStartGame = false;
  // Coming from preload, the loading form is still open and is kept.
  if (!UIExtension::HasLoadingForm()) UIExtension::OpenLoadingForm(true, false, "", true);
  UIExtension::OpenUIForm(EnumUIForm::MainForm);
  SoundExtension::PlayMusic(1);
  QSdkHelper::SetCommonUse();
}

void ProcedureMain::OnOpenUIFormSuccess(const fw::OpenUIFormSuccessEventArgs& e) {
  // The event is raised for other forms too; only the main form counts.
  if (!e.UIForm || !UIExtension::IsUIForm(*e.UIForm, EnumUIForm::MainForm)) return;
  UIExtension::CloseLoadingForm(0.5f);

  PersistentDataComponent* save = GameEntry::PersistentData();
  const LevelRecordData* record = save ? save->GetData<LevelRecordData>() : nullptr;
  if (!record || !record->HasBattle) return;
  const fw::LocalizationComponent* localization = GameEntry::Localization();
  auto text = [localization](std::string_view key) {
    // Without the localization component the key itself is shown.
    return localization ? localization->GetString(key) : std::string(key);
  };
  auto params = std::make_shared<DialogParams>();
  params->Mode = 1;
  params->Title = text("UnfinishedBattle.Title");
  params->Message = text("UnfinishedBattle.Message");
  params->ConfirmText = text("Common.Continue");
  params->HasCloseButton = true;
  params->OnClickConfirm = [this](const std::string&) { ContinueUnfinishedBattle(); };
  // Declining deletes the record, so the offer does not come back at the next visit to the menu.
  params->OnClickClose = [](const std::string&) {
    if (PersistentDataComponent* component = GameEntry::PersistentData())
      PersistentDataExtension::DeleteLevelRecord(*component);
    TrackHelper::ueActionContinue(TrackHelper::ContinueNameNo);
  };
  UIExtension::OpenUIForm(EnumUIForm::DialogForm, std::move(params));
  TrackHelper::ueActionContinue(TrackHelper::ContinueNamePop);
}

void ProcedureMain::ContinueUnfinishedBattle() {
  PersistentDataComponent* save = GameEntry::PersistentData();
  // Looked up again, since the dialog may be answered long after the record was first read.
  const LevelRecordData* record = save ? save->GetData<LevelRecordData>() : nullptr;
  if (!record) return;
  // The level index stays: the battle reads it from the record. No energy is spent.
  _isStartGame = true;
  // ProcedureGame picks the game object by this mode, so it has to match the record.
  _gameMode = static_cast<GameMode>(record->LevelType);
  _loadUnfinishedLevel = true;
  TrackHelper::ueActionContinue(TrackHelper::ContinueNameYes);
}

void ProcedureMain::OnLeave(fw::ProcedureOwner& fsm, bool isShutdown) {
  ProcedureBase::OnLeave(fsm, isShutdown);
  // A token of 0 means that no subscription was made.
  if (fw::EventComponent* events = GameEntry::Event(); events && _openFormToken)
    events->Unsubscribe(fw::OpenUIFormSuccessEventArgs::EventId, _openFormToken);
  _openFormToken = 0;
}

void ProcedureMain::StartGame(GameMode gameMode, int levelIndex) {
  _gameMode = gameMode;
  _levelIndex = levelIndex;
  // An earlier resume leaves this true, and a new battle would then load a record.
  _loadUnfinishedLevel = false;
  _isStartGame = true;
  TrackHelper::levelStart(
      gameMode == GameMode::ChallengeMode ? TrackHelper::LevelModeNameChallenge : TrackHelper::LevelModeNameCommon,
      levelIndex);
}

void ProcedureMain::OnUpdate(fw::ProcedureOwner& fsm, float elapseSeconds, float realElapseSeconds) {
  ProcedureBase::OnUpdate(fsm, elapseSeconds, realElapseSeconds);
  if (!_isStartGame) return;
  // Names and value types must match what ProcedureGame::OnEnter reads: uint8, int32 and bool.
  fsm.SetData("GameMode", fw::Variable(static_cast<std::uint8_t>(_gameMode)));
  fsm.SetData("LevelIndex", fw::Variable(static_cast<std::int32_t>(_levelIndex)));
  fsm.SetData("LoadUnfinishedLevel", fw::Variable(_loadUnfinishedLevel));
  _isStartGame = false;
  fsm.ChangeState<ProcedureGame>();
}

}  // namespace ashgrave
