#pragma once
// The main menu. A battle starts through StartGame; the change to the battle procedure happens on the
// next update, so StartGame may be called from any form callback.

#include "game/data/Enums.h"
#include "game/shell/ProcedureBase.h"

namespace ashgrave {

class ProcedureMain : public ProcedureBase {
 public:
  // The one way to start a battle. The caller has already spent the energy.
  void StartGame(GameMode gameMode, int levelIndex);

 protected:
  void OnEnter(fw::ProcedureOwner& fsm) override;
  void OnUpdate(fw::ProcedureOwner& fsm, float elapseSeconds, float realElapseSeconds) override;

 private:
  bool _isStartGame = false;
  GameMode _gameMode = GameMode::CommonMode;
  int _levelIndex = 0;
  bool _loadUnfinishedLevel = false;
};

}  // namespace ashgrave
