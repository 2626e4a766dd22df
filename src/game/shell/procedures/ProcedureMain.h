#pragma once
// The main menu. A battle starts through StartGame; the change to the battle procedure happens on the
// next update, so StartGame may be called from any form callback.

#include "framework/EventComponent.h"
#include "game/data/Enums.h"
#include "game/shell/procedures/ProcedureBase.h"

namespace fw {
class OpenUIFormSuccessEventArgs;
}

namespace ashgrave {

class ProcedureMain : public ProcedureBase {
 public:
  // The one way to start a battle. The caller has already spent the energy.
  void StartGame(GameMode gameMode, int levelIndex);

 protected:
  void OnEnter(fw::ProcedureOwner& fsm) override;
  void OnUpdate(fw::ProcedureOwner& fsm, float elapseSeconds, float realElapseSeconds) override;
  void OnLeave(fw::ProcedureOwner& fsm, bool isShutdown) override;

 private:
  // Once the main form shows: the loading screen goes and an unfinished battle is offered.
  void OnOpenUIFormSuccess(const fw::OpenUIFormSuccessEventArgs& e);
  void ContinueUnfinishedBattle();

  fw::EventComponent::Token _openFormToken = 0;
  bool _isStartGame = false;
  GameMode _gameMode = GameMode::CommonMode;
  int _levelIndex = 0;
  bool _loadUnfinishedLevel = false;
};

}  // namespace ashgrave
