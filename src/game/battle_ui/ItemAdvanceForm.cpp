#include "game/battle_ui/ItemAdvanceForm.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/ClassRegistry.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Template.h"
#include "framework/DataTableComponent.h"
#include "game/backpack/ItemAdvanceFormParam.h"
#include "game/battle_ui/PopupSupport.h"
#include "game/data/DRAbility.h"
#include "game/data/DRItem.h"
#include "game/menus/MenuWidgets.h"
#include "game/shell/GameEntry.h"
#include "game/util/LocalizationUtility.h"

namespace ashgrave {

ENG_REGISTER_CLASS(eng::Component, "Ashgrave.ItemAdvanceForm", ItemAdvanceForm);

namespace {

// Room left between the description bubble and the side of the screen.
constexpr float kBubbleMargin = 16;

const DRItem* ItemRow(int id) {
  const fw::DataTableComponent* tables = GameEntry::DataTable();
  const auto* items = tables ? tables->GetDataTable<DRItem>() : nullptr;
  return items ? items->GetDataRow(id) : nullptr;
}

}  // namespace

std::string ItemAdvanceForm::AbilityDescription(const DRAbility& ability) {
  return LocalizationUtility::GetAbilityDescriptionFormat(
      menus::Localized(LocalizationUtility::GetAbilityDescriptionKey(ability.Name())), ability.Value());
}

void ItemAdvanceForm::Load(const nlohmann::json& props, const eng::TemplateContext& ctx) {
  VGuiForm::Load(props, ctx);
  ctx.Require(props, "leftPanel", leftPanel);
  ctx.Require(props, "rightPanel", rightPanel);
  ctx.Require(props, "leftSelectButton", leftSelectButton);
  ctx.Require(props, "rightSelectButton", rightSelectButton);
  ctx.Bind(props, "abilityInfoRoot", abilityInfoRoot);
  ctx.Bind(props, "abilityInfoDescription", abilityInfoDescription);
}

void ItemAdvanceForm::OnInit(void* userData) {
  VGuiForm::OnInit(userData);
  if (eng::Button* b = leftSelectButton.Get()) b->onClick.AddListener(this, [this] { OnLeftSelectButtonClick(); });
  if (eng::Button* b = rightSelectButton.Get()) b->onClick.AddListener(this, [this] { OnRightSelectButtonClick(); });
}

void ItemAdvanceForm::OnOpen(void* userData) {
  VGuiForm::OnOpen(userData);
  _chosen = false;
  if (const auto* param = UserDataAs<ItemAdvanceFormParam>(userData)) {
    const DRItem* row = ItemRow(param->ItemId);
    if (row) {
      _drItem = row->Id();
    } else {
      eng::log::Error("Open ItemAdvanceForm Fail: item {0} has no row.", param->ItemId);
      _drItem.reset();
    }
    _callback = param->OnSelect;
    _onClose = param->OnClose;
    if (row) RefreshDisplay();
  } else {
    // The panels and the callback stay those of the last opening; no one waits on this one closing.
    _onClose = nullptr;
  }
  menus::SetActive(abilityInfoRoot, false);
  PopupSupport::PauseGame();
  PopupSupport::PauseBackpackInput();
  _paused = true;
}

void ItemAdvanceForm::OnClose(bool isShutdown, void* userData) {
  VGuiForm::OnClose(isShutdown, userData);
  if (_paused) {
    _paused = false;
    PopupSupport::ResumeGame();
    PopupSupport::ResumeBackpackInput();
  }
  // Closed without a choice (every form closed as the battle ends): the item is handed back.
  std::function<void()> onClose = std::move(_onClose);
  _onClose = nullptr;
  if (!_chosen && onClose && !isShutdown) onClose();
}

void ItemAdvanceForm::RefreshDisplay() {
  const DRItem* row = _drItem ? ItemRow(*_drItem) : nullptr;
  if (!row) return;
  if (ItemAdvancePanel* panel = leftPanel.Get()) panel->RefreshDisplay(*this, *row, row->Advanced().x);
  if (ItemAdvancePanel* panel = rightPanel.Get()) panel->RefreshDisplay(*this, *row, row->Advanced().y);
}

void ItemAdvanceForm::Select(bool right) {
  const DRItem* row = _drItem ? ItemRow(*_drItem) : nullptr;
  // A choice made once: a second press before the close lands does nothing.
  if (_chosen) return;
  if (_callback && row) {
    _chosen = true;
    const std::function<void(int)> callback = _callback;
    callback(right ? row->Advanced().y : row->Advanced().x);
  }
  // Without a choice handed on, the close tells the backpack to take the item back.
  ImmediatelyClose();
}

void ItemAdvanceForm::OnLeftSelectButtonClick() { Select(false); }
void ItemAdvanceForm::OnRightSelectButtonClick() { Select(true); }

void ItemAdvanceForm::ShowAbilityDescription(float x, float y, int abilityId) {
  eng::GameObject* root = abilityInfoRoot.Get();
  const DRAbility* row = PopupSupport::AbilityRow(abilityId);
  if (!root || !row) return;
  root->SetActive(true);
  // Kept inside the form sideways: the outer abilities sit too near the edge for the whole bubble.
  if (const eng::RectTransform* bubble = root->rectTransform())
    if (const eng::RectTransform* area = gameObject()->rectTransform()) {
      const eng::Rect r = area->rect();
      const float centre = area->position().x;
      const float half = bubble->rect().width / 2 + kBubbleMargin;
      const float low = centre + r.xMin() + half, high = centre + r.xMax() - half;
      if (low <= high) x = std::clamp(x, low, high);
    }
  root->transform()->set_position({x, y, 0});
  if (eng::Label* text = abilityInfoDescription.Get()) text->set_text(AbilityDescription(*row));
}

bool ItemAdvanceForm::AbilityInfoShown() const {
  const eng::GameObject* root = abilityInfoRoot.Get();
  return root && root->activeSelf();
}

}  // namespace ashgrave
