/*
 * Runs a chapter level on top of GameBase, from choosing its table row through spawning rounds to
 * paying out rewards and recording progress. A fresh start builds the row id from the level index,
 * a saved record brings the id itself, and both finish in InitializeMode. Between battles the
 * backpack phase also ticks off one-time tutorial and shortcut steps in the saved progress.
 * GameOver settles the level in the save before it asks for the result form.
 */
#include "game/battle/CommonGame.h"

#include <memory>

#include "engine/Log.h"
#include "framework/DataTableComponent.h"
#include "game/battle/AddShortcutFormParam.h"
#include "game/battle/GameEndFormParam.h"
#include "game/battle/abilities/Constant.h"
#include "game/data/ConfigHelper.h"
#include "game/data/DRRound.h"
#include "game/progress/GameProgressData.h"
#include "game/progress/PersistentDataComponent.h"
#include "game/progress/PersistentDataExtension.h"
#include "game/services/QSdkHelper.h"
#include "game/services/TrackHelper.h"
#include "game/shell/GameEntry.h"
#include "game/ui_base/UIExtension.h"

namespace ashgrave {

namespace {

// Any gap on the way, from the table service down to the row, gives the logged error and nullopt,
// which callers must check before use.
std::optional<DRLevel> LevelRow(int id) {
  fw::DataTableComponent* tables = GameEntry::DataTable();
  const fw::DataTable<DRLevel>* table = tables ? tables->GetDataTable<DRLevel>() : nullptr;
  const DRLevel* row = table ? table->GetDataRow(id) : nullptr;
  if (!row) {
    eng::log::Error("Level {0} does not exist.", id);
    return std::nullopt;
  }
  return *row;
}

}  // namespace

void CommonGame::Initialize(GameMode gameMode, int levelIndex) {
  // Index 7 becomes row 10007, and GameLevelIndex takes the same 10000 off again. The row comes
  // before the base call so that GameLevelId already answers for the new level.
  _currentLevel = LevelRow(10000 + levelIndex);
  GameBase::Initialize(gameMode, levelIndex);
  _sliverCoin = 0;
  InitializeMode();
}

void CommonGame::InitializeByRecord(const LevelRecordData& record) {
  // The record stores the full row id, so no 10000 is added here.
  _currentLevel = LevelRow(record.LevelId);
  GameBase::InitializeByRecord(record);
  InitializeMode();
}

void CommonGame::InitializeMode() {
  // Without its row the level can not be played; the battle stays loading.
  if (!_currentLevel) return;
  _roundMax = _currentLevel->Round();
  _gameDifficultyAdjuster.Initialize(_currentLevel->Id(), _currentLevel->SlotRefreshMechanismRange());
  BeginLoads({3, 3}, _currentLevel->BattleBackground());
}

void CommonGame::CacheGameValue() {
  GameBase::CacheGameValue();
  if (!_currentLevel) return;
  const DRLevel& row = *_currentLevel;
  // This table holds the slot probability as a list: the first entry is used, and an empty list
  // counts as 0.
  CacheLevelValues({row.Id(), row.WalletWeightFactor(), row.EquipUpgradeProbability(),
                    row.GenerateSlotProbability().empty() ? 0.0f : row.GenerateSlotProbability().front(),
                    row.CommonAbilityProbability(), row.AdEquipmentProbability(), row.AdSlotProbability()});
}

void CommonGame::StartBattle() {
  // Outside the running state, or with a battle already on, the call does nothing, so a repeated
  // call can't spawn the round twice.
  if (GetState() != GameStates::Running || InBattle()) return;
  GameBase::StartBattle();
  // Level 10007 in round 12 looks up row 1000712, which keeps levels apart only while rounds stay
  // below 100.
  const int id = GameLevelId() * 100 + Round();
  fw::DataTableComponent* tables = GameEntry::DataTable();
  const fw::DataTable<DRRound>* table = tables ? tables->GetDataTable<DRRound>() : nullptr;
  const DRRound* round = table ? table->GetDataRow(id) : nullptr;
  // The level row is checked too because the difficulty range below is read from it, not from the
  // round row.
  if (!round || !_currentLevel) {
    eng::log::Error("无效的波次id：{0}", id);
    return;
  }
  SpawnRound(round->Monster(), round->MonsterNumber(), ConfigHelper::getLevelDifficultyRange(*_currentLevel, Round()));
}

// Each step below runs once per save: its flag is set and saved the first time its round is
// reached, and later calls skip it. Without saved progress none of them run.
void CommonGame::StartBackpack(bool immediately, bool newRound, bool comeback) {
  GameBase::StartBackpack(immediately, newRound, comeback);
  PersistentDataComponent* save = GameEntry::PersistentData();
  GameProgressData* progress = save ? save->GetData<GameProgressData>() : nullptr;
  if (!progress) return;
  // Greater than 3 means from round 4 on; the checks against 5 below start at round 6.
  if (Round() > 3 && !progress->CompletedPauseFormTutorial) {
    progress->CompletedPauseFormTutorial = true;
    progress->Save();
  }
  if (Round() > 5 && !progress->CompletedMergeTutorial) {
    Scene().HideMergeLine();
    progress->CompletedMergeTutorial = true;
    progress->Save();
  }
  if (QSdkHelper::NeedShowShortcut() && Round() > 5 && !progress->CompletedPopAddShortcutForm) {
    // The flag is saved before the form is requested, so the form is asked for at most once even
    // if it doesn't open.
    progress->CompletedPopAddShortcutForm = true;
    progress->Save();
    auto param = std::make_shared<AddShortcutFormParam>();
    param->EnterForGame = true;
    UIExtension::OpenUIForm(EnumUIForm::AddShortcutForm, param);
  }
}

void CommonGame::GameOver(bool win) {
  // A level is settled once: a second call (a late revive answer, a win after a loss) changes nothing.
  if (GetState() == GameStates::GameOver) return;
  GameBase::GameOver(win);
  PersistentDataComponent* save = GameEntry::PersistentData();
  // Without a save or a level row nothing is paid or recorded, and no result form opens.
  if (!save || !_currentLevel) return;
  const float treasureUp = GetAbilityCenter().GetParam(Constant::Ability::ParamTreasureChestUp);
  auto param = std::make_shared<GameEndFormParam>();
  param->Win = win;
  param->HightestRound = std::max(Round() - 1, 0);
  // Rewards are given the current round, while HightestRound counts passed ones: a loss in round 8
  // passes 8 here and reports 7.
  param->Rewards = GetTargetLevelRandomPassRewards(*_currentLevel, Round(), false, treasureUp);
  param->TreasureUp = treasureUp;
  param->Type = 0;
  // Only fragment rewards are tracked here; the others go straight to AddRewards.
  for (const RewardInfo& reward : param->Rewards)
    if (reward.RewardType == CurrencyTypes::Fragment)
      TrackHelper::ueGainFragment(reward.RewardId, reward.Quantity, TrackHelper::FragmentSourceLevel);
  PersistentDataExtension::AddRewards(*save, param->Rewards);
  // The result is saved before the form is asked for, so a form that never opens loses nothing.
  PersistentDataExtension::SetHightestRound(*save, GameLevelId(), param->HightestRound);
  TrackHelper::levelActionPopForm(win ? "win" : "defeat");
  if (win)
    PersistentDataExtension::PassLevel(*save, GameLevelIndex());
  else
    PersistentDataExtension::PassLevelFail(*save, GameLevelIndex());
  PersistentDataExtension::DeleteLevelRecord(*save);
  TrackHelper::levelEnd();
  UIExtension::OpenUIForm(EnumUIForm::GameEndForm, param);
}

void CommonGame::OnReturnHome() {
  GameBase::OnReturnHome();
  // Leaving in round 8 stores 7, since the round still being fought doesn't count as passed.
  if (PersistentDataComponent* save = GameEntry::PersistentData())
    PersistentDataExtension::SetHightestRound(*save, GameLevelId(), std::max(Round() - 1, 0));
}

}  // namespace ashgrave
