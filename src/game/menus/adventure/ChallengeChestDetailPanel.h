#pragma once
// The pop-up with a score chest's contents: quality totals, not the items a split would choose.

#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "game/menus/MenuWidgets.h"
#include "game/menus/battle/PassLevelChestDetailCell.h"

namespace ashgrave {

class ChallengeChestDetailPanel final : public menus::ScaleInPopup {
 public:
  void Show(float x, float y, int rewardRow);
  PassLevelChestDetailCell* GetCell();
  std::vector<PassLevelChestDetailCell*> ShownCells() const;

  // "cellTemplate", "cellRoot".
  void Load(const nlohmann::json& props, const eng::TemplateContext& ctx) override;

 private:
  menus::PooledList<PassLevelChestDetailCell> _cells;
};

}  // namespace ashgrave
