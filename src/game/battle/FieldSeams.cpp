/*
 * Passes the battle's calls on to the hero, the spawner and the level scene, and gives neutral
 * answers when the object behind them is absent. LevelSceneSeam looks the scene up on each call
 * that needs it and binds its two member seams to whatever player and spawner it finds. Callers
 * therefore get the seams by asking LevelSceneSeam first; an unbound seam ignores commands and
 * answers 0, false or a default value.
 */
#include "game/battle/FieldSeams.h"

#include "game/battle/EnemySpawner.h"
#include "game/battle/LevelSceneManager.h"
#include "game/battle/Player.h"

namespace ashgrave {

// ---- the hero ----

void PlayerSeam::InitStatus(int baseHpMax, int hp, int armor) {
  if (_player) _player->InitStatus(baseHpMax, hp, armor);
}

void PlayerSeam::ApplyHpStats(const PlayerHpStats& stats) {
  if (_player) _player->InitStatus(stats);
}

int PlayerSeam::Hp() const { return _player ? _player->GetHp() : 0; }
int PlayerSeam::HpMax() const { return _player ? _player->GetHpMax() : 0; }
int PlayerSeam::Armor() const { return _player ? _player->GetArmor() : 0; }

void PlayerSeam::StartBattle(const DisplayWeaponSlots& displayWeapons) {
  if (_player) _player->StartBattle(displayWeapons);
}

void PlayerSeam::StopBattle() {
  if (_player) _player->StopBattle();
}

void PlayerSeam::Comeback() {
  if (_player) _player->Comeback();
}

// Without a hero this is false, so a missing hero doesn't read as a dead one.
bool PlayerSeam::IsDeath() const { return _player && _player->IsDeath(); }

void PlayerSeam::ClearBuffs() {
  if (_player) _player->ClearBuffs();
}

// Only items marked isCommonItem add to the sum. The total replaces the earlier one rather than
// adding to it, so the caller must pass the full equipment each time; an empty list sends 0.
void PlayerSeam::OnEquippedItemChange(const std::vector<PlacedItemView>& equippedItems) {
  if (!_player) return;
  int hp = 0;
  for (const PlacedItemView& item : equippedItems)
    if (item.isCommonItem) hp += item.currentHp;
  _player->SetEquippedItemHp(hp);
}

PlayerHpStats PlayerSeam::GetHpStats() const { return _player ? _player->GetPlayerHpStats() : PlayerHpStats{}; }

// ---- the spawner ----

void SpawnerSeam::StartSpawn(const std::vector<int>& monsters, const std::vector<int>& numbers,
                             eng::Vector2 difficulty) {
  if (_spawner) _spawner->StartSpawn(monsters, numbers, difficulty);
}

void SpawnerSeam::StopSpawn() {
  if (_spawner) _spawner->StopSpawn();
}

void SpawnerSeam::PauseAction() {
  if (_spawner) _spawner->PauseAction();
}

// False without a spawner, so an absent one is not taken for a finished wave.
bool SpawnerSeam::Complete() const { return _spawner && _spawner->Complete(); }

void SpawnerSeam::ResetComplete() {
  if (_spawner) _spawner->ResetComplete();
}

bool SpawnerSeam::LastRoundHasBoss() const { return _spawner && _spawner->LastRoundHasBoss(); }
float SpawnerSeam::GetDeathEnemyPercent() const { return _spawner ? _spawner->GetDeathEnemyPercent() : 0.0f; }

eng::Vector2 SpawnerSeam::GetLastDeathEnemyPosition() const {
  return _spawner ? _spawner->GetLastDeathEnemyPosition() : eng::Vector2{};
}

// ---- the level scene ----

bool LevelSceneSeam::Available() { return LevelSceneManager::I() != nullptr; }

void LevelSceneSeam::LoadLevel(const std::string& background, std::function<void()> onComplete) {
  // Without a scene the request is dropped and onComplete is not called.
  if (LevelSceneManager* scene = LevelSceneManager::I()) scene->LoadLevelScene(background, std::move(onComplete));
}

void LevelSceneSeam::Clear() {
  if (LevelSceneManager* scene = LevelSceneManager::I()) scene->Clear();
}

// The merge-hint line lives in the backpack, which hides it itself.
void LevelSceneSeam::HideMergeLine() {}

// The returned pointer is to the member seam, so it lives as long as this object, but each call
// binds it again: a pointer kept from before follows the newest player, or goes neutral when there
// is none.
IPlayer* LevelSceneSeam::GetPlayer() {
  LevelSceneManager* scene = LevelSceneManager::I();
  Player* player = scene ? scene->GetPlayer() : nullptr;
  _player.Bind(player);
  return player ? &_player : nullptr;
}

IEnemySpawner* LevelSceneSeam::GetEnemySpawner() {
  LevelSceneManager* scene = LevelSceneManager::I();
  EnemySpawner* spawner = scene ? scene->GetEnemySpawner() : nullptr;
  _spawner.Bind(spawner);
  return spawner ? &_spawner : nullptr;
}

}  // namespace ashgrave
