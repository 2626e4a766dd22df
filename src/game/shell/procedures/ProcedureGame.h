#pragma once
// The battle. One game object per mode lives for the whole run; the one of the passed mode is the
// current game while this procedure is current.

#include <map>
#include <memory>

#include "game/battle/BattleSeams.h"
#include "game/battle/FieldSeams.h"
#include "game/data/Enums.h"
#include "game/shell/procedures/ProcedureBase.h"

namespace ashgrave {

class GameBase;
class LevelRecordData;

class ProcedureGame : public ProcedureBase {
 public:
  ProcedureGame();
  ~ProcedureGame() override;

  // Absent outside a battle.
  static GameBase* CurrentGame() { return s_currentGame; }
  // Back to the main menu on the next update.
  void GotoMenu();
  // Puts another game object in place of a mode's own (tests watch a battle through one). Taken
  // from the next entry on; ignored while a battle of that mode runs.
  void SetGame(GameMode mode, std::unique_ptr<GameBase> game);
  // The level scene, effects, tutorials (and a battle form) of every later battle; null parts are
  // stood in for.
  void SetSeams(const BattleSeams& seams);

 protected:
  void OnInit(fw::ProcedureOwner& fsm) override;
  void OnEnter(fw::ProcedureOwner& fsm) override;
  void OnUpdate(fw::ProcedureOwner& fsm, float elapseSeconds, float realElapseSeconds) override;
  void OnLeave(fw::ProcedureOwner& fsm, bool isShutdown) override;

 private:
  static const LevelRecordData* UnfinishedBattle();

  static inline GameBase* s_currentGame = nullptr;
  std::map<GameMode, std::unique_ptr<GameBase>> _games;
  bool _isGotoMenu = false;
  BattleSeams _seams;
  // The scene's level field, used by a battle that was given no other.
  LevelSceneSeam _levelScene;
};

}  // namespace ashgrave
