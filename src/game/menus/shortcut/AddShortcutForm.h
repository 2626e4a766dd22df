#pragma once
// Offers a reward for adding the game's desktop shortcut; pays once the platform reports it added.

#include <array>
#include <memory>
#include <vector>

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Label.h"
#include "engine/Ref.h"
#include "game/battle/AddShortcutFormParam.h"
#include "game/progress/RewardInfo.h"
#include "game/ui_base/VGuiForm.h"

namespace ashgrave {

class PersistentDataComponent;

class AddShortcutForm final : public VGuiForm {
 public:
  // Money, Gem and C-quality fragments: row 0 from a battle, row 1 from the menu.
  static constexpr std::array<std::array<int, 3>, 2> RewardMap{{{500, 100, 3}, {700, 150, 5}}};
  static constexpr int BattleCoinReward = 15;
  static constexpr float MenuReward2Height = 146;

  UIAnimationTypes AnimationType() const override { return UIAnimationTypes::PopupAndFade; }

  // The reward list of the origin (without the battle coins): Money, Gem, then the fragments split
  // over the unlocked C-quality items, shares of 0 left out.
  static std::vector<RewardInfo> ComputeReward(PersistentDataComponent& data, bool enterForGame);
  static std::vector<int> GetUnlockedEquipmentByQuanlity(PersistentDataComponent& data, Quality quality);

  void OnConfirmButtonClick();
  // What the platform's success report runs; a later report for the same opening pays nothing.
  void OnShortcutCreated(const std::shared_ptr<bool>& paid);
  eng::Button* ConfirmButton() const { return confirmButton.Get(); }
  eng::Button* CloseButton() const { return closeButton.Get(); }
  eng::Label* MoneyText() const { return moneyRewardQuantityText.Get(); }
  eng::Label* GemText() const { return gemRewardQuantityText.Get(); }
  eng::Label* FragmentText() const { return fragmentRewardQuantityText.Get(); }
  eng::Label* Reward2Title() const { return reward2Title.Get(); }
  eng::GameObject* Reward1() const { return reward1.Get(); }
  eng::GameObject* Reward2() const { return reward2.Get(); }

  // "reward1", "reward2", "reward2Title", "moneyRewardQuantityText", "gemRewardQuantityText",
  // "fragmentRewardQuantityText", "closeButton", "confirmButton".
  void Load(const nlohmann::json& props, const eng::TemplateContext& ctx) override;

 protected:
  void OnInit(void* userData) override;
  void OnOpen(void* userData) override;

 private:
  void RefreshDisplay();
  static void GetReward(bool enterForGame);

  eng::Ref<eng::GameObject> reward1;
  eng::Ref<eng::GameObject> reward2;
  eng::Ref<eng::Label> reward2Title;
  eng::Ref<eng::Label> moneyRewardQuantityText;
  eng::Ref<eng::Label> gemRewardQuantityText;
  eng::Ref<eng::Label> fragmentRewardQuantityText;
  eng::Ref<eng::Button> closeButton;
  eng::Ref<eng::Button> confirmButton;
  bool _enterForGame = false;
  std::function<void()> _onSuccess;
  std::shared_ptr<bool> _paid;
};

}  // namespace ashgrave
