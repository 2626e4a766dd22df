/*
 * Offers a reward for a desktop shortcut and grants it when the platform reports success. OnOpen
 * creates a fresh paid flag and takes the caller's parameters; confirming hands that flag to the
 * platform callback. OnShortcutCreated then closes the form, records completion, pays and finally
 * runs the caller's callback. The amounts shown and the amounts paid both start from RewardMap,
 * with row 0 for a battle and row 1 for the menu.
 */
#include "game/menus/shortcut/AddShortcutForm.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/ClassRegistry.h"
#include "engine/Log.h"
#include "engine/Template.h"
#include "framework/DataTableComponent.h"
#include "game/battle/BattleHooks.h"
#include "game/battle/GameBase.h"
#include "game/data/DRItem.h"
#include "game/menus/MenuWidgets.h"
#include "game/menus/reward/AcquireItemFormParam.h"
#include "game/progress/GameProgressData.h"
#include "game/progress/PersistentDataComponent.h"
#include "game/progress/PersistentDataExtension.h"
#include "game/services/QSdkHelper.h"
#include "game/shell/GameEntry.h"
#include "game/ui_base/UIExtension.h"
#include "game/util/MathUtility.h"

namespace ashgrave {

ENG_REGISTER_CLASS(eng::Component, "Ashgrave.AddShortcutForm", AddShortcutForm);

// Ids come out in table order, and rows with an id of 1000 or below are skipped even when
// unlocked. Without progress data or the item table the list is empty, which ComputeReward takes
// as no fragments to give.
std::vector<int> AddShortcutForm::GetUnlockedEquipmentByQuanlity(PersistentDataComponent& data, Quality quality) {
  std::vector<int> ids;
  const GameProgressData* progress = data.GetData<GameProgressData>();
  const fw::DataTableComponent* tables = GameEntry::DataTable();
  const auto* items = tables ? tables->GetDataTable<DRItem>() : nullptr;
  if (!progress || !items) return ids;
  const auto& unlocked = progress->UnlockedEquipments;
  for (const DRItem* row : items->GetAllDataRows())
    if (row->Id() > 1000 && row->Quality() == quality &&
        std::find(unlocked.begin(), unlocked.end(), row->Id()) != unlocked.end())
      ids.push_back(row->Id());
  return ids;
}

std::vector<RewardInfo> AddShortcutForm::ComputeReward(PersistentDataComponent& data, bool enterForGame) {
  const auto& row = RewardMap[enterForGame ? 0 : 1];
  std::vector<RewardInfo> rewards{{CurrencyTypes::Money, 0, row[0]}, {CurrencyTypes::Gem, 0, row[1]}};
  const std::vector<int> pool = GetUnlockedEquipmentByQuanlity(data, Quality::C);
  if (!pool.empty()) {
    // The fragment total is split at random, one share per unlocked item. With 5 fragments and 3
    // items the shares could be 2, 0 and 3: the first and third items get an entry and the second
    // gets none.
    const std::vector<int> shares = MathUtility::RandomAllotValues(row[2], static_cast<int>(pool.size()));
    for (size_t i = 0; i < pool.size() && i < shares.size(); ++i)
      if (shares[i] > 0) rewards.push_back({CurrencyTypes::Fragment, pool[i], shares[i]});
  }
  return rewards;
}

void AddShortcutForm::Load(const nlohmann::json& props, const eng::TemplateContext& ctx) {
  VGuiForm::Load(props, ctx);
  ctx.Bind(props, "reward1", reward1);
  ctx.Bind(props, "reward2", reward2);
  ctx.Bind(props, "reward2Title", reward2Title);
  ctx.Bind(props, "moneyRewardQuantityText", moneyRewardQuantityText);
  ctx.Bind(props, "gemRewardQuantityText", gemRewardQuantityText);
  ctx.Bind(props, "fragmentRewardQuantityText", fragmentRewardQuantityText);
  ctx.Require(props, "closeButton", closeButton);
  ctx.Require(props, "confirmButton", confirmButton);
}

void AddShortcutForm::OnInit(void* userData) {
  VGuiForm::OnInit(userData);
  if (eng::Button* b = closeButton.Get())
    b->onClick.AddListener(this, [this] {
      menus::PlayClick(10002);
      ImmediatelyClose();
    });
  if (eng::Button* b = confirmButton.Get()) b->onClick.AddListener(this, [this] { OnConfirmButtonClick(); });
}

void AddShortcutForm::OnOpen(void* userData) {
  VGuiForm::OnOpen(userData);
  // Each opening gets its own flag, so a late report from an earlier opening neither pays again
  // nor blocks this one. It is set before the parameter check, because OnShortcutCreated ignores a
  // null flag.
  _paid = std::make_shared<bool>(false);
  const auto* param = UserDataAs<AddShortcutFormParam>(userData);
  if (!param) {
    eng::log::Error("userData is invalid");
    return;
  }
  _enterForGame = param->EnterForGame;
  _onSuccess = param->OnSuccess;
  RefreshDisplay();
}

void AddShortcutForm::RefreshDisplay() {
  const auto& row = RewardMap[_enterForGame ? 0 : 1];
  if (eng::Label* t = moneyRewardQuantityText.Get()) t->set_text(std::to_string(row[0]));
  if (eng::Label* t = gemRewardQuantityText.Get()) t->set_text(std::to_string(row[1]));
  if (eng::Label* t = fragmentRewardQuantityText.Get()) t->set_text(std::to_string(row[2]));
  menus::SetActive(reward1, _enterForGame);
  if (eng::GameObject* entry = reward2.Get()) {
    eng::Vector3 local = entry->transform()->localPosition();
    // The menu hides reward1, so reward2 sits at y 146 instead of 0. Only y changes; x and z keep
    // the template's values.
    local.y = _enterForGame ? 0 : MenuReward2Height;
    entry->transform()->set_localPosition(local);
  }
  if (eng::Label* t = reward2Title.Get())
    t->set_text(menus::Localized(_enterForGame ? "Common.ExtraGet" : "Common.ImmediatelyGet"));
}

void AddShortcutForm::OnConfirmButtonClick() {
  menus::PlayClick(10001);
  // The flag is captured by value: by the time the report arrives, _paid may already belong to a
  // newer opening.
  QSdkHelper::CreateShortcut([self = eng::Ref<AddShortcutForm>(this), paid = _paid] {
    if (AddShortcutForm* form = self.Get()) form->OnShortcutCreated(paid);
  });
}

void AddShortcutForm::OnShortcutCreated(const std::shared_ptr<bool>& paid) {
  // The platform may report one shortcut more than once: the reward is paid for the first report.
  if (!paid || *paid) return;
  *paid = true;
  // Copied first: closing hands the form back.
  const bool enterForGame = _enterForGame;
  const std::function<void()> onSuccess = _onSuccess;
  ImmediatelyClose();
  if (PersistentDataComponent* data = GameEntry::PersistentData()) PersistentDataExtension::CompleteAddShortcut(*data);
  GetReward(enterForGame);
  // Runs last, after the close and the payout step, so the caller can react to the finished
  // result.
  if (onSuccess) onSuccess();
}

// Static because the form is already closed when this runs: what it needs from the form arrives as
// the argument.
void AddShortcutForm::GetReward(bool enterForGame) {
  PersistentDataComponent* data = GameEntry::PersistentData();
  if (!data) return;
  // The 15 battle coins go straight to the current game and are not part of the reward list, so
  // the reward form does not receive them. With no current game they are not paid.
  if (enterForGame)
    if (GameBase* game = BattleHooks::CurrentGame()) game->AddSliverCoin(BattleCoinReward);
  // Computed once because the split is random: the same list is credited and shown, while a second
  // call could show other shares.
  const std::vector<RewardInfo> rewards = ComputeReward(*data, enterForGame);
  PersistentDataExtension::AddRewards(*data, rewards);
  auto param = std::make_shared<AcquireItemFormParam>();
  param->Rewards = rewards;
  UIExtension::OpenUIForm(EnumUIForm::AcquireItemForm, param);
}

}  // namespace ashgrave
