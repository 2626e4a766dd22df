#pragma once
// What the battle asks of the level scene, the hero, the wave spawner, the backpack, the effects and
// the tutorials. The battle holds these as pointers; while one is absent it carries on as if the
// asked thing had happened at once (a scene loads at once, a wave is over at once, nothing is placed),
// so a battle runs headless without any of them.

#include <functional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "game/battle/DisplayWeapon.h"
#include "game/data/CellTypes.h"
#include "game/progress/LevelRecordSources.h"
#include "game/progress/PlayerHpStats.h"

namespace ashgrave {

class CommonItem;
class LevelRecordData;

// One item placed in the backpack, as the battle sees it.
struct PlacedItemView {
  int itemId = 0;
  int mergeLevel = 1;
  bool isFullLevel = false;
  bool isWeapon = false;
  // An ordinary item, not an expansion piece.
  bool isCommonItem = true;
  eng::Vector2 worldPosition;
  bool isAdvanced = false;
  int quality = 0;
  int currentHp = 0;
  // Where and how the hero shows it on its back (empty: not shown), and its picture.
  std::vector<float> displayValue;
  std::string iconAsset;
  // The backpack's own item; null for stand-ins.
  CommonItem* item = nullptr;
};

class IPlayer : public ILevelRecordHero {
 public:
  virtual void InitStatus(int baseHpMax, int hp, int armor) = 0;
  // A saved snapshot: base HP maximum, HP, injury and player injury.
  virtual void ApplyHpStats(const PlayerHpStats& stats) = 0;
  virtual int Hp() const = 0;
  virtual int HpMax() const = 0;
  virtual int Armor() const = 0;
  virtual void StartBattle(const DisplayWeaponSlots& displayWeapons) = 0;
  virtual void StopBattle() = 0;
  // Alive again, healed to the full HP maximum.
  virtual void Comeback() = 0;
  virtual bool IsDeath() const = 0;
  virtual void ClearBuffs() = 0;
  virtual void OnEquippedItemChange(const std::vector<PlacedItemView>& equippedItems) = 0;
};

class IEnemySpawner {
 public:
  virtual ~IEnemySpawner() = default;
  virtual void StartSpawn(const std::vector<int>& monsters, const std::vector<int>& numbers,
                          eng::Vector2 difficulty) = 0;
  virtual void StopSpawn() = 0;
  virtual void PauseAction() = 0;
  // Every monster of the wave spawned and none active.
  virtual bool Complete() const = 0;
  // Forgets the last wave's completion; a new battle starts with none.
  virtual void ResetComplete() = 0;
  virtual bool LastRoundHasBoss() const = 0;
  // The share of the running wave killed, 0 to 1.
  virtual float GetDeathEnemyPercent() const = 0;
  virtual eng::Vector2 GetLastDeathEnemyPosition() const = 0;
};

class ILevelScene {
 public:
  virtual ~ILevelScene() = default;
  virtual void LoadLevel(const std::string& background, std::function<void()> onComplete) = 0;
  virtual void Clear() = 0;
  virtual void HideMergeLine() = 0;
  // Null until the scene has loaded.
  virtual IPlayer* GetPlayer() = 0;
  virtual IEnemySpawner* GetEnemySpawner() = 0;
};

// The backpack inside the battle form.
class IKnapsack : public ILevelRecordBattleForm {
 public:
  virtual std::vector<PlacedItemView> PlacedItems() const = 0;
  // Raises the placed item at `index` (of PlacedItems) one merge level.
  virtual void UpgradeItem(int index) = 0;
  // The bar of placed items shows the upgraded ones, in order.
  virtual void OnItemsUpgraded(const std::vector<int>& indices) = 0;
  // Replaces the offers with these (item id, merge level) pairs.
  virtual void SetItems(const std::vector<Int2>& items) = 0;
  virtual void RefreshItems(bool byAd, bool comeback, bool free) = 0;
  virtual void InitFormRecord(const LevelRecordData& record) = 0;
};

class IEffects {
 public:
  virtual ~IEffects() = default;
  // `count` coins fly from `from`, spread within `radius`, to the battle form's coin icon.
  virtual void PlayGoldenCoin(eng::Vector2 from, int count, float radius) = 0;
  // Hides every loaded entity (projectiles and effects).
  virtual void HideAllEntities() = 0;
};

class ITutorial {
 public:
  virtual ~ITutorial() = default;
  virtual void StartGuide(int guideId) = 0;
};

// The battle form's part of the battle.
class IGameForm {
 public:
  virtual ~IGameForm() = default;
  virtual void RefreshExpLevel(int currentExp, int nextLevelExpNeed, int currentLevel) = 0;
  virtual void RefreshSliverCoin(int coins, int refreshPrice) = 0;
  virtual void RefreshPlayerHealth(int health, int healthMax, int armor) = 0;
  virtual void RefreshRound(int round, int roundMax) = 0;
  virtual void StartBackpack(bool immediately, bool comeback) = 0;
  virtual void StartBattle() = 0;
  virtual void Pause() = 0;
  virtual void PlayChestAnimation(eng::Vector2 worldPosition) = 0;
  virtual void ShowBossTitle() = 0;
  // Null while the form has no backpack.
  virtual IKnapsack* Knapsack() = 0;
};

// Everything above that a battle is given. Any of them may be null.
struct BattleSeams {
  ILevelScene* levelScene = nullptr;
  IEffects* effects = nullptr;
  ITutorial* tutorial = nullptr;
  // A battle form given here is used at once instead of opening form 1004.
  IGameForm* gameForm = nullptr;
};

}  // namespace ashgrave

#include "game/ui_base/UIFormUserData.h"

namespace ashgrave {

// The level-up form while it is open: more levels gained before the player has chosen.
class IUpgradeForm {
 public:
  virtual ~IUpgradeForm() = default;
  virtual void AddPendingCount(int count) = 0;
};

// The open record of the level-up form: the levels gained.
class UpgradeFormParam final : public UIFormUserData {
 public:
  int Count = 0;
};

}  // namespace ashgrave
