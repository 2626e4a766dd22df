#pragma once
// The advance choice: an item at the top merge level dropped on its equal shows its two advanced
// forms side by side and the player picks one. The battle and the backpack's input pause while it
// shows; the choice goes back to the backpack through the open record's callback.

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/Ref.h"
#include "game/battle_ui/ItemAdvancePanel.h"
#include "game/ui_base/VGuiForm.h"

namespace ashgrave {

class DRAbility;

class ItemAdvanceForm final : public VGuiForm {
 public:
  // An ability's description with its values in the ability-parameter colour.
  static std::string AbilityDescription(const DRAbility& ability);

  UIAnimationTypes AnimationType() const override { return UIAnimationTypes::PopupAndFade; }

  void RefreshDisplay();
  void OnLeftSelectButtonClick();
  void OnRightSelectButtonClick();
  void ShowAbilityDescription(float x, float y, int abilityId);

  int ItemId() const { return _drItem.value_or(0); }
  bool AbilityInfoShown() const;
  eng::GameObject* AbilityInfoRoot() const { return abilityInfoRoot.Get(); }
  eng::Label* AbilityInfoDescription() const { return abilityInfoDescription.Get(); }
  ItemAdvancePanel* LeftPanel() const { return leftPanel.Get(); }
  ItemAdvancePanel* RightPanel() const { return rightPanel.Get(); }
  eng::Button* LeftSelectButton() const { return leftSelectButton.Get(); }
  eng::Button* RightSelectButton() const { return rightSelectButton.Get(); }

  // "leftPanel", "rightPanel", "leftSelectButton", "rightSelectButton", "abilityInfoRoot",
  // "abilityInfoDescription".
  void Load(const nlohmann::json& props, const eng::TemplateContext& ctx) override;

 protected:
  void OnInit(void* userData) override;
  void OnOpen(void* userData) override;
  void OnClose(bool isShutdown, void* userData) override;

 private:
  void Select(bool right);

  eng::Ref<ItemAdvancePanel> leftPanel;
  eng::Ref<ItemAdvancePanel> rightPanel;
  eng::Ref<eng::Button> leftSelectButton;
  eng::Ref<eng::Button> rightSelectButton;
  eng::Ref<eng::GameObject> abilityInfoRoot;
  eng::Ref<eng::Label> abilityInfoDescription;

  // The item's row id, looked up again at each use.
  std::optional<int> _drItem;
  std::function<void(int advancedId)> _callback;
  // This opening's word to the backpack that the form closed without a choice; said once.
  std::function<void()> _onClose;
  bool _chosen = false;
  bool _paused = false;
};

}  // namespace ashgrave
