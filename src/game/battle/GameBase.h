#pragma once
// One battle: a level from its loading through backpack phases and waves to its result. One object
// lives per mode for the whole run; what an initialisation does not reset carries over.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/Ref.h"
#include "framework/EventComponent.h"
#include "framework/UIFormLogic.h"
#include "game/battle/BattleSeams.h"
#include "game/battle/BattleStandIns.h"
#include "game/battle/DamageStatistician.h"
#include "game/battle/ExpCounter.h"
#include "game/battle/GameDifficultyAdjuster.h"
#include "game/battle/abilities/AbilityCenter.h"
#include "game/battle/abilities/IntensivePreviewer.h"
#include "game/data/CellTypes.h"
#include "game/data/Enums.h"
#include "game/progress/LevelRecordData.h"
#include "game/progress/LevelRecordSources.h"
#include "game/progress/RewardInfo.h"
#include "game/ui_base/LoadFlags.h"

namespace ashgrave {

class DRLevel;
class DRAbility;
class DRItem;

class GameBase : public ILevelRecordGame {
 public:
  static constexpr int BaseCoinEarn = 10;
  static constexpr int BaseRefreshCoin = 15;
  // Wall-clock delays of the backpack phase's coin bags and of a cleared round's end.
  static constexpr std::int64_t CoinBagDelayMs = 500;
  static constexpr std::int64_t RoundEndDelayMs = 2000;

  GameBase();
  ~GameBase() override;
  GameBase(const GameBase&) = delete;
  GameBase& operator=(const GameBase&) = delete;

  // The collaborators of the next battles; any may be null (see BattleSeams).
  void SetSeams(const BattleSeams& seams) { _seams = seams; }
  const BattleSeams& Seams() const { return _seams; }

  GameMode GetGameMode() const override { return gameMode_; }
  // The index the battle was started with: a chapter's level index, a challenge's row id.
  int LevelIndex() const { return levelIndex_; }
  GameStates GetState() const { return state_; }

  virtual int GameLevelId() const { return 0; }
  virtual int GameLevelIndex() const { return 0; }
  virtual void Initialize(GameMode gameMode, int levelIndex);
  // Continues the battle the level record holds.
  virtual void InitializeByRecord(const LevelRecordData& record);
  // Runs only while the state is Running.
  virtual void OnUpdate(float elapseSeconds, float realElapseSeconds);
  // Leaving the battle: no timer of it runs any more.
  virtual void Shutdown();
  virtual void CacheGameValue();
  virtual void GameOver(bool win);
  virtual void StartBattle();
  virtual void StartBackpack(bool immediately, bool newRound, bool comeback);
  virtual void StepLoadComplete(std::string_view flag);
  // The pause form's home button: the battle is abandoned.
  virtual void OnReturnHome();

  // What the hero, the enemies, the backpack and the forms ask of their battle.
  void AddExp(int exp);
  void AddSliverCoin(int coin);
  // The hero died: the revival or the result.
  void GameOver();
  void Comeback();
  void RefreshPlayerHealth(int health, int healthMax, int armor);
  void OnEquippedItemChange(const std::vector<PlacedItemView>& equippedItems);
  // The four display slots of the hero's back: each placed item with a display value claims the slot
  // its first value names; of two of the same item the advanced or higher one is shown, of two
  // different ones the one that dealt more damage in this battle, or else the better quality.
  DisplayWeaponSlots CollectDisplayWeapons();

  // Offers (item id, merge level), or (0, shape) for an expansion piece.
  std::vector<Int2> RandomItems(int count, int mustWeaponCount, bool mustHasTwoLevel, bool mustHasSlot,
                                Int2 slotNumber);
  Int2 RandomSlot(Int2 slotNumber);
  Int2 CreateSlotByNumber(int slotNumber);
  Int2 RandomEquipment(bool mustWeapon);
  // 0, with a warning, for an empty pool.
  int RandomItemByWeight(const std::vector<Int2>& pool);
  int RandomEquipmentLevel();
  int GetRefreshCoinPrice() const;
  bool ConsumeSliverCoinByRefresh();
  void RefreshItems();
  void SetItems(const std::vector<Int2>& items);
  void RandomUpgradeItem(int count);
  int GetKnapsackItemCount() const;

  // Level-up offers: `count` ability ids (0 for a slot nothing could fill).
  std::vector<int> RandomAbilities(int count);
  // Common abilities by quality C, B, A, S.
  std::array<std::vector<const DRAbility*>, 4> CollectCommonAbilities(bool onlyCollect) const;
  // -1, with a warning, for an empty list.
  int RandomAbilityByWeight(const std::vector<int>& weightMap);
  static bool IsUnlockedAbility(const DRItem& itemConfig, int abilityIndex);
  bool HasAdvancedItem(int advancedItemId) const;
  static int AbilityWeight(const DRAbility& row);

  // A level's pass rewards for reaching `passRound` (a full pass is its round count + 1): Money, then
  // fragments by quality (C, B, A, S) split at random over the unlocked equipment of that quality,
  // each scaled by the share of rounds passed and by 1 + treasureUp and floored. A quality with no
  // unlocked equipment gives nothing.
  static std::vector<RewardInfo> GetTargetLevelRandomPassRewards(const DRLevel& levelConfig, int passRound,
                                                                 bool onlyFragment, float treasureUp);
  // The unlocked equipment items of a quality, in table order.
  static std::vector<int> GetUnlockedEquipmentByQuanlity(int quality);

  // ILevelRecordGame
  int LevelId() const override { return GameLevelId(); }
  int Round() const override { return _round; }
  int BattleCoin() const override { return _sliverCoin; }
  int PlayerLevel() const override { return _expCounter.currentLevel; }
  int PlayerExp() const override { return _expCounter.currentExp; }
  bool GetBlackboardBool(std::string_view key) const override;
  int GetBlackboardInt(std::string_view key) const override;
  std::vector<int> AcquiredAbilityIds() const override;

  int RoundMax() const { return _roundMax; }
  int SliverCoin() const { return _sliverCoin; }
  bool InBattle() const { return _inBattle; }
  AbilityCenter& GetAbilityCenter() { return _abilityCenter; }
  const AbilityCenter& GetAbilityCenter() const { return _abilityCenter; }
  DamageStatistician& GetDamageStatistician() { return _damageStatistician; }
  const ExpCounter& GetExpCounter() const { return _expCounter; }
  GameDifficultyAdjuster& DifficultyAdjuster() { return _gameDifficultyAdjuster; }
  std::vector<IntensivePreviewer*>& IntensivePreviewers() { return _intensivePreviewers; }
  const std::vector<Int2>& EquippedItemPool() const { return _equippedItem; }
  const std::vector<int>& EquippedWeaponItems() const { return _equippedWeaponItem; }
  IPlayer* Player() const { return _player; }
  IEnemySpawner* EnemySpawner() const { return _enemySpawner; }
  IGameForm* Form() const { return CurrentForm(); }
  int SlotProbabilityUp() const { return _slotProbabilityUp; }
  int SlotProbabilityUpChance() const { return _slotProbabilityUpChance; }
  float BaseGenerateSlotProbability() const { return _baseGenerateSlotProbability; }
  float BaseEquipUpgradeProbability() const { return _baseEquipUpgradeProbability; }
  float BaseCommonAbilityProbability() const { return _baseCommonAbilityProbability; }
  float getAdEquipmentProbability() const { return _baseAdEquipmentProbability; }
  float getAdSlotProbability() const { return _baseAdSlotProbability; }
  bool HasPendingTimers() const { return _coinBagTimer || _roundEndTimer; }

  void SaveLevelRecord();
  // Back to the menu: the level scene goes.
  void ClearLevelScene() { Scene().Clear(); }

 protected:
  // The mode's part of both initialisations: the battle form and the level scene.
  void BeginLoads(Int2 knapsackInitialSize, const std::string& background);
  void OpenGameForm(Int2 knapsackInitialSize);
  void RefreshExpDisplay();
  void LoadLevelScene(const std::string& background);
  // Offer-pool and probability values of the mode's level row.
  struct LevelOfferValues {
    int levelId = 0;
    float walletWeightFactor = 0;
    float equipUpgradeProbability = 0;
    float generateSlotProbability = 0;
    float commonAbilityProbability = 0;
    float adEquipmentProbability = 0;
    float adSlotProbability = 0;
  };
  void CacheLevelValues(const LevelOfferValues& values);
  void SpawnRound(const std::vector<int>& monsters, const std::vector<int>& numbers, eng::Vector2 difficulty);
  void CancelTimers();
  IKnapsack* Knapsack() const {
    IGameForm* form = CurrentForm();
    return form ? form->Knapsack() : nullptr;
  }
  // The battle form while it is open: one the form manager closed is gone.
  IGameForm* CurrentForm() const {
    return _formFromManager && (!_gameFormLogic || !_gameFormLogic->Available()) ? nullptr : _gameForm;
  }
  ILevelScene& Scene() { return _seams.levelScene ? *_seams.levelScene : _standInScene; }

  GameMode gameMode_ = GameMode::CommonMode;
  int levelIndex_ = 0;
  GameStates state_ = GameStates::NotStart;
  int _round = 0;
  int _roundMax = 0;
  std::vector<IntensivePreviewer*> _intensivePreviewers;
  ExpCounter _expCounter;
  AbilityCenter _abilityCenter;
  DamageStatistician _damageStatistician;
  LoadFlags _loadFlags;
  GameDifficultyAdjuster _gameDifficultyAdjuster;
  std::vector<Int2> _equippedItem;
  std::vector<int> _equippedWeaponItem;
  IPlayer* _player = nullptr;
  IEnemySpawner* _enemySpawner = nullptr;
  IGameForm* _gameForm = nullptr;
  bool _inBattle = false;
  int _sliverCoin = 0;
  bool _loadByRecord = false;
  float _baseEquipUpgradeProbability = 0;
  float _baseGenerateSlotProbability = 0;
  float _baseCommonAbilityProbability = 0;
  float _baseAdEquipmentProbability = 0;
  float _baseAdSlotProbability = 0;
  int _lastRoundHp = 0;
  int _slotProbabilityUpChance = 0;
  int _slotProbabilityUp = 0;
  bool _firstIgnoreInterAd = true;
  float _waveTime = 0;
  int _waveTimeIndex = 0;

 private:
  void BeginInitialize(GameMode gameMode);
  void OnFormOpened(const void* sender, const class fw::GameEventArgs& args);
  void OnFormOpenFailed(const void* sender, const class fw::GameEventArgs& args);
  void RoundComplete();
  void PayCoinBags();
  // A timer's callback runs only for the battle that started it, while it is running.
  bool IsCurrentRun(std::uint64_t run) const;

  void OpenComebackForm();

  BattleSeams _seams;
  StandInLevelScene _standInScene;
  StandInGameForm _standInForm;
  std::optional<int> _comebackSerialId;
  // The record of a battle being restored, until its backpack has been given it.
  std::optional<LevelRecordData> _record;
  std::optional<int> _gameFormSerialId;
  // Set when the form came from the form manager, which may destroy it.
  eng::Ref<fw::UIFormLogic> _gameFormLogic;
  bool _formFromManager = false;
  fw::EventComponent::Token _formOpenedToken = 0;
  fw::EventComponent::Token _formFailedToken = 0;
  std::optional<int> _coinBagTimer;
  std::optional<int> _roundEndTimer;
  // Counts initialisations and shutdowns, so that a timer can tell whether its battle still runs.
  std::uint64_t _run = 0;
};

}  // namespace ashgrave
