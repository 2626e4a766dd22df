#pragma once
// Save record of the currencies, the energy regeneration stamp, fragments and item base levels.

#include <cstdint>
#include <map>
#include <string_view>

#include "game/progress/PersistentData.h"

namespace ashgrave {

class CurrencyData final : public PersistentData {
 public:
  static constexpr std::string_view kTypeName = "CurrencyData";

  int GoldCoin = 0;  // Money
  int Diamond = 0;   // Gem
  int Energy = 0;    // may exceed the configured cap after rewards
  // Local stamp up to which regeneration has been counted.
  std::int64_t LastRecoverEnergyTimeStamp = 0;
  std::map<int, int> ItemFragments;
  // An absent id has base level 1.
  std::map<int, int> ItemBaseLevelDic;

  template <class Self, class V>
  static void VisitFields(Self& self, V&& visit) {
    visit("GoldCoin", self.GoldCoin);
    visit("Diamond", self.Diamond);
    visit("Energy", self.Energy);
    visit("LastRecoverEnergyTimeStamp", self.LastRecoverEnergyTimeStamp);
    visit("ItemFragments", self.ItemFragments);
    visit("ItemBaseLevelDic", self.ItemBaseLevelDic);
  }

  std::string_view TypeName() const override { return kTypeName; }
  std::string ToJson() const override;
  int FromJson(const nlohmann::json& object) override;
};

}  // namespace ashgrave
