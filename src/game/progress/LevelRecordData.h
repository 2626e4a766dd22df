#pragma once
// Save record of the unfinished battle. It counts as empty while `HasBattle` is false; the other
// members then keep their last values and are ignored.

#include <optional>
#include <string_view>
#include <vector>

#include "game/data/CellTypes.h"
#include "game/progress/ItemRecord.h"
#include "game/progress/PersistentData.h"
#include "game/progress/PlayerHpStats.h"

namespace ashgrave {

class LevelRecordData final : public PersistentData {
 public:
  static constexpr std::string_view kTypeName = "LevelRecordData";

  bool HasBattle = false;
  int LevelType = 0;  // GameMode
  int LevelId = 0;    // chapter levels 10000 + level index; challenges the challenge level id
  int PassedRound = 0;
  int Coin = 0;
  bool GotCoin = false;
  bool FreeRefresh = false;
  bool CanComeback = false;
  int AdRefreshCount = 0;
  int AdGetAllCount = 0;
  int PlayerLevel = 0;
  int PlayerExp = 0;
  std::optional<ashgrave::PlayerHpStats> PlayerHpStats;
  // In order of acquisition, repeats included.
  std::optional<std::vector<int>> Abilities;
  std::optional<std::vector<Int2>> ActiveGrids;
  // In placed order.
  std::optional<std::vector<ItemRecord>> EquippedItems;
  // Left to right.
  std::optional<std::vector<ItemRecord>> IdleItems;

  template <class Self, class V>
  static void VisitFields(Self& self, V&& visit) {
    visit("HasBattle", self.HasBattle);
    visit("LevelType", self.LevelType);
    visit("LevelId", self.LevelId);
    visit("PassedRound", self.PassedRound);
    visit("Coin", self.Coin);
    visit("GotCoin", self.GotCoin);
    visit("FreeRefresh", self.FreeRefresh);
    visit("CanComeback", self.CanComeback);
    visit("AdRefreshCount", self.AdRefreshCount);
    visit("AdGetAllCount", self.AdGetAllCount);
    visit("PlayerLevel", self.PlayerLevel);
    visit("PlayerExp", self.PlayerExp);
    visit("PlayerHpStats", self.PlayerHpStats);
    visit("Abilities", self.Abilities);
    visit("ActiveGrids", self.ActiveGrids);
    visit("EquippedItems", self.EquippedItems);
    visit("IdleItems", self.IdleItems);
  }

  std::string_view TypeName() const override { return kTypeName; }
  std::string ToJson() const override;
  int FromJson(const nlohmann::json& object) override;
};

}  // namespace ashgrave
