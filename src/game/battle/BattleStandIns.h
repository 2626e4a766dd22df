/*
 * Plain in-memory answers to the battle interfaces, so battle code can run its whole cycle without
 * null checks for a scene, hero, spawner, form or backpack. The scene owns its hero and spawner
 * and the form owns its backpack, each as a member handed out by pointer, so those pointers die
 * with their owner. Only the hero holds state that changes; the other classes ignore what they are
 * told and give fixed answers.
 */
#pragma once
// What a battle uses while a collaborator is absent: a scene that loads at once, a hero that keeps
// its hit points, a spawner whose waves are over at once, a battle form that shows nothing and a
// backpack with nothing placed.

#include <vector>

#include "game/battle/BattleSeams.h"

namespace ashgrave {

// HP changes only through InitStatus, ApplyHpStats and Comeback here, as nothing in the class
// deals damage.
class StandInPlayer final : public IPlayer {
 public:
  // The order is current HP first and maximum second, the reverse of InitStatus's parameters.
  PlayerHpStats GetHpStats() const override { return {hp, baseHpMax, baseInjury, playerInjury}; }
  void InitStatus(int baseHpMaxValue, int hpValue, int armorValue) override {
    baseHpMax = baseHpMaxValue;
    hp = hpValue;
    armor = armorValue;
    baseInjury = 0;
    playerInjury = 0;
  }
  // Takes over HP and both injuries but not armour, which keeps the value from the last
  // InitStatus.
  void ApplyHpStats(const PlayerHpStats& stats) override {
    baseHpMax = stats.BaseHpMax;
    hp = stats.CurrentHp;
    baseInjury = stats.BaseInjury;
    playerInjury = stats.PlayerInjury;
  }
  int Hp() const override { return hp; }
  int HpMax() const override { return baseHpMax; }
  int Armor() const override { return armor; }
  void StartBattle(const DisplayWeaponSlots&) override {}
  void StopBattle() override {}
  void Comeback() override { hp = baseHpMax; }
  // Follows Character's rule that 0 HP is still alive; only a negative value counts as dead.
  bool IsDeath() const override { return hp < 0; }
  void ClearBuffs() override {}
  void OnEquippedItemChange(const std::vector<PlacedItemView>&) override {}

  int hp = 0;
  int baseHpMax = 0;
  int armor = 0;
  int baseInjury = 0;
  int playerInjury = 0;
};

class StandInSpawner final : public IEnemySpawner {
 public:
  void StartSpawn(const std::vector<int>&, const std::vector<int>&, eng::Vector2) override {}
  void StopSpawn() override {}
  void PauseAction() override {}
  bool Complete() const override { return true; }
  void ResetComplete() override {}
  bool LastRoundHasBoss() const override { return false; }
  // With 0 here ChallengeScore counts passed rounds only and adds no share for the unfinished
  // wave.
  float GetDeathEnemyPercent() const override { return 0; }
  eng::Vector2 GetLastDeathEnemyPosition() const override { return {}; }
};

class StandInLevelScene final : public ILevelScene {
 public:
  // The callback runs inside this call, before it returns, so the caller must have set up whatever
  // the callback uses beforehand. The check matters because calling an empty std::function throws.
  void LoadLevel(const std::string&, std::function<void()> onComplete) override {
    if (onComplete) onComplete();
  }
  void Clear() override {}
  void HideMergeLine() override {}
  IPlayer* GetPlayer() override { return &player; }
  IEnemySpawner* GetEnemySpawner() override { return &spawner; }

  StandInPlayer player;
  StandInSpawner spawner;
};

class StandInKnapsack final : public IKnapsack {
 public:
  std::vector<Int2> ActiveGridUnitPoints() const override { return {}; }
  std::vector<ItemRecord> EquippedItemRecords() const override { return {}; }
  std::vector<ItemRecord> IdleItemRecords() const override { return {}; }
  std::vector<PlacedItemView> PlacedItems() const override { return {}; }
  void UpgradeItem(int) override {}
  void OnItemsUpgraded(const std::vector<int>&) override {}
  void SetItems(const std::vector<Int2>&) override {}
  void RefreshItems(bool, bool, bool) override {}
  void InitFormRecord(const LevelRecordData&) override {}
};

class StandInGameForm final : public IGameForm {
 public:
  void RefreshExpLevel(int, int, int) override {}
  void RefreshSliverCoin(int, int) override {}
  void RefreshPlayerHealth(int, int, int) override {}
  void RefreshRound(int, int) override {}
  void StartBackpack(bool, bool) override {}
  void StartBattle() override {}
  void Pause() override {}
  void PlayChestAnimation(eng::Vector2) override {}
  void ShowBossTitle() override {}
  IKnapsack* Knapsack() override { return &knapsack; }

  StandInKnapsack knapsack;
};

}  // namespace ashgrave
