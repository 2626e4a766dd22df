/*
 * Lets the player page through chest levels and see how far each one exceeds level 1. Opening
 * starts at the player's own level, the arrows move only _currentChestLevel, and RefreshDisplay
 * rebuilds the lines from the upgrade table. The lines come from a cache in which an inactive
 * object means a free one, so hiding them, taking one and showing it must follow in that order.
 * The free functions for gains and cached lines are used by ChestUpgradeForm as well.
 */
#include "game/menus/shop/ChestLevelInfoForm.h"

#include <nlohmann/json.hpp>

#include "engine/ClassRegistry.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/Template.h"
#include "framework/DataTableComponent.h"
#include "game/data/DRShopChestUpgrade.h"
#include "game/menus/MenuWidgets.h"
#include "game/progress/GameProgressData.h"
#include "game/progress/PersistentDataComponent.h"
#include "game/shell/GameEntry.h"

namespace ashgrave {

ENG_REGISTER_CLASS(eng::Component, "Ashgrave.ChestLevelInfoForm", ChestLevelInfoForm);

// The components x, y and z stand for qualities C, B and A. From (10, 2, 0) to (14, 2, 1) the
// result is C with 4 and A with 1; B is left out because it did not rise, and a drop is left out
// likewise.
ChestGains ChestGainsBetween(Int3 from, Int3 to) {
  ChestGains gains;
  if (to.x - from.x > 0) gains.emplace_back(Quality::C, to.x - from.x);
  if (to.y - from.y > 0) gains.emplace_back(Quality::B, to.y - from.y);
  if (to.z - from.z > 0) gains.emplace_back(Quality::A, to.z - from.z);
  return gains;
}

// Hands out the first inactive cached line, or a new copy of the prototype when none is free. The
// line is not reserved: only Show makes it active, so the caller must show it before taking
// another. The result is null without a parent, or when a copy is needed and can't be made.
ChestUpgradeRewardItem* TakeRewardItem(std::vector<eng::Ref<ChestUpgradeRewardItem>>& cache,
                                       ChestUpgradeRewardItem* prototype, eng::GameObject* parent) {
  if (!parent) return nullptr;
  // The prototype is skipped even if it is in the cache, because it is kept inactive and would
  // otherwise look like a free line.
  for (auto& ref : cache)
    if (ChestUpgradeRewardItem* item = ref.Get(); item && item != prototype && !item->gameObject()->activeSelf()) {
      item->gameObject()->transform()->SetParent(parent->transform(), false);
      // A reused line may already sit anywhere among the children. Moving it to the end makes the
      // order on screen follow the order in which lines are taken.
      item->gameObject()->transform()->SetAsLastSibling();
      return item;
    }
  if (!prototype) return nullptr;
  eng::GameObject* copy = eng::Instantiate(*prototype->gameObject(), parent);
  auto* item = copy ? copy->GetComponent<ChestUpgradeRewardItem>() : nullptr;
  // Cached so that the next refresh can reuse the copy instead of making another.
  if (item) cache.emplace_back(item);
  return item;
}

// Walks the root's children rather than the cache, because one cache serves both roots and its
// order need not match the screen. Hidden lines and children that are not cached lines are left
// out.
ChestGains ShownRewardItems(const std::vector<eng::Ref<ChestUpgradeRewardItem>>& cache, const eng::GameObject* root) {
  ChestGains shown;
  if (!root) return shown;
  const eng::Transform* t = root->transform();
  for (int i = 0; i < t->childCount(); ++i) {
    const eng::GameObject* child = t->GetChild(i)->gameObject();
    if (!child->activeSelf()) continue;
    for (const auto& ref : cache)
      if (const ChestUpgradeRewardItem* item = ref.Get(); item && item->gameObject() == child)
        shown.emplace_back(item->ShownQuality(), item->ShownCount());
  }
  return shown;
}

void ChestLevelInfoForm::Load(const nlohmann::json& props, const eng::TemplateContext& ctx) {
  VGuiForm::Load(props, ctx);
  ctx.Bind(props, "leftButton", leftButton);
  ctx.Bind(props, "rightButton", rightButton);
  ctx.Require(props, "closeButton", closeButton);
  ctx.Bind(props, "levelText", levelText);
  ctx.Require(props, "normalChestRewardRoot", normalChestRewardRoot);
  ctx.Require(props, "rareChestRewardRoot", rareChestRewardRoot);
  ctx.Require(props, "rewardItemTemplate", rewardItemTemplate);
}

void ChestLevelInfoForm::OnInit(void* userData) {
  VGuiForm::OnInit(userData);
  // The prototype only serves for copying and must not appear as a line of its own.
  if (ChestUpgradeRewardItem* prototype = rewardItemTemplate.Get()) prototype->gameObject()->SetActive(false);
  if (eng::Button* b = leftButton.Get()) b->onClick.AddListener(this, [this] { OnLeftButtonClick(); });
  if (eng::Button* b = rightButton.Get()) b->onClick.AddListener(this, [this] { OnRightButtonClick(); });
  if (eng::Button* b = closeButton.Get())
    b->onClick.AddListener(this, [this] {
      menus::PlayClick(10002);
      ImmediatelyClose();
    });
}

void ChestLevelInfoForm::OnOpen(void* userData) {
  VGuiForm::OnOpen(userData);
  PersistentDataComponent* data = GameEntry::PersistentData();
  const GameProgressData* progress = data ? data->GetData<GameProgressData>() : nullptr;
  // Without progress data browsing starts at level 1. From here on the field is the page being
  // viewed, and paging leaves the saved level alone.
  _currentChestLevel = progress ? progress->ChestLevel : 1;
  RefreshDisplay();
}

ChestUpgradeRewardItem* ChestLevelInfoForm::GetRewardItem(eng::GameObject* parent) {
  return TakeRewardItem(_rewardItemsCache, rewardItemTemplate.Get(), parent);
}

void ChestLevelInfoForm::RefreshDisplay() {
  // Hiding comes first because it frees the lines; otherwise TakeRewardItem would find them all in
  // use and add copies at each page turn.
  for (auto& ref : _rewardItemsCache)
    if (ChestUpgradeRewardItem* item = ref.Get()) item->Hide();
  const fw::DataTableComponent* tables = GameEntry::DataTable();
  const auto* table = tables ? tables->GetDataTable<DRShopChestUpgrade>() : nullptr;
  const int rows = table ? table->Count() : 0;
  // With 5 rows, level 1 shows only the right arrow, level 5 only the left one, and the levels
  // between show both. A missing table counts as 0 rows and hides the right arrow.
  menus::SetActive(leftButton, _currentChestLevel > 1);
  menus::SetActive(rightButton, _currentChestLevel < rows);
  if (eng::Label* text = levelText.Get()) text->set_text(eng::Format("LV.{0}", _currentChestLevel));
  // Level 1 gains nothing over itself, so it gets fixed "+0" lines instead of empty roots: C under
  // the normal chest, B under the rare one. This needs no table row.
  if (_currentChestLevel < 2) {
    if (ChestUpgradeRewardItem* item = GetRewardItem(normalChestRewardRoot.Get())) item->Show(Quality::C, 0);
    if (ChestUpgradeRewardItem* item = GetRewardItem(rareChestRewardRoot.Get())) item->Show(Quality::B, 0);
    return;
  }
  // The base is level 1 on every page, so the numbers are totals: level 4 shows all that levels 2
  // to 4 added, not just the last step.
  const DRShopChestUpgrade* first = table ? table->GetDataRow(1) : nullptr;
  const DRShopChestUpgrade* shown = table ? table->GetDataRow(_currentChestLevel) : nullptr;
  // With either row missing, the level text and arrows are up to date and both roots stay empty.
  if (!first || !shown) return;
  for (const auto& [quality, count] : ChestGainsBetween(first->NormalChest(), shown->NormalChest()))
    if (ChestUpgradeRewardItem* item = GetRewardItem(normalChestRewardRoot.Get())) item->Show(quality, count);
  for (const auto& [quality, count] : ChestGainsBetween(first->RareChest(), shown->RareChest()))
    if (ChestUpgradeRewardItem* item = GetRewardItem(rareChestRewardRoot.Get())) item->Show(quality, count);
}

ChestGains ChestLevelInfoForm::ShownItems(bool rare) const {
  return ShownRewardItems(_rewardItemsCache, rare ? rareChestRewardRoot.Get() : normalChestRewardRoot.Get());
}

void ChestLevelInfoForm::OnLeftButtonClick() {
  menus::PlayClick(10001);
  // The method is public, so it keeps the lower bound itself instead of relying on the hidden
  // arrow.
  if (_currentChestLevel <= 1) return;
  --_currentChestLevel;
  RefreshDisplay();
}

void ChestLevelInfoForm::OnRightButtonClick() {
  menus::PlayClick(10001);
  const fw::DataTableComponent* tables = GameEntry::DataTable();
  const auto* table = tables ? tables->GetDataTable<DRShopChestUpgrade>() : nullptr;
  // The last level equals the row count, which takes the rows to be numbered from 1 without gaps.
  if (!table || _currentChestLevel >= table->Count()) return;
  ++_currentChestLevel;
  RefreshDisplay();
}

}  // namespace ashgrave
