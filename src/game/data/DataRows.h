#pragma once
// The seventeen row classes, in the order the tables are preloaded.

#include <string_view>
#include <tuple>

#include "game/data/DRAbility.h"
#include "game/data/DRAdvancedItem.h"
#include "game/data/DRChallengeBuff.h"
#include "game/data/DRChallengeLevel.h"
#include "game/data/DRChallengeRound.h"
#include "game/data/DREntity.h"
#include "game/data/DRGuide.h"
#include "game/data/DRItem.h"
#include "game/data/DRItemUpgradeCost.h"
#include "game/data/DRLevel.h"
#include "game/data/DRMonster.h"
#include "game/data/DRMusic.h"
#include "game/data/DRRound.h"
#include "game/data/DRShopChestUpgrade.h"
#include "game/data/DRSound.h"
#include "game/data/DRUIForm.h"
#include "game/data/DRUpgradeExp.h"

namespace ashgrave {

using GameDataRows = std::tuple<DRUIForm, DRMusic, DRSound, DRItem, DRAdvancedItem, DRLevel, DRChallengeLevel, DRRound,
                                DRChallengeRound, DRMonster, DRAbility, DRChallengeBuff, DREntity, DRUpgradeExp,
                                DRItemUpgradeCost, DRGuide, DRShopChestUpgrade>;

// Calls `f.template operator()<Row>()` for every row class, in preload order.
template <class F>
void ForEachDataRowType(F&& f) {
  [&]<class... Row>(std::tuple<Row...>*) { (f.template operator()<Row>(), ...); }(static_cast<GameDataRows*>(nullptr));
}

// Calls `f.template operator()<Row>()` for the row class of the table named `tableName` ("Item");
// false when no table has that name.
template <class F>
bool VisitDataRowType(std::string_view tableName, F&& f) {
  bool found = false;
  ForEachDataRowType([&]<class Row>() {
    if (!found && Row::kTableName == tableName) {
      found = true;
      f.template operator()<Row>();
    }
  });
  return found;
}

}  // namespace ashgrave
