/*
 * Lists a chest's contents in reused cells and then opens the pop-up at the given point. Each call
 * hides the old cells, adds the row's reward map, and adds fragment pieces when the chest's round
 * stage calls for them.
 */
#include "game/menus/battle/PassLevelChestDetailPanel.h"

#include "engine/ClassRegistry.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Template.h"

namespace ashgrave {

ENG_REGISTER_CLASS(eng::Component, "Ashgrave.PassLevelChestDetailPanel", PassLevelChestDetailPanel);

void PassLevelChestDetailPanel::Load(const nlohmann::json& props, const eng::TemplateContext& ctx) {
  ScaleInPopup::Load(props, ctx);
  eng::Ref<PassLevelChestDetailCell> prototype;
  eng::Ref<eng::GameObject> root;
  ctx.Require(props, "cellTemplate", prototype);
  ctx.Bind(props, "cellRoot", root);
  _cells.Setup(prototype, root);
}

PassLevelChestDetailCell* PassLevelChestDetailPanel::GetCell() { return _cells.Get(); }

std::vector<PassLevelChestDetailCell*> PassLevelChestDetailPanel::ShownCells() const {
  std::vector<PassLevelChestDetailCell*> out;
  for (const auto& ref : _cells.Items())
    if (auto* cell = ref.Get(); cell && cell->gameObject()->activeSelf()) out.push_back(cell);
  return out;
}

void PassLevelChestDetailPanel::Show(float x, float y, const DRLevel& row, int chestIndex) {
  // Hiding comes before the index check, so a rejected call leaves no lines from the previous
  // chest, and ShownCells returns none.
  _cells.ForEach([](PassLevelChestDetailCell& cell) { cell.Hide(); });
  const IntMap* rewards = chestIndex >= 1 && chestIndex <= 3 ? row.GetReward_(chestIndex) : nullptr;
  if (!rewards) {
    eng::log::Error("chestIndex is invalid :{0}", chestIndex);
    return;
  }
  for (const auto& [type, quantity] : *rewards)
    if (PassLevelChestDetailCell* cell = GetCell()) cell->Show(type, quantity);
  const auto& stages = row.RoundStage();
  // The index is at least 1 by now, so the subtraction cannot wrap; a row with fewer stages than
  // chests simply gets no fragment lines.
  if (static_cast<size_t>(chestIndex - 1) < stages.size() && stages[chestIndex - 1].y > 0) {
    const auto& pieces = row.EndRewardPieces();
    // Position e stands for item type e + 4, so pieces {0, 2, 0, 1} add type 5 with x2 and type 7
    // with x1.
    for (size_t e = 0; e < pieces.size(); ++e)
      if (pieces[e] > 0)
        if (PassLevelChestDetailCell* cell = GetCell()) cell->Show(static_cast<int>(e) + 4, pieces[e]);
  }
  ShowAt(x, y);
}

}  // namespace ashgrave
