#pragma once
// The remote overrides of equipment and monster stats, per-level offer chances, the refresh pity
// range, the difficulty curve and a few configuration values. Every run starts without any; the state
// is filled at most once, when the remote answer arrives, and readers ask here first and fall back to
// their table or configuration value.

#include <map>
#include <optional>
#include <vector>

#include "engine/Math.h"
#include "game/data/CellTypes.h"

namespace ashgrave {

class RemoteConfigHelper {
 public:
  // What the remote answer set. A map that is absent was not in the answer; look-ups treat it as
  // empty.
  struct State {
    bool intersSwitch = false;
    std::optional<std::map<int, float>> equipmentAttack;  // by equipment id
    std::optional<std::map<int, int>> equipmentHp;
    // (stat type, value); the type is kept as the float it was sent as.
    std::optional<std::map<int, eng::Vector2>> equipmentValue;
    // Chances in percent, by level id.
    std::optional<std::map<int, float>> itemLevelUpProbability;
    std::optional<std::map<int, float>> generateSlotProbability;
    std::optional<std::map<int, float>> walletWeightFactor;
    std::optional<std::map<int, Int2>> slotRefreshMechanismRange;  // (min, max)
    std::optional<std::map<int, int>> monsterHp;                   // by monster id
    std::optional<std::map<int, float>> monsterAttack;
    std::optional<std::map<int, float>> adSlotProbability;
    std::optional<std::map<int, float>> adEquipmentProbability;
    std::optional<std::map<int, float>> commonAbilityProbability;
    std::optional<float> equipWeaponProbability;
    // Used as sent, unlike the percentages of the configuration file.
    std::optional<std::vector<float>> generateAbilitiesProbability;
    std::optional<std::vector<float>> slotForNumberProbability;
    // (min, max) multipliers per stage, by level index (the level id without the 10000).
    std::optional<std::map<int, std::vector<eng::Vector2>>> levelDifficulty;
    int menuIntersAdInterval = 2;

    void Reset() { *this = State{}; }
  };

  // The run's state, which the answer fills and every reader shares.
  static State& CurrentState() { return s_state; }

  // Look-ups by id: absent when there is no override for it.
  static std::optional<float> getEquipmentAttack(int equipmentId);
  static std::optional<int> getEquipmentHp(int equipmentId);
  // Only when the override's stat type, rounded half to even, is `statType`.
  static std::optional<float> getEquipmentValue(int equipmentId, int statType);
  static std::optional<float> getItemLevelUpProbability(int levelId);
  static std::optional<float> getGenerateSlotProbability(int levelId);
  static std::optional<float> getWalletWeightFactor(int levelId);
  static std::optional<Int2> getSlotRefreshMechanismRange(int levelId);
  static std::optional<int> getMonsterHp(int monsterId);
  static std::optional<float> getMonsterAttack(int monsterId);
  static std::optional<float> getAdSlotProbability(int levelId);
  static std::optional<float> getAdEquipmentProbability(int levelId);
  static std::optional<float> getCommonAbilityProbability(int levelId);
  static std::optional<std::vector<eng::Vector2>> getLevelDifficulty(int levelIndex);

  static bool getIntersSwitch() { return s_state.intersSwitch; }
  static std::optional<float> getEquipWeaponProbability() { return s_state.equipWeaponProbability; }
  static std::optional<std::vector<float>> getGenerateAbilitiesProbability() {
    return s_state.generateAbilitiesProbability;
  }
  static std::optional<std::vector<float>> getSlotForNumberProbability() { return s_state.slotForNumberProbability; }
  static int getMenuIntersAdInterval() { return s_state.menuIntersAdInterval; }

 private:
  static State s_state;
};

}  // namespace ashgrave
