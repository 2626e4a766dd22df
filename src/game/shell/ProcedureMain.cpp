#include "game/shell/ProcedureMain.h"

#include <cstdint>

#include "framework/Variable.h"
#include "game/shell/ProcedureGame.h"

namespace ashgrave {

void ProcedureMain::OnEnter(fw::ProcedureOwner& fsm) {
  ProcedureBase::OnEnter(fsm);
  _isStartGame = false;
  // The save records decide here between the first battle and the main form with its resume offer.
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
