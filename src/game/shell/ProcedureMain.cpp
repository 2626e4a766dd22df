#include "game/shell/ProcedureMain.h"

#include <cstdint>

#include "framework/Variable.h"
#include "game/progress/GameProgressData.h"
#include "game/progress/PersistentDataComponent.h"
#include "game/services/TrackHelper.h"
#include "game/shell/GameEntry.h"
#include "game/shell/ProcedureGame.h"

namespace ashgrave {

void ProcedureMain::OnEnter(fw::ProcedureOwner& fsm) {
  ProcedureBase::OnEnter(fsm);
  TrackHelper::loadEnd();
  _isStartGame = false;
  PersistentDataComponent* save = GameEntry::PersistentData();
  GameProgressData* progress = save ? save->GetData<GameProgressData>() : nullptr;
  if (progress && !progress->FirstEnterGameFlag) {
    // A new player meets the main menu only after the first battle. The flag is saved at once, so a
    // player who leaves during that battle comes back to the menu and its resume offer.
    StartGame(GameMode::CommonMode, 1);
    progress->FirstEnterGameFlag = true;
    progress->Save();
    return;
  }
  // The main form opens here, with music 1 and the resume offer for an unfinished battle, once forms exist.
}

void ProcedureMain::StartGame(GameMode gameMode, int levelIndex) {
  _gameMode = gameMode;
  _levelIndex = levelIndex;
  _loadUnfinishedLevel = false;
  _isStartGame = true;
}

void ProcedureMain::OnUpdate(fw::ProcedureOwner& fsm, float elapseSeconds, float realElapseSeconds) {
  ProcedureBase::OnUpdate(fsm, elapseSeconds, realElapseSeconds);
  if (!_isStartGame) return;
  fsm.SetData("GameMode", fw::Variable(static_cast<std::uint8_t>(_gameMode)));
  fsm.SetData("LevelIndex", fw::Variable(static_cast<std::int32_t>(_levelIndex)));
  fsm.SetData("LoadUnfinishedLevel", fw::Variable(_loadUnfinishedLevel));
  _isStartGame = false;
  fsm.ChangeState<ProcedureGame>();
}

}  // namespace ashgrave
