/*
 * Stores one chapter level: its rounds, rewards, difficulty, art and the numbers for slots and
 * equipment. RowCodec fills it from text or bytes, and const getters return the stored values. The
 * three reward maps can be read by name or through a numbered lookup that returns a pointer. That
 * lookup, the count, the fields and Columns() describe the same set of maps and have to change
 * together.
 */
#pragma once
// Row of the `Level` table. A chapter level. `Id` is 10000 + the level index.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "game/data/DataRow.h"

namespace ashgrave {

class DRLevel final : public DataRow {
 public:
  static constexpr std::string_view kTableName = "Level";
  static constexpr int kFirstTextCell = 3;

  bool ParseDataRow(std::string_view text) override;
  bool ParseDataRow(std::span<const std::uint8_t> bytes) override;

  int Round() const { return round_; }
  // A list of int pairs that may be empty; the getter makes no check, so callers should test the
  // size before indexing.
  const std::vector<Int2>& RoundStage() const { return round_stage_; }
  // Returns a reference and cannot fail, unlike the numbered lookup, which may return null.
  const IntMap& Reward_1() const { return reward_1_; }
  const IntMap& Reward_2() const { return reward_2_; }
  const IntMap& Reward_3() const { return reward_3_; }
  int EndRewardCoin() const { return end_reward_coin_; }
  const std::vector<int>& EndRewardPieces() const { return end_reward_pieces_; }
  const std::vector<eng::Vector2>& Diffculty() const { return diffculty_; }
  const std::string& BattleBackground() const { return battle_background_; }
  const std::string& MainIcon() const { return main_icon_; }
  // Colours stay as strings in the row, so turning them into colour values is up to the caller.
  const std::vector<std::string>& BackgroundColor() const { return background_color_; }
  // A single id, whereas DRChallengeLevel::MonsterId returns a list.
  int MonsterId() const { return monster_id_; }
  Int2 SlotRefreshMechanismRange() const { return slot_refresh_mechanism_range_; }
  // A list here but a single float in DRChallengeLevel, so the two getters cannot be swapped.
  const std::vector<float>& GenerateSlotProbability() const { return generate_slot_probability_; }
  const std::vector<eng::Vector3>& EquipmentWeightFactor() const { return equipment_weight_factor_; }
  float WalletWeightFactor() const { return wallet_weight_factor_; }
  float EquipUpgradeProbability() const { return equip_upgrade_probability_; }
  float AdSlotProbability() const { return ad_slot_probability_; }
  float AdEquipmentProbability() const { return ad_equipment_probability_; }
  float CommonAbilityProbability() const { return common_ability_probability_; }

  // The three reward maps as numbered slots: ids 1 to 3, indexes 0 to 2. Null, with an error, for
  // anything else.
  static constexpr int Reward_Count() { return 3; }
  // The pointer leads to a field of this row: the row keeps ownership, and the pointer dies with
  // it. Test it for null before use.
  const IntMap* GetReward_(int id) const;
  // Bounds come from Reward_Count(), but the maps come from the switch in GetReward_. Raising the
  // count to 4 without adding case 4 would let index 3 pass the check and still end in null.
  const IntMap* GetReward_At(int index) const;

  // The reward maps are listed as three separate columns; the numbered lookup plays no part in
  // this list.
  static constexpr auto Columns() {
    return std::tuple{
        Column{"Round", &DRLevel::round_},
        Column{"RoundStage", &DRLevel::round_stage_},
        Column{"Reward_1", &DRLevel::reward_1_},
        Column{"Reward_2", &DRLevel::reward_2_},
        Column{"Reward_3", &DRLevel::reward_3_},
        Column{"EndRewardCoin", &DRLevel::end_reward_coin_},
        Column{"EndRewardPieces", &DRLevel::end_reward_pieces_},
        Column{"Diffculty", &DRLevel::diffculty_},
        Column{"BattleBackground", &DRLevel::battle_background_},
        Column{"MainIcon", &DRLevel::main_icon_},
        Column{"BackgroundColor", &DRLevel::background_color_},
        Column{"MonsterId", &DRLevel::monster_id_},
        Column{"SlotRefreshMechanismRange", &DRLevel::slot_refresh_mechanism_range_},
        Column{"GenerateSlotProbability", &DRLevel::generate_slot_probability_},
        Column{"EquipmentWeightFactor", &DRLevel::equipment_weight_factor_},
        Column{"WalletWeightFactor", &DRLevel::wallet_weight_factor_},
        Column{"EquipUpgradeProbability", &DRLevel::equip_upgrade_probability_},
        Column{"AdSlotProbability", &DRLevel::ad_slot_probability_},
        Column{"AdEquipmentProbability", &DRLevel::ad_equipment_probability_},
        Column{"CommonAbilityProbability", &DRLevel::common_ability_probability_},
    };
  }

 private:
  int round_{};
  std::vector<Int2> round_stage_;
  // An ordinary member, so the lookup returns a non-null pointer for id 1 even when the map is
  // empty.
  IntMap reward_1_;
  IntMap reward_2_;
  IntMap reward_3_;
  int end_reward_coin_{};
  std::vector<int> end_reward_pieces_;
  std::vector<eng::Vector2> diffculty_;
  std::string battle_background_;
  std::string main_icon_;
  std::vector<std::string> background_color_;
  int monster_id_{};
  Int2 slot_refresh_mechanism_range_{};
  std::vector<float> generate_slot_probability_;
  std::vector<eng::Vector3> equipment_weight_factor_;
  float wallet_weight_factor_{};
  float equip_upgrade_probability_{};
  float ad_slot_probability_{};
  float ad_equipment_probability_{};
  float common_ability_probability_{};
};

}  // namespace ashgrave
