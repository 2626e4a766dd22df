#pragma once
// What saving an unfinished battle reads from the battle, the hero and the battle form. The battle
// classes implement these; the save rules know nothing else about them.

#include <string_view>
#include <vector>

#include "game/data/CellTypes.h"
#include "game/data/Enums.h"
#include "game/progress/ItemRecord.h"
#include "game/progress/PlayerHpStats.h"

namespace ashgrave {

class ILevelRecordGame {
 public:
  virtual ~ILevelRecordGame() = default;
  virtual GameMode GetGameMode() const = 0;
  virtual int LevelId() const = 0;  // the level's row id
  virtual int Round() const = 0;    // the running round, or the round of the backpack phase
  virtual int BattleCoin() const = 0;
  // The experience counter.
  virtual int PlayerLevel() const = 0;
  virtual int PlayerExp() const = 0;
  // Values of the battle's blackboard ("Battle.CanGetCoin", "Battle.AdRefreshRemain", ...).
  virtual bool GetBlackboardBool(std::string_view key) const = 0;
  virtual int GetBlackboardInt(std::string_view key) const = 0;
  // Ids of the ability centre's acquired abilities, in acquisition order, repeats included.
  virtual std::vector<int> AcquiredAbilityIds() const = 0;
};

class ILevelRecordHero {
 public:
  virtual ~ILevelRecordHero() = default;
  virtual PlayerHpStats GetHpStats() const = 0;
};

// The open battle form and its backpack.
class ILevelRecordBattleForm {
 public:
  virtual ~ILevelRecordBattleForm() = default;
  virtual std::vector<Int2> ActiveGridUnitPoints() const = 0;
  // The placed pieces in placed order, and the idle row left to right.
  virtual std::vector<ItemRecord> EquippedItemRecords() const = 0;
  virtual std::vector<ItemRecord> IdleItemRecords() const = 0;
};

}  // namespace ashgrave
