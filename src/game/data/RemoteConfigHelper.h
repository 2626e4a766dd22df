#pragma once
// The remote overrides of equipment and monster stats, per-level offer chances, the refresh pity
// range, the difficulty curve and a few configuration values. Every run starts without any; the state
// is filled at most once, when the remote answer arrives, and readers ask here first and fall back to
// their table or configuration value.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "game/data/CellTypes.h"

namespace ashgrave {

// The remote answer as received: one text per field, empty when the field was absent.
struct RemoteConfig {
  std::string rc_is_inters;
  std::string rc_is_weapon;
  std::string rc_is_armorhealth;
  std::string rc_is_armorvalue;
  std::string rc_config_itemlevelup;
  std::string rc_config_bag;
  std::string rc_config_equip;
  std::string rc_config_ability;
  std::string rc_config_bagtype;
  std::string rc_is_level;
  std::string rc_is_baodi;
  std::string rc_is_monsterhealth;
  std::string rc_is_monsteratk;
  std::string rc_is_bagad;
  std::string rc_is_weaponad;
  std::string rc_is_ability;
  std::string rc_is_interstimes;
  std::string rc_config_wallet;

  // The fields of a JSON object by name; a field that is not a text is logged and left empty.
  // Absent when the text is not a JSON object.
  static std::optional<RemoteConfig> FromJson(const std::string& text);
};

class RemoteConfigHelper {
 public:
  // What the remote answer set. A map that is absent was not in the answer; look-ups treat it as
  // empty.
  struct State {
    std::optional<RemoteConfig> remoteConfig;  // the answer, once one with content arrived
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

  // Asks the SDK for the remote configuration (8 seconds at most) while SDK calls are on; does not
  // wait for it.
  static void Init();
  // The answer: empty, blank or "{}" means no override. Either way the user properties follow.
  static void OnRemoteConfig(const std::string& text);
  // Fills the state from the record, field by field. An empty field leaves its state as it was; an
  // entry with missing parts or numbers that do not read is left out with a warning.
  static void Parse(const RemoteConfig& config);
  // The received text as the answer's callback reads it: too large, empty, "{}" or not a JSON object
  // changes nothing and answers false; otherwise it is kept and parsed. Needs no engine or SDK.
  static bool ParseText(const std::string& text);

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
