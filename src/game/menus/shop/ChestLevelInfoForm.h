#pragma once
// Browses the chest levels: what each level's chests hold beyond level 1's.

#include <utility>
#include <vector>

#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/Ref.h"
#include "game/data/CellTypes.h"
#include "game/menus/shop/ChestUpgradeRewardItem.h"
#include "game/ui_base/VGuiForm.h"

namespace ashgrave {

using ChestGains = std::vector<std::pair<Quality, int>>;
// The qualities (C, B, A in order) whose count rose from `from` to `to`, with the rise.
ChestGains ChestGainsBetween(Int3 from, Int3 to);

class ChestLevelInfoForm final : public VGuiForm {
 public:
  UIAnimationTypes AnimationType() const override { return UIAnimationTypes::PopupAndFade; }
  void RefreshDisplay();
  void OnLeftButtonClick();
  void OnRightButtonClick();
  int ShownLevel() const { return _currentChestLevel; }
  // The shown lines under the normal (false) or rare (true) chest.
  ChestGains ShownItems(bool rare) const;
  eng::Button* LeftButton() const { return leftButton.Get(); }
  eng::Button* RightButton() const { return rightButton.Get(); }
  eng::Button* CloseButton() const { return closeButton.Get(); }

  // "leftButton", "rightButton", "closeButton", "levelText", "normalChestRewardRoot",
  // "rareChestRewardRoot", "rewardItemTemplate".
  void Load(const nlohmann::json& props, const eng::TemplateContext& ctx) override;

 protected:
  void OnInit(void* userData) override;
  void OnOpen(void* userData) override;

 private:
  ChestUpgradeRewardItem* GetRewardItem(eng::GameObject* parent);

  eng::Ref<eng::Button> leftButton;
  eng::Ref<eng::Button> rightButton;
  eng::Ref<eng::Button> closeButton;
  eng::Ref<eng::Label> levelText;
  eng::Ref<eng::GameObject> normalChestRewardRoot;
  eng::Ref<eng::GameObject> rareChestRewardRoot;
  eng::Ref<ChestUpgradeRewardItem> rewardItemTemplate;
  int _currentChestLevel = 1;
  std::vector<eng::Ref<ChestUpgradeRewardItem>> _rewardItemsCache;
};

// Reused reward lines under two roots; shared by both chest level forms.
ChestUpgradeRewardItem* TakeRewardItem(std::vector<eng::Ref<ChestUpgradeRewardItem>>& cache,
                                       ChestUpgradeRewardItem* prototype, eng::GameObject* parent);
ChestGains ShownRewardItems(const std::vector<eng::Ref<ChestUpgradeRewardItem>>& cache, const eng::GameObject* root);

}  // namespace ashgrave
