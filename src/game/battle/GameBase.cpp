/*
 * Drives one battle from loading to result: setup resets the state, two loads must finish before
 * it runs, then backpack and battle phases alternate until the last round is passed or the hero
 * falls for good. StartBackpack opens a round, StartBattle starts the fighting, OnUpdate notices
 * when the spawner is done and RoundComplete leads back to StartBackpack. It also rolls the items,
 * slots and abilities offered between fights, and pays coins and experience. Work that finishes
 * later carries the run number it was started in, so an earlier battle cannot act on the present
 * one.
 */
#include "game/battle/GameBase.h"

#include <algorithm>
#include <climits>
#include <memory>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Numbers.h"
#include "engine/Random.h"
#include "framework/DataNodeComponent.h"
#include "framework/DataTableComponent.h"
#include "framework/UIEvents.h"
#include "game/battle/ComebackFormParam.h"
#include "game/battle/DataNodeKeys.h"
#include "game/battle/GameFormParam.h"
#include "game/battle/abilities/Constant.h"
#include "game/data/ConfigHelper.h"
#include "game/data/DRAbility.h"
#include "game/data/DRAdvancedItem.h"
#include "game/data/DRItem.h"
#include "game/data/DRLevel.h"
#include "game/data/RemoteConfigHelper.h"
#include "game/progress/GameProgressData.h"
#include "game/progress/PersistentDataComponent.h"
#include "game/progress/PersistentDataExtension.h"
#include "game/services/AdHelper.h"
#include "game/services/TrackHelper.h"
#include "game/shell/Constant.h"
#include "game/shell/GameEntry.h"
#include "game/shell/TimerComponent.h"
#include "game/ui_base/EnumUIForm.h"
#include "game/ui_base/SoundExtension.h"
#include "game/ui_base/UIExtension.h"
#include "game/util/MathUtility.h"

namespace ashgrave {

namespace {

constexpr std::string_view kFlagGameForm = "GameForm";
constexpr std::string_view kFlagLoadLevelScene = "LoadLevelScene";
// PayCoinBags pays for placed items with this id, and CacheLevelValues adds it to the offer pool
// with a weight of its own.
constexpr int kCoinBagItemId = 1000;

// Integers over [min, max), floats over [min, max]; the minimum without a random source.
int RandInt(int minInclusive, int maxExclusive) {
  eng::Engine* engine = GameEntry::Engine();
  return engine ? engine->GetRandom().Range(minInclusive, maxExclusive) : minInclusive;
}
float RandFloat(float minInclusive, float maxInclusive) {
  eng::Engine* engine = GameEntry::Engine();
  return engine ? engine->GetRandom().Range(minInclusive, maxInclusive) : minInclusive;
}

template <class Row>
const fw::DataTable<Row>* Table() {
  fw::DataTableComponent* tables = GameEntry::DataTable();
  return tables ? tables->GetDataTable<Row>() : nullptr;
}
template <class Row>
const Row* RowOf(int id) {
  const fw::DataTable<Row>* table = Table<Row>();
  return table ? table->GetDataRow(id) : nullptr;
}

// Without a data node component the value is dropped, and the blackboard getters then answer false
// or 0.
void SetBlackboard(std::string_view key, fw::Variable value) {
  if (fw::DataNodeComponent* nodes = GameEntry::DataNode()) nodes->SetData(key, std::move(value));
}

GameProgressData* Progress() {
  PersistentDataComponent* save = GameEntry::PersistentData();
  return save ? save->GetData<GameProgressData>() : nullptr;
}

}  // namespace

GameBase::GameBase() : _abilityCenter(this) {}

// The event handlers and timer callbacks hold a bare `this`, so both must be gone before the
// object is. After Shutdown the tokens are zero and nothing is unsubscribed twice.
GameBase::~GameBase() {
  CancelTimers();
  if (fw::EventComponent* events = GameEntry::Event()) {
    if (_formOpenedToken) events->Unsubscribe(fw::OpenUIFormSuccessEventArgs::EventId, _formOpenedToken);
    if (_formFailedToken) events->Unsubscribe(fw::OpenUIFormFailureEventArgs::EventId, _formFailedToken);
  }
}

// ---- initialisation ----

void GameBase::BeginInitialize(GameMode gameMode) {
  // A new number makes callbacks of the previous battle stale: each compares the number it
  // captured with this one before acting.
  ++_run;
  CancelTimers();
  if (fw::EventComponent* events = GameEntry::Event()) {
    // A token that is already set means an earlier battle subscribed. Subscribing again would run
    // the handler twice for each form.
    if (!_formOpenedToken)
      _formOpenedToken = events->Subscribe(fw::OpenUIFormSuccessEventArgs::EventId,
                                           [this](const void* s, const fw::GameEventArgs& e) { OnFormOpened(s, e); });
    if (!_formFailedToken)
      _formFailedToken =
          events->Subscribe(fw::OpenUIFormFailureEventArgs::EventId,
                            [this](const void* s, const fw::GameEventArgs& e) { OnFormOpenFailed(s, e); });
  }
  // StepLoadComplete and OnFormOpened act only in this state, so it must be set before the loads
  // begin.
  state_ = GameStates::NotStart;
  gameMode_ = gameMode;
  _loadByRecord = false;
  _round = 0;
  // One or two chances per battle, since the upper bound is exclusive. RoundComplete spends one
  // each time a costly round grants a slot boost.
  _slotProbabilityUpChance = RandInt(1, 3);
  // Left over from an earlier battle of this mode, these would act in the new one.
  _inBattle = false;
  _slotProbabilityUp = 0;
  _lastRoundHp = 0;
  _waveTime = 0;
  _waveTimeIndex = 0;
  // A leftover id would make GameOver() believe that a revive offer is still open, and the hero's
  // death would be ignored.
  _comebackSerialId.reset();
  _gameFormSerialId.reset();
  _record.reset();
  _player = nullptr;
  _gameForm = nullptr;
  _gameFormLogic = nullptr;
  _formFromManager = false;
  _expCounter.Reset();
  _loadFlags.Clear();
  // The hero's buffs of the last battle would otherwise act in this one.
  if (IPlayer* hero = Scene().GetPlayer()) hero->ClearBuffs();
  _abilityCenter.Clear();
  _damageStatistician.Clear();
  _intensivePreviewers.clear();
  _enemySpawner = Scene().GetEnemySpawner();
  if (!_enemySpawner) _enemySpawner = &_standInScene.spawner;
  _enemySpawner->ResetComplete();
  // StartBackpack clears this on its first pass, so the battle's opening backpack phase shows no
  // interstitial ad.
  _firstIgnoreInterAd = true;
}

void GameBase::Initialize(GameMode gameMode, int levelIndex) {
  // Both ways in share BeginInitialize and differ in what they put on the blackboard: fixed
  // starting allowances here, saved ones in InitializeByRecord. CacheGameValue comes last and
  // rebuilds the offer pool.
  levelIndex_ = levelIndex;
  BeginInitialize(gameMode);
  SetBlackboard(Constant::DataNode::CanGetCoin, fw::Variable(true));
  SetBlackboard(Constant::DataNode::CanFreeRefresh, fw::Variable(true));
  SetBlackboard(Constant::DataNode::CanComeback, fw::Variable(true));
  SetBlackboard(Constant::DataNode::AdRefreshRemain, fw::Variable(std::int32_t{10}));
  SetBlackboard(Constant::DataNode::AdGetAllRemain, fw::Variable(std::int32_t{3}));
  SetBlackboard(Constant::DataNode::AlreadyWatchAd, fw::Variable(false));
  CacheGameValue();
}

void GameBase::InitializeByRecord(const LevelRecordData& record) {
  // Records of the common mode store the level with an offset of 10000: a LevelId of 10003 is
  // level index 3. Other modes store the index as it is.
  levelIndex_ = record.LevelType == static_cast<int>(GameMode::CommonMode) ? record.LevelId - 10000 : record.LevelId;
  BeginInitialize(static_cast<GameMode>(record.LevelType));
  SetBlackboard(Constant::DataNode::CanGetCoin, fw::Variable(record.GotCoin));
  SetBlackboard(Constant::DataNode::CanFreeRefresh, fw::Variable(record.FreeRefresh));
  SetBlackboard(Constant::DataNode::CanComeback, fw::Variable(record.CanComeback));
  SetBlackboard(Constant::DataNode::AdRefreshRemain, fw::Variable(std::int32_t{record.AdRefreshCount}));
  SetBlackboard(Constant::DataNode::AdGetAllRemain, fw::Variable(std::int32_t{record.AdGetAllCount}));
  SetBlackboard(Constant::DataNode::AlreadyWatchAd, fw::Variable(false));
  // Makes StepLoadComplete open the backpack without starting a new round, so the round restored
  // below is not advanced.
  _loadByRecord = true;
  _round = record.PassedRound;
  _sliverCoin = record.Coin;
  _expCounter.Init(record.PlayerLevel, record.PlayerExp);
  // Its abilities are acquired again once the hero exists (StepLoadComplete).
  _record = record;
  CacheGameValue();
}

void GameBase::BeginLoads(Int2 knapsackInitialSize, const std::string& background) {
  // Both flags first: a load that completes at once must not find the other one missing.
  _loadFlags.Append(kFlagGameForm);
  _loadFlags.Append(kFlagLoadLevelScene);
  OpenGameForm(knapsackInitialSize);
  LoadLevelScene(background);
}

void GameBase::OpenGameForm(Int2 knapsackInitialSize) {
  UIExtension::OpenLoadingForm(true, false, "", true);
  if (_seams.gameForm) {
    _gameForm = _seams.gameForm;
    RefreshExpDisplay();
    CurrentForm()->RefreshSliverCoin(_sliverCoin, GetRefreshCoinPrice());
    StepLoadComplete(kFlagGameForm);
    return;
  }
  auto param = std::make_shared<GameFormParam>();
  param->GameMode = gameMode_;
  param->KnapsackInitialSize = knapsackInitialSize;
  _gameFormSerialId = UIExtension::OpenUIForm(EnumUIForm::GameForm, param);
  if (!_gameFormSerialId) {
    eng::log::Warning("The battle form did not open; the battle goes on without it.");
    _gameForm = &_standInForm;
    StepLoadComplete(kFlagGameForm);
  }
}

void GameBase::LoadLevelScene(const std::string& background) {
  const std::uint64_t run = _run;
  // The level may finish loading after another battle has been set up or this one shut down. The
  // captured run number keeps such a late callback from completing a flag of the new battle.
  Scene().LoadLevel(background, [this, run] {
    if (run == _run) StepLoadComplete(kFlagLoadLevelScene);
  });
}

void GameBase::OnFormOpened(const void*, const fw::GameEventArgs& args) {
  const auto& e = static_cast<const fw::OpenUIFormSuccessEventArgs&>(args);
  // The event comes for other forms too. Only the first one that implements IGameForm, while
  // loading and with no form set, is taken.
  if (state_ != GameStates::NotStart || CurrentForm()) return;
  auto* form = dynamic_cast<IGameForm*>(e.UIForm.Get());
  if (!form) return;
  _gameForm = form;
  _gameFormLogic = e.UIForm;
  _formFromManager = true;
  RefreshExpDisplay();
  CurrentForm()->RefreshSliverCoin(_sliverCoin, GetRefreshCoinPrice());
  StepLoadComplete(kFlagGameForm);
}

void GameBase::OnFormOpenFailed(const void*, const fw::GameEventArgs& args) {
  const auto& e = static_cast<const fw::OpenUIFormFailureEventArgs&>(args);
  if (_gameFormSerialId && e.SerialId == *_gameFormSerialId && !CurrentForm() && state_ == GameStates::NotStart) {
    eng::log::Warning("The battle form could not be opened ({0}); the battle goes on without it.", e.ErrorMessage);
    _gameForm = &_standInForm;
    StepLoadComplete(kFlagGameForm);
  } else if (_comebackSerialId && e.SerialId == *_comebackSerialId) {
    // No revive offer can be shown: the death stands.
    _comebackSerialId.reset();
    eng::log::Warning("The revive form could not be opened ({0}); the level is lost.", e.ErrorMessage);
    GameOver(false);
  }
}

// The gate between loading and playing. Both loads call it in either order, and the call that
// completes the last flag starts the battle.
void GameBase::StepLoadComplete(std::string_view flag) {
  _loadFlags.Complete(flag);
  // The state changes right below, so a flag reported again later cannot start the battle twice.
  if (!_loadFlags.Completed() || state_ != GameStates::NotStart) return;
  state_ = GameStates::Running;
  _player = Scene().GetPlayer();
  if (!_player) _player = &_standInScene.player;
  // A record without a snapshot starts the hero afresh.
  if (_record && _record->PlayerHpStats)
    _player->ApplyHpStats(*_record->PlayerHpStats);
  else
    _player->InitStatus(100, 100, 0);
  if (_record && _record->Abilities)
    for (int id : *_record->Abilities) _abilityCenter.AddAbility(id, true, true);
  // Read after the saved abilities are added, so that any change they make to health or armor is
  // in the first display.
  RefreshPlayerHealth(_player->Hp(), _player->HpMax(), _player->Armor());
  UIExtension::CloseLoadingForm(0.5f);
  // A resumed battle passes newRound as false: its round number stays as saved and its coin bags
  // are not paid a second time.
  StartBackpack(true, !_loadByRecord, false);
  if (_record) {
    if (IKnapsack* knapsack = Knapsack()) knapsack->InitFormRecord(*_record);
    // The record is needed only for this start. Dropping it keeps its data from being applied
    // again.
    _record.reset();
  }
  if (_seams.tutorial) _seams.tutorial->StartGuide(1001);
}

// ---- rounds ----

void GameBase::StartBackpack(bool immediately, bool newRound, bool comeback) {
  // Entered at the start, after each round and after a revival. With newRound set, the round
  // counter advances and coin bags pay; otherwise the round number stays and nothing is paid.
  if (state_ != GameStates::Running) return;
  if (newRound) {
    ++_round;
    // The level is won by trying to open a round past the last one. With 20 rounds, finishing
    // round 20 raises the counter to 21 and ends the game before the backpack opens, leaving the
    // counter at 21.
    if (_round > _roundMax) {
      GameOver(true);
      return;
    }
  }
  _enemySpawner->StopSpawn();
  _player->StopBattle();
  if (_seams.effects) _seams.effects->HideAllEntities();
  if (CurrentForm()) {
    CurrentForm()->RefreshRound(_round, _roundMax);
    CurrentForm()->StartBackpack(immediately, comeback);
  }
  if (_seams.tutorial) _seams.tutorial->StartGuide(1002);
  if (newRound) {
    const std::uint64_t run = _run;
    if (TimerComponent* timer = GameEntry::Timer()) {
      _coinBagTimer = timer->AddOnceTimer(CoinBagDelayMs, [this, run] {
        // The timer has fired, so its id is forgotten first. CancelTimers would otherwise look up
        // an id that is no longer this battle's.
        _coinBagTimer.reset();
        if (IsCurrentRun(run)) PayCoinBags();
      });
    } else {
      PayCoinBags();
    }
  }
  TrackHelper::levelActionWave(true);
  const int hpMax = _player->HpMax();
  // The share of health left, from 0 to 1. A maximum of zero reports 0 instead of dividing by it.
  TrackHelper::levelActionHp(hpMax > 0 ? static_cast<float>(_player->Hp()) / static_cast<float>(hpMax) : 0.0f);
  if (!_firstIgnoreInterAd) AdHelper::ShowIntersAd(Constant::Sdk::SceneNameGameBackpack);
  _firstIgnoreInterAd = false;
}

void GameBase::PayCoinBags() {
  int sum = 0;
  if (IKnapsack* knapsack = Knapsack()) {
    for (const PlacedItemView& item : knapsack->PlacedItems()) {
      if (!item.isCommonItem || item.itemId != kCoinBagItemId) continue;
      sum += ConfigHelper::getCoinBagByMergeLevel(item.mergeLevel);
      if (_seams.effects) _seams.effects->PlayGoldenCoin(item.worldPosition, 7, 0.5f);
    }
  }
  // The bags are added up and paid in one go, so the coin sound plays once, while the effect above
  // plays per bag.
  if (sum > 0) AddSliverCoin(sum);
  // Saved after the payment and even when there was none. A resumed round does not pay its bags
  // again, so their coins must already be in the record.
  SaveLevelRecord();
}

void GameBase::StartBattle() {
  // A second call during the fight would reset the wave clock and the health mark taken for this
  // round.
  if (state_ != GameStates::Running || _inBattle) return;
  _player->StartBattle(CollectDisplayWeapons());
  if (CurrentForm()) CurrentForm()->StartBattle();
  _inBattle = true;
  // RoundComplete compares the health left with this mark. It is taken before the abilities react
  // to the battle start, so changes they make to health count as part of the round.
  _lastRoundHp = _player->Hp();
  _abilityCenter.OnBattleStart();
  _waveTime = 0;
  _waveTimeIndex = 0;
  SaveLevelRecord();
}

void GameBase::SpawnRound(const std::vector<int>& monsters, const std::vector<int>& numbers, eng::Vector2 difficulty) {
  _enemySpawner->StartSpawn(monsters, numbers, difficulty);
}

void GameBase::OnUpdate(float elapseSeconds, float realElapseSeconds) {
  // A scaled step of zero means that the game is paused: the round cannot complete and the wave
  // clock stands still, although that clock counts real time.
  if (state_ != GameStates::Running || elapseSeconds <= 0) return;
  if (_inBattle && _enemySpawner->Complete()) RoundComplete();
  // Checked again because RoundComplete has just left the battle and, without a timer component,
  // may even have ended the game through StartBackpack.
  if (state_ == GameStates::Running && _inBattle) {
    _waveTime += realElapseSeconds;
    // Reports fall due at 0, 6, 12 seconds and so on. The first update of a wave sends index 0 at
    // once. At most one is sent per update, so a long frame is caught up over the next ones.
    if (_waveTime >= 6.0f * static_cast<float>(_waveTimeIndex)) {
      TrackHelper::levelActionAttack(_waveTimeIndex);
      ++_waveTimeIndex;
    }
  }
}

void GameBase::RoundComplete() {
  // Cleared first, as the spawner may stay complete during the delay below and OnUpdate would then
  // pay for the same round on each update.
  _inBattle = false;
  eng::log::Info("Round {0} Complete!", _round);
  if (CurrentForm()) CurrentForm()->PlayChestAnimation(_enemySpawner->GetLastDeathEnemyPosition());
  // A boss doubles the base pay but not the ability bonus. If the base were 10 and the bonus 5, a
  // boss round would pay 25 and a plain one 15.
  const int coins = BaseCoinEarn * (_enemySpawner->LastRoundHasBoss() ? 2 : 1) +
                    eng::num::RoundToInt(_abilityCenter.GetParam(Constant::Ability::ParamCoinUp));
  AddSliverCoin(coins);
  // A round that cost more than about 40% of the health it began with earns help: starting at 100,
  // ending at 50 qualifies and ending at 70 does not.
  if (_slotProbabilityUpChance > 0 && static_cast<float>(_player->Hp()) < 0.6f * static_cast<float>(_lastRoundHp)) {
    --_slotProbabilityUpChance;
    // Either 1 or 2. While it is above zero, RandomItems makes slots likelier and raises their
    // smallest size.
    _slotProbabilityUp = RandInt(1, 3);
    eng::log::Debug("触发装备格概率提升机制,当前生命:{0},上次生命:{1},强化次数：{2}剩余机会：{3}", _player->Hp(),
                    _lastRoundHp, _slotProbabilityUp, _slotProbabilityUpChance);
  }
  const std::uint64_t run = _run;
  if (TimerComponent* timer = GameEntry::Timer()) {
    _roundEndTimer = timer->AddOnceTimer(RoundEndDelayMs, [this, run] {
      _roundEndTimer.reset();
      // The battle may have ended or been replaced during the delay, in which case no further
      // round may open.
      if (IsCurrentRun(run)) StartBackpack(false, true, false);
    });
  } else {
    StartBackpack(false, true, false);
  }
}

// True only if no other battle has been set up since `run` was captured and this one is still
// being played. Delayed callbacks ask this before they touch anything.
bool GameBase::IsCurrentRun(std::uint64_t run) const { return run == _run && state_ == GameStates::Running; }

void GameBase::CancelTimers() {
  TimerComponent* timer = GameEntry::Timer();
  for (std::optional<int>* id : {&_coinBagTimer, &_roundEndTimer}) {
    // Existence is checked because an id may outlive its timer. The ids are cleared even when the
    // timer component is already gone.
    if (*id && timer && timer->IsExistTimer(**id)) timer->CancelTimer(**id);
    id->reset();
  }
}

// ---- experience, coins, health ----

void GameBase::AddExp(int exp) {
  // Kills that land after the result must not open a level-up form over it.
  if (state_ != GameStates::Running) return;
  // The bonus is a share on top of 1: with 0.2, an enemy worth 10 gives 12 experience.
  const float factor = 1 + _abilityCenter.GetParam(Constant::Ability::ParamExpUp);
  const int gained = _expCounter.AddExp(eng::num::RoundToInt(factor * static_cast<float>(exp)));
  if (gained > 0) {
    TrackHelper::levelActionLevelUp();
    // Levels gained while the upgrade form is open are added to its pending count, so no second
    // form opens over it. If another kind of form answers under this id, nothing is opened.
    VGuiForm* open = UIExtension::GetUIForm(EnumUIForm::UpgradeForm);
    if (auto* upgrade = dynamic_cast<IUpgradeForm*>(open)) {
      upgrade->AddPendingCount(gained);
    } else if (!open) {
      auto param = std::make_shared<UpgradeFormParam>();
      param->Count = gained;
      UIExtension::OpenUIForm(EnumUIForm::UpgradeForm, param);
    }
  }
  RefreshExpDisplay();
}

void GameBase::RefreshExpDisplay() {
  if (CurrentForm())
    CurrentForm()->RefreshExpLevel(_expCounter.currentExp, _expCounter.nextLevelExpNeed, _expCounter.currentLevel);
}

void GameBase::AddSliverCoin(int coin) {
  // Summed in 64 bits and then clamped: a large gain stops at INT_MAX instead of wrapping to a
  // negative, and a negative `coin` cannot take the purse below zero.
  const long long sum = static_cast<long long>(_sliverCoin) + coin;
  _sliverCoin = static_cast<int>(std::clamp<long long>(sum, 0, INT_MAX));
  SoundExtension::PlaySound(10014);
  if (CurrentForm()) CurrentForm()->RefreshSliverCoin(_sliverCoin, GetRefreshCoinPrice());
}

void GameBase::RefreshPlayerHealth(int health, int healthMax, int armor) {
  if (CurrentForm()) CurrentForm()->RefreshPlayerHealth(health, healthMax, armor);
}

void GameBase::OnEquippedItemChange(const std::vector<PlacedItemView>& equippedItems) {
  // The hero is unset until loading is complete, while the ability center can take equipment
  // changes from the start.
  if (_player) _player->OnEquippedItemChange(equippedItems);
  _abilityCenter.OnEquippedItemChange(equippedItems);
}

// Picks at most one weapon to show per display slot. The first item to claim a slot holds it until
// a later one beats it.
DisplayWeaponSlots GameBase::CollectDisplayWeapons() {
  std::array<const PlacedItemView*, kDisplayWeaponSlots> winners{};
  DisplayWeaponSlots slots;
  IKnapsack* knapsack = Knapsack();
  if (!knapsack) return slots;
  // The winners point into this copy, so it must live until the slots are filled at the end.
  const std::vector<PlacedItemView> placed = knapsack->PlacedItems();
  for (const PlacedItemView& item : placed) {
    if (!item.isCommonItem || item.displayValue.empty()) continue;
    // The first display value is the slot number. Items without one, or with a number outside the
    // array, are not shown.
    const int slot = eng::num::RoundToInt(item.displayValue[0]);
    if (slot < 0 || slot >= kDisplayWeaponSlots) continue;
    const PlacedItemView*& occupant = winners[static_cast<size_t>(slot)];
    if (!occupant) {
      occupant = &item;
      continue;
    }
    bool wins;
    // Two copies of one item compare by advancement or merge level; different items compare by
    // damage dealt so far or quality. One higher value is enough, and on equal values the earlier
    // item stays: level 3 replaces level 2, but a second level 2 does not.
    if (item.itemId == occupant->itemId)
      wins = (item.isAdvanced && !occupant->isAdvanced) || item.mergeLevel > occupant->mergeLevel;
    else
      wins = _damageStatistician.GetDamage(item.itemId) > _damageStatistician.GetDamage(occupant->itemId) ||
             item.quality > occupant->quality;
    if (wins) occupant = &item;
  }
  for (size_t i = 0; i < winners.size(); ++i)
    if (winners[i]) slots[i] = DisplayWeapon{winners[i]->iconAsset, winners[i]->displayValue};
  return slots;
}

// ---- death, revival, result ----

void GameBase::GameOver() {
  // The hero's death, as opposed to the final result in the overload with a flag. While a revive
  // offer is open, further deaths are ignored so that a second offer cannot appear.
  if (state_ != GameStates::Running || _comebackSerialId) return;
  fw::DataNodeComponent* nodes = GameEntry::DataNode();
  const bool canComeback = nodes && nodes->GetData<bool>(Constant::DataNode::CanComeback, false);
  if (!canComeback) {
    GameOver(false);
    return;
  }
  // The chance is used up when the offer is made, not when it is accepted, so a battle makes at
  // most one unless the value is set again.
  SetBlackboard(Constant::DataNode::CanComeback, fw::Variable(false));
  TrackHelper::levelActionPopForm("revive");
  OpenComebackForm();
}

void GameBase::OpenComebackForm() {
  auto param = std::make_shared<ComebackFormParam>();
  const std::uint64_t run = _run;
  // The serial id is cleared whatever the answer, but a revival or defeat follows only if the
  // battle that made the offer is still running.
  param->OnSuccess = [this, run] {
    _comebackSerialId.reset();
    if (IsCurrentRun(run)) Comeback();
  };
  param->OnFailure = [this, run] {
    _comebackSerialId.reset();
    if (IsCurrentRun(run)) GameOver(false);
  };
  _comebackSerialId = UIExtension::OpenUIForm(EnumUIForm::ComebackForm, param);
  if (!_comebackSerialId) {
    eng::log::Warning("The revive form did not open; the level is lost.");
    GameOver(false);
  }
}

void GameBase::Comeback() {
  if (state_ != GameStates::Running) return;
  _comebackSerialId.reset();
  // The wave the hero died in is over: its spawner must not end a round during the backpack phase.
  _inBattle = false;
  // Must come before the display refresh, which reads the health the hero was revived with.
  _player->Comeback();
  RefreshPlayerHealth(_player->Hp(), _player->HpMax(), _player->Armor());
  AddSliverCoin(ConfigHelper::getComebackCoinNumber());
  // Not a new round: the round number stays, and coin bags do not pay again.
  StartBackpack(false, false, true);
}

void GameBase::GameOver(bool /*win*/) {
  // Ends the battle for good: timers are dropped, spawner and form are paused. The base ignores
  // whether it was won. Once the state below is set, updates, experience and late callbacks do
  // nothing until the next initialization.
  CancelTimers();
  if (_enemySpawner) _enemySpawner->PauseAction();
  if (CurrentForm()) CurrentForm()->Pause();
  state_ = GameStates::GameOver;
}

void GameBase::OnReturnHome() {
  CancelTimers();
  // Without its record, the level left behind cannot be resumed.
  if (PersistentDataComponent* save = GameEntry::PersistentData()) PersistentDataExtension::DeleteLevelRecord(*save);
}

void GameBase::Shutdown() {
  // Outdates the level load and revive callbacks still on their way, which cannot be cancelled
  // like the timers.
  ++_run;
  CancelTimers();
  if (fw::EventComponent* events = GameEntry::Event()) {
    if (_formOpenedToken) events->Unsubscribe(fw::OpenUIFormSuccessEventArgs::EventId, _formOpenedToken);
    if (_formFailedToken) events->Unsubscribe(fw::OpenUIFormFailureEventArgs::EventId, _formFailedToken);
  }
  // Zero marks the handlers as unsubscribed: the destructor then skips them, and a later
  // BeginInitialize subscribes again.
  _formOpenedToken = 0;
  _formFailedToken = 0;
  _gameForm = nullptr;
  _gameFormLogic = nullptr;
  _formFromManager = false;
}

void GameBase::SaveLevelRecord() {
  PersistentDataComponent* save = GameEntry::PersistentData();
  if (!save) return;
  PersistentDataExtension::SaveLevelRecord(*save, this, _player, Knapsack());
}

bool GameBase::GetBlackboardBool(std::string_view key) const {
  const fw::DataNodeComponent* nodes = GameEntry::DataNode();
  return nodes && nodes->GetData<bool>(key, false);
}

int GameBase::GetBlackboardInt(std::string_view key) const {
  const fw::DataNodeComponent* nodes = GameEntry::DataNode();
  return nodes ? nodes->GetData<std::int32_t>(key, 0) : 0;
}

std::vector<int> GameBase::AcquiredAbilityIds() const {
  std::vector<int> ids;
  for (const Ability* ability : _abilityCenter.AcquiredAbilities()) ids.push_back(ability->Config.Id());
  return ids;
}

// ---- offers ----

void GameBase::CacheGameValue() {
  // Pool entries are pairs of item id (x) and weight (y). Each equipped item weighs 100; the
  // weapons are also kept in a list of their own for offers that must contain one.
  _equippedItem.clear();
  _equippedWeaponItem.clear();
  if (const GameProgressData* progress = Progress())
    for (int id : progress->EquippedEquipments) _equippedItem.push_back({id, 100});
  for (const Int2& entry : _equippedItem)
    if (const DRItem* row = RowOf<DRItem>(entry.x); row && row->EquipmentType() == EquipmentTypes::Weapon)
      _equippedWeaponItem.push_back(entry.x);
}

// Must run after CacheGameValue, which empties the pool that the coin bag is appended to here. For
// each value, a remote setting takes precedence over the level's own.
void GameBase::CacheLevelValues(const LevelOfferValues& values) {
  const int id = values.levelId;
  const float wallet = RemoteConfigHelper::getWalletWeightFactor(id).value_or(values.walletWeightFactor);
  int weight = eng::num::RoundToInt(wallet * 100.0f);
  // Keeps the bag drawable however small its factor: 0.5 gives a weight of 50, half that of an
  // equipped item, while 0.004 rounds to 0 and becomes 1.
  if (weight < 2) weight = 1;
  _equippedItem.push_back({kCoinBagItemId, weight});
  // These settings are percentages; the rolls compare against fractions, so 15 becomes 0.15.
  _baseEquipUpgradeProbability =
      RemoteConfigHelper::getItemLevelUpProbability(id).value_or(values.equipUpgradeProbability) * 0.01f;
  _baseGenerateSlotProbability =
      RemoteConfigHelper::getGenerateSlotProbability(id).value_or(values.generateSlotProbability) * 0.01f;
  _baseCommonAbilityProbability =
      RemoteConfigHelper::getCommonAbilityProbability(id).value_or(values.commonAbilityProbability) * 0.01f;
  _baseAdEquipmentProbability =
      RemoteConfigHelper::getAdEquipmentProbability(id).value_or(values.adEquipmentProbability) * 0.01f;
  _baseAdSlotProbability = RemoteConfigHelper::getAdSlotProbability(id).value_or(values.adSlotProbability) * 0.01f;
}

std::vector<Int2> GameBase::RandomItems(int count, int mustWeaponCount, bool mustHasTwoLevel, bool mustHasSlot,
                                        Int2 slotNumber) {
  // Each result is either equipment, {item id, level}, or a backpack slot, {0, shape}. One call
  // yields at most one slot.
  std::vector<Int2> items;
  if (count <= 0) return items;
  const float boost = _slotProbabilityUp > 0 ? ConfigHelper::getHpSlotProbabilityUp() * 0.01f : 0.0f;
  const float r = RandFloat(0.0f, 1.0f);
  bool slotDue = mustHasSlot || r < boost + _baseGenerateSlotProbability;
  // A range of {0, 0} stands for the default of 1 to 3 cells. A boost raises the lower end to 2,
  // so the default becomes 2 to 3.
  Int2 range = (slotNumber == Int2{0, 0}) ? Int2{1, 3} : slotNumber;
  if (_slotProbabilityUp > 0 && range.x < 3) range.x = 2;
  int weapons = 0;
  for (int i = 0; i < count; ++i) {
    const float s = RandFloat(0.0f, 1.0f);
    // A due slot has an even chance at each position and is forced into the last. Among 3 items it
    // lands first, second or third with chances of 1/2, 1/4 and 1/4.
    if (slotDue && (s >= 0.5f || i == count - 1)) {
      items.push_back(RandomSlot(range));
      slotDue = false;
    } else if (weapons < mustWeaponCount) {
      items.push_back(RandomEquipment(true));
      ++weapons;
    } else {
      items.push_back(RandomEquipment(false));
    }
  }
  if (mustHasTwoLevel) {
    std::vector<size_t> candidates;
    for (size_t i = 0; i < items.size(); ++i) {
      // A slot's y is a shape number that can also be 2 or more, so x must confirm that the entry
      // is equipment.
      if (items[i].y >= 2 && items[i].x >= 1) return items;
      if (items[i].x >= 1) candidates.push_back(i);
    }
    // If the offer holds nothing but a slot, there is nothing to raise to level 2.
    if (!candidates.empty())
      items[candidates[static_cast<size_t>(RandInt(0, static_cast<int>(candidates.size())))]].y = 2;
  }
  --_slotProbabilityUp;
  return items;
}

Int2 GameBase::RandomSlot(Int2 slotNumber) {
  const int lo = slotNumber.x;
  const int hi = slotNumber.y;
  // Also the result if rounding leaves the roll just past the last weight.
  int cells = 1;
  if (lo == hi) {
    cells = lo;
  } else {
    const std::vector<float> p = ConfigHelper::getSlotForNumberProbability();
    // A count past the configured weights weighs nothing.
    auto weight = [&](int k) {
      return k >= 1 && static_cast<size_t>(k) <= p.size() ? p[static_cast<size_t>(k - 1)] : 0.0f;
    };
    // Only the weights within the range are summed, so they need not add up to 100. With 50, 30
    // and 20 for 1 to 3 cells, a roll of 60 passes the first, leaves 10, and falls within the
    // second: 2 cells.
    float total = 0;
    for (int k = lo; k <= hi; ++k) total += weight(k);
    float v = RandFloat(0.0f, total);
    eng::log::Info("生成范围：{0}-{1},随机值：{2}", lo, hi, v);
    for (int k = lo; k <= hi; ++k) {
      if (v <= weight(k)) {
        cells = k;
        break;
      }
      v -= weight(k);
    }
  }
  return CreateSlotByNumber(cells);
}

Int2 GameBase::CreateSlotByNumber(int slotNumber) {
  int shape = 0;
  // The shape number implies the cell count: 0 for one cell, 1 or 2 for two cells, 3 to 6 for
  // three. The zero returned in x marks the entry as a slot.
  if (slotNumber == 3)
    shape = RandInt(3, 7);
  else if (slotNumber == 2)
    shape = RandInt(1, 3);
  eng::log::Info("生成了格子数量为{0}的格子", slotNumber);
  return {0, shape};
}

Int2 GameBase::RandomEquipment(bool mustWeapon) {
  // A required weapon is sought first among those placed in the backpack, with a configured
  // chance, then evenly among the equipped ones. If neither gives one, the draw falls through to
  // the weighted pool.
  if (mustWeapon) {
    const float r = RandFloat(0.0f, 1.0f);
    std::vector<int> placedWeapons;
    if (IKnapsack* knapsack = Knapsack())
      for (const PlacedItemView& item : knapsack->PlacedItems())
        if (item.isCommonItem && item.isWeapon) placedWeapons.push_back(item.itemId);
    if (r < ConfigHelper::getEquipWeaponProbability() * 0.01f && !placedWeapons.empty()) {
      const int id = placedWeapons[static_cast<size_t>(RandInt(0, static_cast<int>(placedWeapons.size())))];
      eng::log::Info("必定生成的武器已生成为已装备的武器：{0},随机值:{1}", id, r);
      return {id, RandomEquipmentLevel()};
    }
    if (!_equippedWeaponItem.empty()) {
      const int id = _equippedWeaponItem[static_cast<size_t>(RandInt(0, static_cast<int>(_equippedWeaponItem.size())))];
      return {id, RandomEquipmentLevel()};
    }
  }
  const int id = RandomItemByWeight(_equippedItem);
  return {id, RandomEquipmentLevel()};
}

int GameBase::RandomItemByWeight(const std::vector<Int2>& pool) {
  if (pool.empty()) {
    eng::log::Warning("No item to offer: the offer pool is empty.");
    return 0;
  }
  long long total = 0;
  // Negative weights count as zero here and in the walk below; the two must agree, or the roll
  // could miss its entry.
  for (const Int2& entry : pool) total += std::max(entry.y, 0);
  const int a = RandInt(0, static_cast<int>(std::min<long long>(total, INT_MAX)));
  long long sum = 0;
  for (const Int2& entry : pool) {
    sum += std::max(entry.y, 0);
    // With weights 100, 100 and 50, a roll of 220 passes the sums 100 and 200 and picks the third
    // entry at 250. The strict comparison keeps an entry of weight zero from being picked here.
    if (sum > a) return entry.x;
  }
  // Reached when no entry has a positive weight: all are then equally likely.
  return pool[static_cast<size_t>(RandInt(0, static_cast<int>(pool.size())))].x;
}

int GameBase::RandomEquipmentLevel() {
  const float r = RandFloat(0.0f, 1.0f);
  // The ability bonus and the base chance add up: 0.1 and 0.15 leave a threshold of 0.75, so about
  // a quarter of the rolls give level 2.
  return r > 1 - _abilityCenter.GetParam(Constant::Ability::ParamProbabilityUp) - _baseEquipUpgradeProbability ? 2 : 1;
}

int GameBase::GetRefreshCoinPrice() const {
  // Discounts stop at 80%, so a refresh is never free through abilities alone. The price is
  // rounded up: with a base of 10, a discount of 0.25 gives 7.5 and costs 8.
  const float share = std::max(1 - _abilityCenter.GetParam(Constant::Ability::ParamRefreshPriceDown), 0.2f);
  const float price = share * static_cast<float>(BaseRefreshCoin);
  return eng::num::CeilToInt(price);
}

bool GameBase::ConsumeSliverCoinByRefresh() {
  const int price = GetRefreshCoinPrice();
  if (_sliverCoin < price) return false;
  _sliverCoin -= price;
  if (CurrentForm()) CurrentForm()->RefreshSliverCoin(_sliverCoin, GetRefreshCoinPrice());
  return true;
}

void GameBase::RefreshItems() {
  // Only checks that the price can be paid. The coins are taken by ConsumeSliverCoinByRefresh.
  if (_sliverCoin < GetRefreshCoinPrice()) return;
  if (IKnapsack* knapsack = Knapsack()) knapsack->RefreshItems(false, false, false);
  TrackHelper::levelActionRefresh();
}

void GameBase::SetItems(const std::vector<Int2>& items) {
  if (IKnapsack* knapsack = Knapsack()) knapsack->SetItems(items);
}

void GameBase::RandomUpgradeItem(int count) {
  IKnapsack* knapsack = Knapsack();
  if (!knapsack) return;
  std::vector<int> upgraded;
  for (int n = 0; n < count; ++n) {
    // Read again for each upgrade, since the last one may have brought an item to its full level.
    // One item can be picked several times and then appears as often in the list reported at the
    // end.
    const std::vector<PlacedItemView> placed = knapsack->PlacedItems();
    std::vector<int> candidates;
    for (size_t i = 0; i < placed.size(); ++i)
      if (placed[i].isCommonItem && !placed[i].isFullLevel) candidates.push_back(static_cast<int>(i));
    if (candidates.empty()) break;
    const int index = candidates[static_cast<size_t>(RandInt(0, static_cast<int>(candidates.size())))];
    knapsack->UpgradeItem(index);
    upgraded.push_back(index);
  }
  if (!upgraded.empty()) knapsack->OnItemsUpgraded(upgraded);
}

int GameBase::GetKnapsackItemCount() const {
  IKnapsack* knapsack = Knapsack();
  return knapsack ? static_cast<int>(knapsack->PlacedItems().size()) : 0;
}

// ---- level-up offers ----

int GameBase::AbilityWeight(const DRAbility& row) {
  // Three decimals of the factor survive: 0.5 becomes 500. Very small factors end up as 1, so no
  // ability drops out of the draw altogether.
  const int weight = eng::num::RoundToInt(row.WeightFactor() * 1000.0f);
  return weight < 2 ? 1 : weight;
}

// Returns a position in the list, not an ability id, or -1 for an empty list. The walk is the same
// as in RandomItemByWeight.
int GameBase::RandomAbilityByWeight(const std::vector<int>& weightMap) {
  if (weightMap.empty()) {
    eng::log::Warning("No ability to offer: the list is empty.");
    return -1;
  }
  long long total = 0;
  for (int w : weightMap) total += std::max(w, 0);
  const int a = RandInt(0, static_cast<int>(std::min<long long>(total, INT_MAX)));
  long long sum = 0;
  for (size_t i = 0; i < weightMap.size(); ++i) {
    sum += std::max(weightMap[i], 0);
    if (sum > a) return static_cast<int>(i);
  }
  return RandInt(0, static_cast<int>(weightMap.size()));
}

bool GameBase::IsUnlockedAbility(const DRItem& itemConfig, int abilityIndex) {
  if (abilityIndex < 0 || static_cast<size_t>(abilityIndex) >= itemConfig.Abilities().size()) return false;
  PersistentDataComponent* save = GameEntry::PersistentData();
  const int baseLevel = save ? PersistentDataExtension::GetItemBaseLevel(*save, itemConfig.Id()) : 1;
  // In an item's ability list, x is the base level required and y the ability id. Without saved
  // data the item counts as level 1.
  return baseLevel >= itemConfig.Abilities()[static_cast<size_t>(abilityIndex)].x;
}

bool GameBase::HasAdvancedItem(int advancedItemId) const {
  const DRAdvancedItem* row = RowOf<DRAdvancedItem>(advancedItemId);
  // An advanced item counts as owned once the ability tied to it has been acquired in this battle.
  return row && _abilityCenter.HasAbility(row->Ability());
}

std::array<std::vector<const DRAbility*>, 4> GameBase::CollectCommonAbilities(bool onlyCollect) const {
  // Bucket 0 holds quality 1 and bucket 3 quality 4. `onlyCollect` ignores how often an ability
  // was already taken, but not its unlock level.
  std::array<std::vector<const DRAbility*>, 4> buckets;
  const fw::DataTable<DRAbility>* table = Table<DRAbility>();
  if (!table) return buckets;
  PersistentDataComponent* save = GameEntry::PersistentData();
  const int levelIndex = save ? PersistentDataExtension::GetCurrentLevelIndex(*save) : 1;
  const std::map<int, int>& counter = _abilityCenter.AcquiredAbilityCounter();
  for (const DRAbility* row : table->GetAllDataRows()) {
    const int quality = static_cast<int>(row->Quality());
    // A quality outside 1 to 4 has no bucket and would index past the array.
    if (row->AbilityType() != AbilityTypes::Common || quality <= 0 || quality > 4) continue;
    if (row->UnlockLevel() > levelIndex) continue;
    // A limit of zero or less means no limit. With a limit of 2, an ability taken twice is left
    // out.
    if (!onlyCollect && row->AcquireLimit() > 0) {
      const auto it = counter.find(row->Id());
      if ((it == counter.end() ? 0 : it->second) >= row->AcquireLimit()) continue;
    }
    buckets[static_cast<size_t>(quality - 1)].push_back(row);
  }
  return buckets;
}

std::vector<int> GameBase::RandomAbilities(int count) {
  std::vector<const DRAbility*> candidates;
  for (const Int2& entry : _equippedItem) {
    const DRItem* item = RowOf<DRItem>(entry.x);
    if (!item) continue;
    for (size_t j = 0; j < item->Abilities().size(); ++j) {
      // The first locked ability ends the search for this item, so the table must list an item's
      // abilities by rising level.
      if (!IsUnlockedAbility(*item, static_cast<int>(j))) break;
      const DRAbility* row = RowOf<DRAbility>(item->Abilities()[j].y);
      if (!row || _abilityCenter.HasAbility(row->Id())) continue;
      if (row->PreAbility() > 0 && !_abilityCenter.HasAbility(row->PreAbility())) continue;
      // A negative value rules the ability out, zero asks for nothing, and a positive one names
      // the advanced item that must be owned.
      if (row->Advanced() < 0 || (row->Advanced() > 0 && !HasAdvancedItem(row->Advanced()))) {
        eng::log::Info("无法获得高级能力:{0}", row->Id());
        continue;
      }
      candidates.push_back(row);
    }
  }
  std::array<std::vector<const DRAbility*>, 4> buckets = CollectCommonAbilities(false);
  const std::vector<float> p = ConfigHelper::getGenerateAbilitiesProbability();
  const float p0 = p.size() > 0 ? p[0] : 0.0f;
  const float p2 = p.size() > 2 ? p[2] : 0.0f;
  auto pickByWeight = [&](std::vector<const DRAbility*>& rows) -> const DRAbility* {
    std::vector<int> weights;
    for (const DRAbility* row : rows) weights.push_back(AbilityWeight(*row));
    const int index = RandomAbilityByWeight(weights);
    if (index < 0) return nullptr;
    const DRAbility* chosen = rows[static_cast<size_t>(index)];
    // Removed once chosen, so this entry cannot be drawn again for the same offer.
    rows.erase(rows.begin() + index);
    return chosen;
  };
  std::vector<int> ids;
  bool tookCommon = false;
  for (int i = 0; i < count; ++i) {
    const float r = RandFloat(0.0f, 1.0f);
    const DRAbility* chosen = nullptr;
    // A common ability is taken by chance, when no item ability is left, or in the last place if
    // none came before it. With 3 offers and two item abilities drawn, the third is common.
    if (r < _baseCommonAbilityProbability || (i == count - 1 && !tookCommon) || candidates.empty()) {
      tookCommon = true;
      const float r2 = RandFloat(0.0f, 1.0f);
      // With p0 at 0.6 and p2 at 0.1, rolls below 0.6 give quality 1, those from 0.9 up give
      // quality 3, and those between give quality 2. Quality 4 is collected but not drawn here.
      size_t bucket = r2 >= 1 - p2 ? 2 : r2 >= p0 ? 1 : 0;
      // An exhausted quality falls back to the lowest one. If that is empty too, the place stays
      // unfilled and fewer than `count` ids are returned.
      if (buckets[bucket].empty()) bucket = 0;
      if (buckets[bucket].empty())
        eng::log::Warning("No common ability is left to offer.");
      else
        chosen = pickByWeight(buckets[bucket]);
    } else {
      chosen = pickByWeight(candidates);
    }
    if (chosen) ids.push_back(chosen->Id());
  }
  return ids;
}

// ---- pass rewards ----

std::vector<RewardInfo> GameBase::GetTargetLevelRandomPassRewards(const DRLevel& levelConfig, int passRound,
                                                                  bool onlyFragment, float treasureUp) {
  std::vector<RewardInfo> rewards;
  // A level without rounds pays nothing rather than dividing by zero.
  if (levelConfig.Round() <= 0) return rewards;
  // The round being played does not count as passed: round 6 of 20 gives 5/20, a share of 0.25.
  // The counter one past the last round, as a win leaves it, gives the full share.
  float share = static_cast<float>(std::max(passRound - 1, 0)) / static_cast<float>(levelConfig.Round());
  if (share <= 0) return rewards;
  // A round number beyond the level's length cannot earn more than the full reward.
  share = std::min(share, 1.0f);
  const float factor = 1 + treasureUp;
  // With a share of 0.25, a reward of 400 and a treasure bonus of 0.5, this is 1.5 * 100 = 150
  // coins. Fractions are dropped.
  const int money = eng::num::FloorToInt(factor * (share * static_cast<float>(levelConfig.EndRewardCoin())));
  if (money > 0 && !onlyFragment) rewards.push_back(RewardInfo::Create(CurrencyTypes::Money, money));
  const std::vector<int>& pieces = levelConfig.EndRewardPieces();
  for (size_t i = 0; i < pieces.size(); ++i) {
    // Position i in the list holds the fragments for quality i + 1.
    const std::vector<int> items = GetUnlockedEquipmentByQuanlity(static_cast<int>(i) + 1);
    if (items.empty()) continue;  // fragments of a quality nobody has unlocked are lost
    const int total = eng::num::FloorToInt(factor * (share * static_cast<float>(pieces[i])));
    // The fragments of one quality are split at random among its unlocked items; an item whose
    // part is zero gets no entry.
    const std::vector<int> shares = MathUtility::RandomAllotValues(total, static_cast<int>(items.size()));
    for (size_t k = 0; k < items.size() && k < shares.size(); ++k)
      if (shares[k] > 0) rewards.push_back(RewardInfo::Create(CurrencyTypes::Fragment, items[k], shares[k]));
  }
  return rewards;
}

std::vector<int> GameBase::GetUnlockedEquipmentByQuanlity(int quality) {
  std::vector<int> ids;
  const fw::DataTable<DRItem>* items = Table<DRItem>();
  const GameProgressData* progress = Progress();
  if (!items || !progress) return ids;
  const std::vector<int>& unlocked = progress->UnlockedEquipments;
  for (const DRItem* row : items->GetAllDataRows())
    if (row->Id() > 1000 && static_cast<int>(row->Quality()) == quality &&
        std::find(unlocked.begin(), unlocked.end(), row->Id()) != unlocked.end())
      ids.push_back(row->Id());
  return ids;
}

}  // namespace ashgrave
