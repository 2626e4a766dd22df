#pragma once
// The battle's pause screen: the abilities acquired so far (one item per acquisition), continue,
// home and settings. Pauses the game and the backpack's input while it shows.

#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/Ref.h"
#include "game/battle_ui/AbilityItem.h"
#include "game/ui_base/VGuiForm.h"

namespace ashgrave {

class PauseForm final : public VGuiForm {
 public:
  UIAnimationTypes AnimationType() const override { return UIAnimationTypes::PopupAndFade; }

  void OnContinueButtonClick();
  void OnHomeButtonClick();
  void OnSettingButtonClick();
  // An empty text hides the bubble.
  void SetAbilityInfo(eng::Vector3 position, const std::string& text);

  const std::vector<eng::Ref<AbilityItem>>& Items() const { return _abilityItemsCache; }
  // The active items in list order.
  std::vector<AbilityItem*> ActiveItems() const;
  bool InfoShown() const;
  std::string InfoText() const;

  // "abilityItemTemplate", "abilityItemRoot", "continueButton", "homeButton", "settingButton",
  // "abilityInfoRoot", "abilityInfoText".
  void Load(const nlohmann::json& props, const eng::TemplateContext& ctx) override;

 protected:
  void OnInit(void* userData) override;
  void OnOpen(void* userData) override;
  void OnClose(bool isShutdown, void* userData) override;

 private:
  void RefreshDisplay();
  AbilityItem* GetAbilityItem();

  eng::Ref<AbilityItem> abilityItemTemplate;
  eng::Ref<eng::GameObject> abilityItemRoot;
  eng::Ref<eng::Button> continueButton;
  eng::Ref<eng::Button> homeButton;
  eng::Ref<eng::Button> settingButton;
  eng::Ref<eng::GameObject> abilityInfoRoot;
  eng::Ref<eng::Label> abilityInfoText;
  std::vector<eng::Ref<AbilityItem>> _abilityItemsCache;
};

}  // namespace ashgrave
