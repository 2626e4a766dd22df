#include "game/data/RemoteConfigHelper.h"

#include "engine/Numbers.h"

namespace ashgrave {
namespace {

template <class V>
std::optional<V> Find(const std::optional<std::map<int, V>>& map, int id) {
  if (!map) return std::nullopt;
  auto it = map->find(id);
  if (it == map->end()) return std::nullopt;
  return it->second;
}

}  // namespace

RemoteConfigHelper::State RemoteConfigHelper::s_state;

std::optional<float> RemoteConfigHelper::getEquipmentAttack(int equipmentId) {
  return Find(s_state.equipmentAttack, equipmentId);
}

std::optional<int> RemoteConfigHelper::getEquipmentHp(int equipmentId) {
  return Find(s_state.equipmentHp, equipmentId);
}

std::optional<float> RemoteConfigHelper::getEquipmentValue(int equipmentId, int statType) {
  std::optional<eng::Vector2> entry = Find(s_state.equipmentValue, equipmentId);
  if (!entry || eng::num::RoundToInt(entry->x) != statType) return std::nullopt;
  return entry->y;
}

std::optional<float> RemoteConfigHelper::getItemLevelUpProbability(int levelId) {
  return Find(s_state.itemLevelUpProbability, levelId);
}

std::optional<float> RemoteConfigHelper::getGenerateSlotProbability(int levelId) {
  return Find(s_state.generateSlotProbability, levelId);
}

std::optional<float> RemoteConfigHelper::getWalletWeightFactor(int levelId) {
  return Find(s_state.walletWeightFactor, levelId);
}

std::optional<Int2> RemoteConfigHelper::getSlotRefreshMechanismRange(int levelId) {
  return Find(s_state.slotRefreshMechanismRange, levelId);
}

std::optional<int> RemoteConfigHelper::getMonsterHp(int monsterId) { return Find(s_state.monsterHp, monsterId); }

std::optional<float> RemoteConfigHelper::getMonsterAttack(int monsterId) {
  return Find(s_state.monsterAttack, monsterId);
}

std::optional<float> RemoteConfigHelper::getAdSlotProbability(int levelId) {
  return Find(s_state.adSlotProbability, levelId);
}

std::optional<float> RemoteConfigHelper::getAdEquipmentProbability(int levelId) {
  return Find(s_state.adEquipmentProbability, levelId);
}

std::optional<float> RemoteConfigHelper::getCommonAbilityProbability(int levelId) {
  return Find(s_state.commonAbilityProbability, levelId);
}

std::optional<std::vector<eng::Vector2>> RemoteConfigHelper::getLevelDifficulty(int levelIndex) {
  return Find(s_state.levelDifficulty, levelIndex);
}

}  // namespace ashgrave
