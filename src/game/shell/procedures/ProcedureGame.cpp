/*
 * Runs a battle from entry to the return to the menu. OnEnter reads the mode, level and resume
 * flag that the main procedure left in the state machine, picks the game object of that mode and
 * starts it fresh or from the saved record. OnUpdate drives it through s_currentGame, a plain
 * pointer into _games that is set on enter and cleared on leave. GotoMenu only raises a flag, and
 * the next update changes the procedure.
 */
#include "game/shell/procedures/ProcedureGame.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "framework/BaseComponent.h"
#include "framework/UIComponent.h"
#include "game/battle/ChallengeGame.h"
#include "game/battle/CommonGame.h"
#include "game/progress/LevelRecordData.h"
#include "game/progress/PersistentDataComponent.h"
#include "game/progress/PersistentDataExtension.h"
#include "game/shell/GameEntry.h"
#include "game/shell/procedures/ProcedureMain.h"
#include "game/ui_base/SoundExtension.h"

namespace ashgrave {

ProcedureGame::ProcedureGame() = default;

// The games die with the procedure; the static must not outlive them.
ProcedureGame::~ProcedureGame() { s_currentGame = nullptr; }

void ProcedureGame::OnInit(fw::ProcedureOwner& fsm) {
  ProcedureBase::OnInit(fsm);
  _games[GameMode::CommonMode] = std::make_unique<CommonGame>();
  _games[GameMode::ChallengeMode] = std::make_unique<ChallengeGame>();
  for (auto& [mode, game] : _games) game->SetSeams(_seams);
}

// Before OnInit the map is empty and the seams are just kept; OnInit then passes them on.
void ProcedureGame::SetSeams(const BattleSeams& seams) {
  _seams = seams;
  for (auto& [mode, game] : _games)
    if (game) game->SetSeams(seams);
}

// The level record to continue, or null. A record of neither mode can not be continued: it is
// dropped with a warning and the battle starts fresh.
const LevelRecordData* ProcedureGame::UnfinishedBattle() {
  PersistentDataComponent* save = GameEntry::PersistentData();
  if (!save) return nullptr;
  const LevelRecordData* record = save->GetData<LevelRecordData>();
  if (!record) return nullptr;
  if (record->LevelType != static_cast<int>(GameMode::CommonMode) &&
      record->LevelType != static_cast<int>(GameMode::ChallengeMode)) {
    eng::log::Warning("Unfinished battle of unknown mode '{0}' is discarded.", record->LevelType);
    PersistentDataExtension::DeleteLevelRecord(*save);
    return nullptr;
  }
  return record;
}

void ProcedureGame::OnEnter(fw::ProcedureOwner& fsm) {
  ProcedureBase::OnEnter(fsm);
  if (fw::UIComponent* ui = GameEntry::UI()) ui->CloseAllLoadedUIForms();
  const auto mode = static_cast<GameMode>(fsm.GetData<std::uint8_t>("GameMode").value_or(0));
  const int levelIndex = fsm.GetData<std::int32_t>("LevelIndex").value_or(0);
  const bool resume = fsm.GetData<bool>("LoadUnfinishedLevel").value_or(false);
  auto game = _games.find(mode);
  if (game == _games.end() || !game->second) {
    // Without a current game the updates and OnLeave skip their game calls.
    eng::log::Error("Game mode '{0}' is invalid.", static_cast<int>(mode));
    s_currentGame = nullptr;
  } else {
    s_currentGame = game->second.get();
    // The own level scene goes into a copy, so _seams keeps only what SetSeams was given.
    BattleSeams seams = _seams;
    if (!seams.levelScene && LevelSceneSeam::Available()) seams.levelScene = &_levelScene;
    s_currentGame->SetSeams(seams);
    // When no usable record is found, a resume falls back to a fresh start with the passed mode
    // and level.
    const LevelRecordData* record = resume ? UnfinishedBattle() : nullptr;
    if (record)
      s_currentGame->InitializeByRecord(*record);
    else
      s_currentGame->Initialize(mode, levelIndex);
  }
  if (eng::Engine* engine = GameEntry::Engine()) SoundExtension::PlayMusic(engine->GetRandom().Range(2, 4));
  // Still true after an earlier return to the menu; left so, the next battle would end on its
  // first update.
  _isGotoMenu = false;
}

void ProcedureGame::OnUpdate(fw::ProcedureOwner& fsm, float elapseSeconds, float realElapseSeconds) {
  ProcedureBase::OnUpdate(fsm, elapseSeconds, realElapseSeconds);
  // The scene was cleared by GotoMenu: no game update may run on it.
  if (_isGotoMenu) {
    fsm.ChangeState<ProcedureMain>();
    return;
  }
  // A game in any other state gets no time at all.
  if (s_currentGame && s_currentGame->GetState() == GameStates::Running)
    s_currentGame->OnUpdate(elapseSeconds, realElapseSeconds);
}

void ProcedureGame::SetGame(GameMode mode, std::unique_ptr<GameBase> game) {
  if (!game) return;
  auto it = _games.find(mode);
  // Replacing the current game would destroy the object s_currentGame points to.
  if (it != _games.end() && it->second.get() == s_currentGame) return;
  game->SetSeams(_seams);
  _games[mode] = std::move(game);
}

void ProcedureGame::GotoMenu() {
  if (s_currentGame) s_currentGame->ClearLevelScene();
  // The game speed outlives the battle, so a changed speed would otherwise carry over into the
  // menu.
  if (fw::BaseComponent* base = GameEntry::Base()) base->SetGameSpeed(1);
  _isGotoMenu = true;
}

void ProcedureGame::OnLeave(fw::ProcedureOwner& fsm, bool isShutdown) {
  ProcedureBase::OnLeave(fsm, isShutdown);
  if (fw::UIComponent* ui = GameEntry::UI(); ui && !isShutdown) ui->CloseAllLoadedUIForms();
  // Runs after the base has already released the asset loader, so Shutdown can not count on
  // ResLoader().
  if (s_currentGame) s_currentGame->Shutdown();
  s_currentGame = nullptr;
}

}  // namespace ashgrave
