#pragma once
// The main menu: four tabs with their red dots, the title bar with the counters and the two-colour
// background.

#include <vector>

#include "engine/Graphic.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Ref.h"
#include "framework/EventComponent.h"
#include "game/data/Enums.h"
#include "game/menus/main/MainFormMenuButton.h"
#include "game/menus/main/MainFormPanel.h"
#include "game/menus/main/MainFormTitle.h"
#include "game/ui_base/VGuiForm.h"

namespace ashgrave {

class PersistentDataComponent;

class MainForm final : public VGuiForm {
 public:
  void OnOptionButtonClick(MenuOptionTypes optionType);
  void ChangeOptionPanel(MenuOptionTypes optionType, bool immediately, bool force, bool newOpen);
  void CheckMenuButtonsNotify(MenuOptionTypes optionType);
  bool CheckMenuButtonNotify(MenuOptionTypes optionType);
  void SetBottomMenuActive(bool active);
  void SetBottomMenuRaise(float distance);

  // The tab's panel as a T; none when no panel has that tab, or (logged) when it is of another class.
  template <class T>
  T* GetPanel(MenuOptionTypes optionType) const {
    for (const auto& ref : mainFormPanels) {
      MainFormPanel* panel = ref.Get();
      if (!panel || panel->menuOptionType != optionType) continue;
      T* typed = dynamic_cast<T*>(panel);
      if (!typed) eng::log::Error("The panel of tab {0} is not of the class asked for.", static_cast<int>(optionType));
      return typed;
    }
    return nullptr;
  }

  // The red-dot rules over the save records; the shop's offers are left to its panel.
  static bool NotifyOfBattle(PersistentDataComponent& data);
  static bool NotifyOfBackpack(PersistentDataComponent& data);
  static bool NotifyOfAdventure(PersistentDataComponent& data);

  MenuOptionTypes CurrentOptionType() const { return _currenOptionType; }
  const std::vector<eng::Ref<MainFormMenuButton>>& MenuButtons() const { return mainMenuButtons; }
  MainFormMenuButton* GetButton(MenuOptionTypes optionType) const;
  MainFormTitle* Title() const { return title.Get(); }
  eng::Gradient* BackgroundGradient() const { return uiGradient.Get(); }
  bool BottomMenuActive() const;

  // "mainMenuButtons", "mainFormPanels" (lists), "uiGradient", "title", "bottomMenus", "mainMenu".
  void Load(const nlohmann::json& props, const eng::TemplateContext& ctx) override;

 protected:
  void OnInit(void* userData) override;
  void OnOpen(void* userData) override;
  void OnClose(bool isShutdown, void* userData) override;

 private:
  std::vector<eng::Ref<MainFormMenuButton>> mainMenuButtons;
  std::vector<eng::Ref<MainFormPanel>> mainFormPanels;
  eng::Ref<eng::Gradient> uiGradient;
  eng::Ref<MainFormTitle> title;
  eng::Ref<eng::RectTransform> bottomMenus;
  eng::Ref<eng::RectTransform> mainMenu;
  MenuOptionTypes _currenOptionType = MenuOptionTypes::Unknown;
  float _originBottomMenuRootHeight = 0;
  float _originBottomMenuPosY = 0;
  fw::EventComponent::Token _notifyToken = 0;
};

}  // namespace ashgrave
