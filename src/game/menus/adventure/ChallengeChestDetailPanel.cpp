/*
 * Lists what a chest row holds at the player's level, one cell for each reward kind, in a pop-up
 * at the chest. The cells are pooled and reused between openings, and the amounts come from
 * ChallengePanel, so they follow the same formula as the claim.
 */
#include "game/menus/adventure/ChallengeChestDetailPanel.h"

#include "engine/ClassRegistry.h"
#include "engine/GameObject.h"
#include "engine/Template.h"
#include "game/menus/adventure/ChallengePanel.h"
#include "game/progress/PersistentDataExtension.h"
#include "game/shell/GameEntry.h"

namespace ashgrave {

ENG_REGISTER_CLASS(eng::Component, "Ashgrave.ChallengeChestDetailPanel", ChallengeChestDetailPanel);

void ChallengeChestDetailPanel::Load(const nlohmann::json& props, const eng::TemplateContext& ctx) {
  ScaleInPopup::Load(props, ctx);
  eng::Ref<PassLevelChestDetailCell> prototype;
  eng::Ref<eng::GameObject> root;
  ctx.Require(props, "cellTemplate", prototype);
  ctx.Bind(props, "cellRoot", root);
  _cells.Setup(prototype, root);
}

PassLevelChestDetailCell* ChallengeChestDetailPanel::GetCell() { return _cells.Get(); }

// The pool also keeps cells left over from longer lists, so only the active ones count as shown.
std::vector<PassLevelChestDetailCell*> ChallengeChestDetailPanel::ShownCells() const {
  std::vector<PassLevelChestDetailCell*> out;
  for (const auto& ref : _cells.Items())
    if (auto* cell = ref.Get(); cell && cell->gameObject()->activeSelf()) out.push_back(cell);
  return out;
}

void ChallengeChestDetailPanel::Show(float x, float y, int rewardRow) {
  // Hiding comes first because the pool hands out inactive cells; otherwise old entries would stay
  // and new copies would pile up.
  _cells.ForEach([](PassLevelChestDetailCell& cell) { cell.Hide(); });
  PersistentDataComponent* data = GameEntry::PersistentData();
  const int m = data ? ChallengePanel::LevelFactor(*data) : 0;
  for (const auto& [itemType, quantity] : ChallengePanel::DetailCells(rewardRow, m))
    if (PassLevelChestDetailCell* cell = GetCell()) cell->Show(itemType, quantity);
  ShowAt(x, y);
}

}  // namespace ashgrave
