/*
 * Holds the settings of one challenge level: rounds, art names, monsters and the numbers for
 * slots, equipment and abilities. Text and byte input both go through RowCodec, and the getters
 * then return what the fields hold without further calculation. Columns() is the list that links
 * column names to fields, and it must stay in step with the private section.
 */
#pragma once
// Row of the `ChallengeLevel` table. A challenge level.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "game/data/DataRow.h"

namespace ashgrave {

class DRChallengeLevel final : public DataRow {
 public:
  static constexpr std::string_view kTableName = "ChallengeLevel";
  static constexpr int kFirstTextCell = 3;

  bool ParseDataRow(std::string_view text) override;
  bool ParseDataRow(std::span<const std::uint8_t> bytes) override;

  int Round() const { return round_; }
  const std::string& MainIcon() const { return main_icon_; }
  const std::string& BattleBackground() const { return battle_background_; }
  // A list here, whereas DRLevel::MonsterId is a single int, so code shared by both level kinds
  // cannot treat them alike.
  const std::vector<int>& MonsterId() const { return monster_id_; }
  Int2 SlotRefreshMechanismRange() const { return slot_refresh_mechanism_range_; }
  // One value for the whole level; DRLevel keeps a list under the same name. The stored number is
  // returned without clamping.
  float GenerateSlotProbability() const { return generate_slot_probability_; }
  float WalletWeightFactor() const { return wallet_weight_factor_; }
  float EquipUpgradeProbability() const { return equip_upgrade_probability_; }
  float AdSlotProbability() const { return ad_slot_probability_; }
  float AdEquipmentProbability() const { return ad_equipment_probability_; }
  float CommonAbilityProbability() const { return common_ability_probability_; }

  // A tuple is used because the member pointers have different types, which an array could not
  // hold directly.
  static constexpr auto Columns() {
    return std::tuple{
        Column{"Round", &DRChallengeLevel::round_},
        Column{"MainIcon", &DRChallengeLevel::main_icon_},
        Column{"BattleBackground", &DRChallengeLevel::battle_background_},
        Column{"MonsterId", &DRChallengeLevel::monster_id_},
        Column{"SlotRefreshMechanismRange", &DRChallengeLevel::slot_refresh_mechanism_range_},
        Column{"GenerateSlotProbability", &DRChallengeLevel::generate_slot_probability_},
        Column{"WalletWeightFactor", &DRChallengeLevel::wallet_weight_factor_},
        Column{"EquipUpgradeProbability", &DRChallengeLevel::equip_upgrade_probability_},
        Column{"AdSlotProbability", &DRChallengeLevel::ad_slot_probability_},
        Column{"AdEquipmentProbability", &DRChallengeLevel::ad_equipment_probability_},
        Column{"CommonAbilityProbability", &DRChallengeLevel::common_ability_probability_},
    };
  }

 private:
  int round_{};
  std::string main_icon_;
  std::string battle_background_;
  std::vector<int> monster_id_;
  // Returned by value through its getter, so a caller's copy stays valid after the row is gone.
  Int2 slot_refresh_mechanism_range_{};
  float generate_slot_probability_{};
  float wallet_weight_factor_{};
  float equip_upgrade_probability_{};
  float ad_slot_probability_{};
  float ad_equipment_probability_{};
  float common_ability_probability_{};
};

}  // namespace ashgrave
