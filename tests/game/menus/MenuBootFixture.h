#pragma once
// The real game wired as the app wires it, drawn offscreen, for a returning player at level 3 whose
// main menu is up. Clicks go through the scripted input driver; frames can be saved as PNGs beside
// the test binary. Network time is off, as in every test run of the game.

#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/Canvas.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/RectTransform.h"
#include "engine/Renderer.h"
#include "engine/TweenManager.h"
#include "engine/UIEvents.h"
#include "engine/Window.h"
#include "framework/Framework.h"
#include "framework/LocalizationComponent.h"
#include "framework/ProcedureComponent.h"
#include "framework/ServiceOrder.h"
#include "game/GameBootFixture.h"
#include "game/menus/main/MainForm.h"
#include "game/progress/PersistentDataComponent.h"
#include "game/shell/GameEntry.h"
#include "game/shell/procedures/ProcedurePreload.h"
#include "game/shell/procedures/Procedures.h"
#include "game/ui_base/UIExtension.h"
#include "sdk/DesktopHost.h"
#include "sdk/FrameworkBackends.h"
#include "sdk/QuorloSdk.h"

namespace ashgrave::testing_menus {

namespace fs = std::filesystem;

class MenuBootFixture : public testing_boot::GameBootFixture {
 protected:
  // Boots and waits for the main menu; `progress` is the saved progress record's JSON text.
  void BootToMenu(fw::Language language, const std::string& progress = DefaultProgress()) {
    BootGame(language, {{"PersistentGameProgressData", progress}}, "ashgrave-menu");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(RunUntil([this] {
      MainForm* form = Form();
      return form && form->AssetsLoaded() && !UIExtension::HasLoadingForm();
    })) << "the main menu never showed";
    Tick(30);
  }

  static std::string DefaultProgress() {
    return R"({"FirstEnterGameFlag": true, "CurrentLevelIndex": 3, "HightestRound": 5, "AcquiredPassLevelRewards": [1, 2, 3, 4, 5, 6]})";
  }

  void Shot(const std::string& name) { SaveFrame(name); }
  MainForm* Form() { return UIExtension::GetUIForm<MainForm>(EnumUIForm::MainForm); }
  PersistentDataComponent& Save() { return *GameEntry::PersistentData(); }
  void ShowTab(MenuOptionTypes type) {
    MainForm* form = Form();
    ASSERT_NE(form, nullptr);
    Click(form->GetButton(type)->gameObject());
    ASSERT_EQ(form->CurrentOptionType(), type);
  }
  // Ends the simulated advertisement that plays (a menu interstitial, or the video just asked for),
  // as if watched, and lets its answer arrive.
  void FinishAd() {
    Tick(2);
    host_->FinishAdvertisement();
    Tick(30);
  }
  // A click on a button that asks for a video, which is then watched to its end.
  template <class C>
  void ClickAndWatch(C* component) {
    FinishAd();
    Click(component, 5);
    FinishAd();
  }
  // Closes a pop-up over the menu.
  void CloseForm(EnumUIForm id) {
    if (VGuiForm* form = UIExtension::GetUIForm(id)) form->ImmediatelyClose();
    Tick(20);
  }
};

}  // namespace ashgrave::testing_menus
