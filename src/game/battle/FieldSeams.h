#pragma once
// The battle's view of the level scene, its hero and its spawner: the scene objects behind the
// battle's seams. The scene is looked up at every call, so a battle started before the scene exists
// (or after it is gone) sees none.

#include "game/battle/BattleSeams.h"

namespace ashgrave {

class EnemySpawner;
class Player;

class PlayerSeam final : public IPlayer {
 public:
  void Bind(Player* player) { _player = player; }
  void InitStatus(int baseHpMax, int hp, int armor) override;
  void ApplyHpStats(const PlayerHpStats& stats) override;
  int Hp() const override;
  int HpMax() const override;
  int Armor() const override;
  void StartBattle(const DisplayWeaponSlots& displayWeapons) override;
  void StopBattle() override;
  void Comeback() override;
  bool IsDeath() const override;
  void ClearBuffs() override;
  void OnEquippedItemChange(const std::vector<PlacedItemView>& equippedItems) override;
  PlayerHpStats GetHpStats() const override;

 private:
  Player* _player = nullptr;
};

class SpawnerSeam final : public IEnemySpawner {
 public:
  void Bind(EnemySpawner* spawner) { _spawner = spawner; }
  void StartSpawn(const std::vector<int>& monsters, const std::vector<int>& numbers, eng::Vector2 difficulty) override;
  void StopSpawn() override;
  void PauseAction() override;
  bool Complete() const override;
  void ResetComplete() override;
  bool LastRoundHasBoss() const override;
  float GetDeathEnemyPercent() const override;
  eng::Vector2 GetLastDeathEnemyPosition() const override;

 private:
  EnemySpawner* _spawner = nullptr;
};

// Present only while the level scene is.
class LevelSceneSeam final : public ILevelScene {
 public:
  // Whether a level scene exists to stand behind this seam.
  static bool Available();

  void LoadLevel(const std::string& background, std::function<void()> onComplete) override;
  void Clear() override;
  void HideMergeLine() override;
  IPlayer* GetPlayer() override;
  IEnemySpawner* GetEnemySpawner() override;

 private:
  PlayerSeam _player;
  SpawnerSeam _spawner;
};

}  // namespace ashgrave
