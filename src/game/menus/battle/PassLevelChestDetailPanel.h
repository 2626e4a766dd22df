#pragma once
// The pop-up that lists a locked pass-level chest's contents.

#include <nlohmann/json_fwd.hpp>

#include "game/data/DRLevel.h"
#include "game/menus/MenuWidgets.h"
#include "game/menus/battle/PassLevelChestDetailCell.h"

namespace ashgrave {

class PassLevelChestDetailPanel final : public menus::ScaleInPopup {
 public:
  // Chest k (1..3) of the row; nothing opens for another k or a missing reward map.
  void Show(float x, float y, const DRLevel& row, int chestIndex);
  PassLevelChestDetailCell* GetCell();
  std::vector<PassLevelChestDetailCell*> ShownCells() const;

  // "cellTemplate", "cellRoot".
  void Load(const nlohmann::json& props, const eng::TemplateContext& ctx) override;

 private:
  menus::PooledList<PassLevelChestDetailCell> _cells;
};

}  // namespace ashgrave
