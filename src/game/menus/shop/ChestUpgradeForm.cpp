/*
 * Announces a raised chest level and lists what that one step added. RefreshDisplay reads the
 * level from the saved progress, pauses the ad banner once and fills cached lines through the
 * helpers shared with ChestLevelInfoForm. OnClose resumes the banner only if this form paused it.
 * Updates add up the time since opening, and the close button does nothing until that sum reaches
 * CannotCloseSeconds.
 */
#include "game/menus/shop/ChestUpgradeForm.h"

#include <nlohmann/json.hpp>

#include "engine/ClassRegistry.h"
#include "engine/GameObject.h"
#include "engine/Template.h"
#include "framework/DataTableComponent.h"
#include "game/data/DRShopChestUpgrade.h"
#include "game/progress/GameProgressData.h"
#include "game/progress/PersistentDataComponent.h"
#include "game/services/AdHelper.h"
#include "game/services/TrackHelper.h"
#include "game/shell/GameEntry.h"

namespace ashgrave {

ENG_REGISTER_CLASS(eng::Component, "Ashgrave.ChestUpgradeForm", ChestUpgradeForm);

void ChestUpgradeForm::Load(const nlohmann::json& props, const eng::TemplateContext& ctx) {
  VGuiForm::Load(props, ctx);
  ctx.Require(props, "closeButton", closeButton);
  ctx.Bind(props, "levelText", levelText);
  ctx.Require(props, "normalChestRewardRoot", normalChestRewardRoot);
  ctx.Require(props, "rareChestRewardRoot", rareChestRewardRoot);
  ctx.Require(props, "rewardItemTemplate", rewardItemTemplate);
}

void ChestUpgradeForm::OnInit(void* userData) {
  VGuiForm::OnInit(userData);
  if (ChestUpgradeRewardItem* prototype = rewardItemTemplate.Get()) prototype->gameObject()->SetActive(false);
  if (eng::Button* b = closeButton.Get()) b->onClick.AddListener(this, [this] { OnCloseButtonClick(); });
}

void ChestUpgradeForm::OnOpen(void* userData) {
  VGuiForm::OnOpen(userData);
  // Both resets must come before RefreshDisplay, which may set the flag. Clearing it afterwards
  // would make OnClose leave the banner paused.
  _pausedBanner = false;
  _cannotCloseTimer = 0;
  RefreshDisplay();
}

void ChestUpgradeForm::OnClose(bool isShutdown, void* userData) {
  VGuiForm::OnClose(isShutdown, userData);
  // Only a banner this form paused is resumed.
  if (_pausedBanner) AdHelper::ResumeBanner();
  // Cleared so that one pause is matched by one resume, even if OnClose runs again.
  _pausedBanner = false;
}

void ChestUpgradeForm::RefreshDisplay() {
  // Inactive lines are the free ones, so this makes the lines of an earlier opening available
  // again.
  for (auto& ref : _rewardItemsCache)
    if (ChestUpgradeRewardItem* item = ref.Get()) item->Hide();
  PersistentDataComponent* data = GameEntry::PersistentData();
  const GameProgressData* progress = data ? data->GetData<GameProgressData>() : nullptr;
  const int level = progress ? progress->ChestLevel : 1;
  // Level 1 has no level before it to compare with. The form closes before the banner is paused or
  // anything is tracked, so OnClose has nothing to undo.
  if (level < 2) {
    ImmediatelyClose();
    return;
  }
  // RefreshDisplay is public and may run more than once per opening; the flag keeps the banner
  // from being paused a second time.
  if (!_pausedBanner) {
    AdHelper::PauseBanner();
    _pausedBanner = true;
  }
  TrackHelper::shopActionBoxUpgrade(level);
  if (eng::Label* text = levelText.Get()) text->set_text(std::to_string(level));
  const fw::DataTableComponent* tables = GameEntry::DataTable();
  const auto* table = tables ? tables->GetDataTable<DRShopChestUpgrade>() : nullptr;
  // Compares with the level just below, unlike ChestLevelInfoForm, which compares with level 1. At
  // level 5 rows 4 and 5 are read, so 12 against 15 fragments of a quality shows "+3".
  const DRShopChestUpgrade* before = table ? table->GetDataRow(level - 1) : nullptr;
  const DRShopChestUpgrade* now = table ? table->GetDataRow(level) : nullptr;
  // Without both rows the form stays open with its level number but no lines, and closing it still
  // resumes the banner.
  if (!before || !now) return;
  for (const auto& [quality, count] : ChestGainsBetween(before->NormalChest(), now->NormalChest()))
    if (auto* item = TakeRewardItem(_rewardItemsCache, rewardItemTemplate.Get(), normalChestRewardRoot.Get()))
      item->Show(quality, count);
  for (const auto& [quality, count] : ChestGainsBetween(before->RareChest(), now->RareChest()))
    if (auto* item = TakeRewardItem(_rewardItemsCache, rewardItemTemplate.Get(), rareChestRewardRoot.Get()))
      item->Show(quality, count);
}

ChestGains ChestUpgradeForm::ShownItems(bool rare) const {
  return ShownRewardItems(_rewardItemsCache, rare ? rareChestRewardRoot.Get() : normalChestRewardRoot.Get());
}

void ChestUpgradeForm::OnUpdate(float elapseSeconds, float realElapseSeconds) {
  VGuiForm::OnUpdate(elapseSeconds, realElapseSeconds);
  // Adds realElapseSeconds rather than elapseSeconds, so the wait is counted on the real time
  // passed in. The sum restarts at 0 with each opening.
  _cannotCloseTimer += realElapseSeconds;
}

void ChestUpgradeForm::OnCloseButtonClick() {
  // An early tap is dropped, not remembered: at 0.9 seconds nothing happens, and a new tap at 1.0
  // or later closes the form.
  if (_cannotCloseTimer < CannotCloseSeconds) return;
  ImmediatelyClose();
}

}  // namespace ashgrave
