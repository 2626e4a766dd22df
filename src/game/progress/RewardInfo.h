#pragma once
// One reward: a currency amount, or fragments of one equipment item. Every reward in the game is a
// list of these.

#include "game/data/Enums.h"

namespace ashgrave {

struct RewardInfo {
  CurrencyTypes RewardType = CurrencyTypes::Unknown;
  int RewardId = 0;  // the equipment item id for fragments, else 0
  int Quantity = 0;

  static RewardInfo Create(CurrencyTypes rewardType, int rewardId, int quantity) {
    return RewardInfo{rewardType, rewardId, quantity};
  }
  static RewardInfo Create(CurrencyTypes rewardType, int quantity) { return RewardInfo{rewardType, 0, quantity}; }

  template <class Self, class V>
  static void VisitFields(Self& self, V&& visit) {
    visit("RewardType", self.RewardType);
    visit("RewardId", self.RewardId);
    visit("Quantity", self.Quantity);
  }

  friend bool operator==(const RewardInfo&, const RewardInfo&) = default;
};

}  // namespace ashgrave
