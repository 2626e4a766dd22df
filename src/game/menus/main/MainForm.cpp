/*
 * Runs the main menu: a row of tab buttons, one panel per tab, the title bar and the notification
 * dots. A click goes through OnOptionButtonClick, which checks the lock, to ChangeOptionPanel,
 * which redraws every button and shows the panel of the chosen tab. Dots are worked out afresh
 * from the saved data by CheckMenuButtonsNotify, on opening and whenever a
 * MainFormNotifyChangeEventArgs event arrives. The event subscription lasts from OnOpen to
 * OnClose.
 */
#include "game/menus/main/MainForm.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/ClassRegistry.h"
#include "engine/GameObject.h"
#include "engine/Template.h"
#include "framework/DataTableComponent.h"
#include "framework/EventComponent.h"
#include "game/data/DRItem.h"
#include "game/data/DRItemUpgradeCost.h"
#include "game/data/DataTableExtension.h"
#include "game/menus/MenuWidgets.h"
#include "game/menus/battle/MainFormBattlePanel.h"
#include "game/progress/CurrencyData.h"
#include "game/progress/GameProgressData.h"
#include "game/progress/MainFormNotifyChangeEventArgs.h"
#include "game/progress/PersistentDataComponent.h"
#include "game/progress/PersistentDataExtension.h"
#include "game/services/AdHelper.h"
#include "game/services/TrackHelper.h"
#include "game/shell/GameEntry.h"

namespace ashgrave {

ENG_REGISTER_CLASS(eng::Component, "Ashgrave.MainForm", MainForm);

void MainForm::Load(const nlohmann::json& props, const eng::TemplateContext& ctx) {
  VGuiForm::Load(props, ctx);
  ctx.Require(props, "mainMenuButtons", mainMenuButtons);
  ctx.Require(props, "mainFormPanels", mainFormPanels);
  ctx.Bind(props, "uiGradient", uiGradient);
  ctx.Bind(props, "title", title);
  ctx.Bind(props, "bottomMenus", bottomMenus);
  ctx.Bind(props, "mainMenu", mainMenu);
}

void MainForm::OnInit(void* userData) {
  VGuiForm::OnInit(userData);
  // The resting height and position are recorded once, before any raise; SetBottomMenuRaise
  // measures from them.
  if (eng::RectTransform* bottom = bottomMenus.Get()) _originBottomMenuRootHeight = bottom->rect().height;
  if (eng::RectTransform* menu = mainMenu.Get()) _originBottomMenuPosY = menu->anchoredPosition().y;
  for (const auto& ref : mainMenuButtons) {
    MainFormMenuButton* button = ref.Get();
    if (!button || !button->OptionButton()) continue;
    // Copied so that the listener holds the tab type by value, not a pointer to the button.
    const MenuOptionTypes type = button->optionType;
    button->OptionButton()->onClick.AddListener(this, [this, type] { OnOptionButtonClick(type); });
  }
}

void MainForm::OnOpen(void* userData) {
  VGuiForm::OnOpen(userData);
  // The token is kept because OnClose needs it to unsubscribe. The handler tests its reference to
  // the form before using it.
  if (fw::EventComponent* events = GameEntry::Event())
    _notifyToken = events->Subscribe<MainFormNotifyChangeEventArgs>(
        [self = eng::Ref<MainForm>(this)](const void*, const MainFormNotifyChangeEventArgs& e) {
          if (MainForm* form = self.Get()) form->CheckMenuButtonsNotify(e.OptionType);
        });
  // Forced, because _currenOptionType keeps its value between openings: if the form was closed on
  // Battle, an unforced change would return at once and leave the buttons and panels unrefreshed.
  ChangeOptionPanel(MenuOptionTypes::Battle, true, true, true);
  SetBottomMenuActive(true);
  // Unknown means all buttons here.
  CheckMenuButtonsNotify(MenuOptionTypes::Unknown);
  // The loadout and shop tutorials start from here once the tutorial system exists.
}

void MainForm::OnClose(bool isShutdown, void* userData) {
  VGuiForm::OnClose(isShutdown, userData);
  if (fw::EventComponent* events = GameEntry::Event(); events && _notifyToken)
    events->Unsubscribe(MainFormNotifyChangeEventArgs::EventId, _notifyToken);
  // Cleared so that a token already given back is not used again.
  _notifyToken = 0;
}

void MainForm::OnOptionButtonClick(MenuOptionTypes optionType) {
  menus::PlayClick(10001);
  PersistentDataComponent* data = GameEntry::PersistentData();
  // The click sound has played by now, so a locked tab still answers the click but does not open.
  if (!data || !PersistentDataExtension::IsMenuUnlocked(*data, optionType)) return;
  ChangeOptionPanel(optionType, false, false, false);
  AdHelper::ShowMenuIntersAd();
}

// Makes optionType the current tab. It does not check the lock itself, so callers acting for the
// player must do so first, as OnOptionButtonClick does. Choosing the current tab again does
// nothing unless force is set. immediately skips the button animation, and newOpen is handed on to
// the panel's Show.
void MainForm::ChangeOptionPanel(MenuOptionTypes optionType, bool immediately, bool force, bool newOpen) {
  if (optionType == _currenOptionType && !force) return;
  _currenOptionType = optionType;
  PersistentDataComponent* data = GameEntry::PersistentData();
  for (const auto& ref : mainMenuButtons) {
    MainFormMenuButton* button = ref.Get();
    if (!button) continue;
    // Without saved data every tab is drawn as locked.
    const bool unlocked = data && PersistentDataExtension::IsMenuUnlocked(*data, button->optionType);
    button->RefreshDisplay(unlocked, button->optionType == optionType, uiGradient.Get(), immediately);
  }
  // Each panel that does not match is hidden. The title bar takes its style from the shown panel,
  // so if no panel has this tab it keeps the previous style.
  for (const auto& ref : mainFormPanels) {
    MainFormPanel* panel = ref.Get();
    if (!panel) continue;
    if (panel->menuOptionType == optionType) {
      panel->Show(newOpen);
      if (MainFormTitle* bar = title.Get()) bar->SetDisplay(panel->titleStyle);
    } else {
      panel->Hide();
    }
  }
  TrackHelper::ueScene(optionType);
}

// Recomputes the dot of one tab, or of all tabs when given Unknown.
void MainForm::CheckMenuButtonsNotify(MenuOptionTypes optionType) {
  PersistentDataComponent* data = GameEntry::PersistentData();
  for (const auto& ref : mainMenuButtons) {
    MainFormMenuButton* button = ref.Get();
    if (!button) continue;
    if (optionType != MenuOptionTypes::Unknown && button->optionType != optionType) continue;
    button->SetNotifyVisible(CheckMenuButtonNotify(button->optionType));
    // Must come after SetNotifyVisible: turning the can-equip marker on clears the red dot, so in
    // the reverse order both could show together.
    if (button->optionType == MenuOptionTypes::Backpack && data)
      if (auto* backpack = dynamic_cast<MainFormMenuBackpackButton*>(button))
        backpack->SetCanEquipNotifyVisible(!PersistentDataExtension::IsFullEquippedEquipment(*data));
  }
}

// Decides from the saved data whether a tab has something to claim or do. The lock is not
// considered here; the button itself hides the dot while locked. Tabs without a rule, and missing
// saved data, give false.
bool MainForm::CheckMenuButtonNotify(MenuOptionTypes optionType) {
  PersistentDataComponent* data = GameEntry::PersistentData();
  if (!data) return false;
  switch (optionType) {
    case MenuOptionTypes::Shop:
      // The shop's own offer dots come with its panel.
      return PersistentDataExtension::HasFreeMoney(*data) || PersistentDataExtension::HasFreeGem(*data) ||
             PersistentDataExtension::HasFreeNormalChest(*data);
    case MenuOptionTypes::Battle:
      return NotifyOfBattle(*data);
    case MenuOptionTypes::Backpack:
      return NotifyOfBackpack(*data);
    case MenuOptionTypes::Adventure:
      return NotifyOfAdventure(*data);
    default:
      return false;
  }
}

// Reward numbers start at 1. With 3 claimable chests and rewards 1 and 2 already acquired, number
// 3 gives true; with a count of 0 the loop does not run and the result is false.
bool MainForm::NotifyOfBattle(PersistentDataComponent& data) {
  const int c = MainFormBattlePanel::ClaimableChestCount(data);
  for (int number = 1; number <= c; ++number)
    if (!PersistentDataExtension::IsAcquiredPassLevelReward(data, number)) return true;
  return false;
}

// True as soon as one unlocked item has enough fragments for its next upgrade. Missing records or
// tables give false, and an item without a table row is skipped.
bool MainForm::NotifyOfBackpack(PersistentDataComponent& data) {
  const CurrencyData* currency = data.GetData<CurrencyData>();
  const GameProgressData* progress = data.GetData<GameProgressData>();
  const fw::DataTableComponent* tables = GameEntry::DataTable();
  if (!currency || !progress || !tables) return false;
  const auto* items = tables->GetDataTable<DRItem>();
  const auto* costs = tables->GetDataTable<DRItemUpgradeCost>();
  if (!items || !costs) return false;
  for (const auto& [itemId, count] : currency->ItemFragments) {
    if (count <= 0) continue;
    const auto& unlocked = progress->UnlockedEquipments;
    if (std::find(unlocked.begin(), unlocked.end(), itemId) == unlocked.end()) continue;
    const DRItem* row = items->GetDataRow(itemId);
    if (!row) continue;
    const auto level = currency->ItemBaseLevelDic.find(itemId);
    // An item with no level recorded counts as level 1.
    const int baseLevel = level == currency->ItemBaseLevelDic.end() ? 1 : level->second;
    // Only the x part of the cost is compared with the fragments, and an exact match is enough: if
    // x is 10, then 10 fragments show the dot and 9 do not.
    if (count >= DataTableExtension::GetItemUpgradeCost(*costs, row->Quality(), baseLevel).x) return true;
  }
  return false;
}

bool MainForm::NotifyOfAdventure(PersistentDataComponent& data) {
  return PersistentDataExtension::GetChallengeRemainTimes(data) > 0;
}

void MainForm::SetBottomMenuActive(bool active) {
  if (eng::RectTransform* bottom = bottomMenus.Get()) bottom->gameObject()->SetActive(active);
}

bool MainForm::BottomMenuActive() const {
  const eng::RectTransform* bottom = bottomMenus.Get();
  // Reads the object's own active flag, so the result does not tell whether a parent is hidden.
  return bottom && bottom->gameObject()->activeSelf();
}

// The distance is counted from the resting layout, not from the current one, so calls do not add
// up: with a resting height of 200, raising by 30 twice gives 230, and 0 restores it. The bar
// grows by the same amount as the menu moves up. Needs the values recorded in OnInit.
void MainForm::SetBottomMenuRaise(float distance) {
  if (eng::RectTransform* bottom = bottomMenus.Get())
    bottom->SetSizeWithCurrentAnchors(eng::RectTransform::Axis::Vertical, _originBottomMenuRootHeight + distance);
  if (eng::RectTransform* menu = mainMenu.Get()) menu->set_anchoredPosition({0, _originBottomMenuPosY + distance});
}

// Returns the first match, locked or not, or null when no button has that tab.
MainFormMenuButton* MainForm::GetButton(MenuOptionTypes optionType) const {
  for (const auto& ref : mainMenuButtons)
    if (MainFormMenuButton* button = ref.Get(); button && button->optionType == optionType) return button;
  return nullptr;
}

}  // namespace ashgrave
